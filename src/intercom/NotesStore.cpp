#include "intercom/NotesStore.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <pwd.h>
#include <set>
#include <system_error>
#include <unistd.h>
#include <utf8proc.h>

#include "util/AtomicFile.h"
#include "util/FileRead.h"
#include "util/Utf8.h"

namespace rigmere {

namespace fs = std::filesystem;

namespace {

std::shared_ptr<NotesScheduler>& defaultScheduler() {
    static std::shared_ptr<NotesScheduler> scheduler;
    return scheduler;
}

// Stores live for the whole process once registered. Both tables are left
// to the end of the process, so no store outlives the set it is listed in.
std::map<std::string, std::shared_ptr<NotesStore>>& registry() {
    static auto* stores = new std::map<std::string, std::shared_ptr<NotesStore>>;
    return *stores;
}

// Every store with a file, so that quitting reaches each of them.
std::set<NotesStore*>& liveStores() {
    static auto* stores = new std::set<NotesStore*>;
    return *stores;
}

bool keptInFileName(char32_t cp) {
    if (cp == U'-' || cp == U'_') return true;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
        case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_MN: case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
            return true;
        default:
            return false;
    }
}

// File names are limited to 255 bytes; the longest name made from a
// system's file (its before-import copies) adds about forty to this.
constexpr size_t maxIdentifierBytes = 160;
constexpr size_t keptPrefixBytes = 140;

uint64_t fnv1a(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Letters, marks, digits, "-" and "_" stay; every other scalar becomes "_",
// which also takes care of "/", dots, control characters and NUL. A long
// identifier keeps its start and a hash of the whole, so two long
// identifiers that share a start still get their own files.
std::string sanitized(std::string_view identifier) {
    std::string out;
    std::vector<size_t> boundaries;
    size_t pos = 0;
    while (pos < identifier.size()) {
        char32_t cp = utf8::next(identifier, pos);
        boundaries.push_back(out.size());
        if (keptInFileName(cp))
            utf8::append(out, cp);
        else
            out.push_back('_');
    }
    if (out.size() <= maxIdentifierBytes) return out;
    size_t cut = 0;
    for (size_t b : boundaries)
        if (b <= keptPrefixBytes) cut = b;
    static const char* hex = "0123456789abcdef";
    std::string hash;
    for (uint64_t h = fnv1a(identifier), i = 0; i < 16; ++i, h >>= 4) hash.insert(hash.begin(), hex[h & 0xF]);
    return out.substr(0, cut) + "-" + hash;
}

// "intercom-X.json" with its extension replaced: "intercom-X" + suffix.
std::string withExtension(const std::string& path, std::string_view suffix) {
    fs::path p(path);
    return (p.parent_path() / p.stem()).string() + std::string(suffix);
}

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

// Reads a file no larger than a notes file can be.
std::string readNotesBytes(const std::string& path) {
    std::error_code error;
    auto size = fs::file_size(path, error);
    if (!error && size > NotesFile::maxBytes) throw NotesFileError("the file is too large to be a notes file");
    return readWholeFile(path).bytes;
}

}  // namespace

NotesStore::NotesStore(std::optional<std::string> path, std::string kind, std::string system, std::string systemName,
                       std::optional<FileNotes> notes, std::shared_ptr<NotesScheduler> scheduler)
    : path_(std::move(path)),
      kind_(std::move(kind)),
      system_(std::move(system)),
      systemName_(std::move(systemName)),
      scheduler_(std::move(scheduler)) {
    if (notes)
        notes_ = std::move(*notes);
    else
        load();
    if (path_) liveStores().insert(this);
}

NotesStore::~NotesStore() {
    liveStores().erase(this);
    if (pending_ && scheduler_) scheduler_->cancel(*pending_);
}

void NotesStore::load() {
    if (!path_) return;
    std::error_code error;
    if (!fs::exists(*path_, error)) return;
    try {
        notes_ = NotesFile::decodeEnvelope(readNotesBytes(*path_)).notes;
        return;
    } catch (const std::exception&) {
        // Set aside below.
    }
    std::string aside = withExtension(*path_, ".unreadable.json");
    fs::remove(aside, error);
    fs::rename(*path_, aside, error);
    if (error) {
        frozen_ = true;
        problem_ = "The notes kept for this system could not be read or set aside, so changes made here will not be "
                   "saved.";
        return;
    }
    problem_ = "The notes kept for this system could not be read, and were set aside as " + fileNameOf(aside) + ".";
}

std::shared_ptr<NotesStore> NotesStore::shared(std::string_view kind, std::string_view system,
                                               std::string_view systemName) {
    std::string path = url(kind, system);
    auto& stores = registry();
    if (auto found = stores.find(path); found != stores.end()) return found->second;
    auto store = std::make_shared<NotesStore>(path, std::string(kind), std::string(system), std::string(systemName),
                                              std::nullopt, defaultScheduler());
    stores.emplace(path, store);
    return store;
}

void NotesStore::setScheduler(std::shared_ptr<NotesScheduler> scheduler) { defaultScheduler() = std::move(scheduler); }

void NotesStore::quitting() {
    // A flush never creates or ends a store, so the set stays as it is.
    for (NotesStore* store : liveStores()) store->flush();
}

std::string NotesStore::folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the base-directory rules say.
    fs::path base = (data && data[0] == '/') ? fs::path(data) : fs::path(homeFolder()) / ".local" / "share";
    return (base / "Rigmere" / "Notes").string();
}

std::string NotesStore::fileName(std::string_view kind, std::string_view system) {
    return sanitized(kind) + "-" + sanitized(system) + ".json";
}

std::string NotesStore::url(std::string_view kind, std::string_view system) {
    return (fs::path(folder()) / fileName(kind, system)).string();
}

NotesStore::ObserverId NotesStore::addObserver(std::function<void()> observer) {
    const ObserverId id = nextObserver_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void NotesStore::removeObserver(ObserverId id) {
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void NotesStore::changed() {
    // An observer may add or remove observers (a window closing on a change),
    // so the list is walked as it stood; one removed meanwhile is skipped.
    const auto observers = observers_;
    for (const auto& [id, observer] : observers) {
        const bool stillThere =
            std::any_of(observers_.begin(), observers_.end(), [id = id](const auto& entry) { return entry.first == id; });
        if (stillThere && observer) observer();
    }
}

void NotesStore::setNotes(FileNotes notes) {
    if (notes == notes_) return;
    notes_ = std::move(notes);
    schedule();
    changed();
}

void NotesStore::schedule() {
    if (!path_) return;
    dirty_ = true;
    if (!scheduler_) return;
    if (pending_) scheduler_->cancel(*pending_);
    // The store cancels this job when it ends, so the job never outlives it.
    pending_ = scheduler_->after(saveDelay, [this] {
        pending_.reset();
        flush();
    });
}

void NotesStore::flush() {
    if (!path_ || !dirty_) return;
    if (pending_ && scheduler_) scheduler_->cancel(*pending_);
    pending_.reset();
    if (frozen_) return;
    try {
        std::error_code error;
        fs::create_directories(folderOf(*path_), error);
        if (error) throw std::system_error(error);
        writeFileAtomically(*path_, exported());
        dirty_ = false;
        problem_.clear();
    } catch (const std::exception& failure) {
        // Still due: the next flush, or the one at quit, tries again.
        problem_ = std::string("These notes could not be saved: ") + failure.what();
    }
    changed();
}

std::string NotesStore::exported() const { return NotesFile::encode(envelope()); }

NotesFile::Envelope NotesStore::envelope() const { return {1, kind_, system_, systemName_, notes_}; }

NotesStore::Handed NotesStore::readHanded(const std::string& path) {
    try {
        auto envelope = NotesFile::decodeEnvelope(readNotesBytes(path));
        return {std::move(envelope.notes), std::move(envelope.system), std::move(envelope.systemName)};
    } catch (const std::exception&) {
        throw NotesHandingError();
    }
}

bool NotesStore::isAbout(const Handed& handed) const {
    return handed.system.empty() || system_.empty() || handed.system == system_;
}

std::optional<std::string> NotesStore::replace(FileNotes notes) {
    std::optional<std::string> copy;
    if (path_ && !notes_.isEmpty()) {
        Instant now = scheduler_ ? scheduler_->now() : Instant{};
        std::string stem = withExtension(*path_, ".before-import-" + time::format(now, "yyyyMMdd-HHmmss"));
        // Two imports within one second each keep their own copy.
        std::string candidate = stem + ".json";
        std::error_code error;
        for (int n = 2; fs::exists(candidate, error); ++n) candidate = stem + "-" + std::to_string(n) + ".json";
        try {
            fs::create_directories(folderOf(candidate), error);
            if (error) throw std::system_error(error);
            writeFileAtomically(candidate, exported());
        } catch (const std::exception& failure) {
            problem_ = std::string("The notes here could not be copied aside, so they were left as they are: ") +
                       failure.what();
            changed();
            return std::nullopt;
        }
        copy = candidate;
    }
    setNotes(std::move(notes));
    flush();
    return copy;
}

FileNotes NotesStore::read(const std::string& path) {
    try {
        std::string bytes = readNotesBytes(path);
        try {
            return NotesFile::decodeEnvelope(bytes).notes;
        } catch (const NotesFileError&) {
            return NotesFile::decodeBareNotes(bytes);
        }
    } catch (const NotesFileError& reason) {
        throw NotesFileError("These are not notes Rigmere can read: " + std::string(reason.what()) + ".");
    }
}

}  // namespace rigmere
