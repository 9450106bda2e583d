/*
 * Keeps the feedback client's state as small JSON records under one root folder, with the
 * reporter's token held apart in FeedbackSecrets under a key made from that root. A store carries
 * nothing but its path and opens its folders anew on each call, so it can be copied into
 * callbacks. Readers open without creating and turn a missing or malformed record into a default
 * or nothing, while saves create the folders they need. A report passes through enqueue, queued,
 * load and dequeue, named at each step by its path in the outbox.
 */
#include "feedback/FeedbackStore.h"

#include <QCoreApplication>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include "feedback/FeedbackFiles.h"
#include "feedback/FeedbackSecrets.h"
#include "util/Utf8.h"

namespace rigmere {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr double referenceDate = 978307200.0;

// An empty HOME counts as unset, and the password database is asked next. The final "/" keeps the
// path that standard() builds on absolute even when neither source has an answer.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0]) return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
    return "/";
}

// Works on the text alone, so symbolic links in the path are not resolved: "/srv/x/../fb/" becomes
// "/srv/fb". The trailing slash has to go because entry() compares the root with a parent path as
// text, and secretKey() would otherwise give one folder two keys.
std::string absolute(const std::string& path) {
    std::error_code error;
    fs::path full = fs::absolute(path, error);
    if (error) return path;
    std::string text = full.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Upper case is required: isUuid accepts only A to F, so a folder named with lower-case digits
// would never be listed by queued.
std::string newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

// Keeps the fraction of a second, which queued needs to order reports made close together. A
// system time of 978307260.5 gives 60.5.
double secondsSinceReferenceDate() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() - referenceDate;
}

// Absent bytes give a null value and malformed ones a discarded value, without an exception.
// Neither is an object, so one is_object() test in the caller covers both.
json parsed(const std::optional<std::string>& bytes) {
    if (!bytes) return json();
    return json::parse(*bytes, nullptr, false);
}

// Encodes a record; text that is not UTF-8 cannot be written as JSON.
std::optional<std::string> encoded(const ordered_json& value) {
    try {
        return value.dump();
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

// The type is tested first because get() throws on a mismatch, and the store must not report
// failures that way. On false, `out` keeps what it held.
bool readText(const json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool readFlag(const json& object, const char* key, bool& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// The key of the store's secrets: its folder, so that another store (a
// test's, the render mode's) never sees the user's token.
std::string secretKey(const std::string& root) {
    return "reporter-token:" + root;
}

// Takes the 8-4-4-4-12 form in upper case only, as newUuid writes it. Offsets 8, 13, 18 and 23
// must be hyphens and the other 32 must be hexadecimal digits.
bool isUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

}  // namespace

// The path is made absolute once, here, so a later change of the current folder does not move the
// store or change the key of its token.
FeedbackStore::FeedbackStore(std::string root) : root_(absolute(root)) {}

FeedbackStore FeedbackStore::standard() {
    if (const char* home = std::getenv("KELVANE_FEEDBACK_HOME"); home && home[0]) return FeedbackStore(home);
    const char* data = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the base-directory rules say.
    std::string base = (data && data[0] == '/') ? std::string(data) : homeFolder() + "/.local/share";
    return FeedbackStore(base + "/Kelvane/Feedback");
}

// Reading and removing pass false, so that merely looking at a store never makes its folder; only
// saving and queuing pass true.
FeedbackFiles::Folder FeedbackStore::rootFolder(bool create) const {
    return create ? FeedbackFiles::Folder::ensure(root_) : FeedbackFiles::Folder::open(root_);
}

FeedbackFiles::Folder FeedbackStore::outboxFolder(bool create) const {
    FeedbackFiles::Folder root = rootFolder(create);
    return create ? root.ensureChild("outbox") : root.child("outbox");
}

// The parent is matched as text, so a path must be spelled as outbox() and root() spell it to be
// opened by the rule for the store's own folders. With root "/srv/fb", "/srv/fb/outbox/N" gives
// the outbox and "N". A path without a slash, or ending in one, gives an empty entry.
FeedbackStore::Entry FeedbackStore::entry(const std::string& path) const {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return {};
    std::string parent = path.substr(0, slash);
    std::string name = path.substr(slash + 1);
    if (parent == outbox()) return {outboxFolder(false), std::move(name)};
    if (parent == root_) return {rootFolder(false), std::move(name)};
    // Above the store's own folders (the whole store, say), where the user's
    // own links are theirs to have.
    return {FeedbackFiles::Folder::openFollowing(parent.empty() ? "/" : parent), std::move(name)};
}

// The root is looked at before the outbox, so the message names the outermost link. A folder that
// does not exist yet is no fault, since only the link state counts.
std::optional<std::string> FeedbackStore::fault() const {
    FeedbackFiles::Folder root = rootFolder(false);
    if (root.state() == FeedbackFiles::Folder::State::link) return linkedFolderMessage(root_);
    if (root.child("outbox").state() == FeedbackFiles::Folder::State::link) return linkedFolderMessage(outbox());
    return std::nullopt;
}

std::string FeedbackStore::linkedFolderMessage(const std::string& folder) {
    return QCoreApplication::translate("FeedbackStore",
                                       "The feedback folder “%1” is a symbolic link; no report is kept in it or "
                                       "sent from it.")
        .arg(QString::fromStdString(folder))
        .toStdString();
}

// The file is the first gate: without it the secrets are not even asked. A token without a file,
// or a file without a token, is no reporter.
std::optional<StoredReporter> FeedbackStore::reporter() const {
    std::optional<StoredReporter> reporter = reporterOnFile();
    if (!reporter) return std::nullopt;
    std::optional<std::string> token = FeedbackSecrets::read(secretKey(root_));
    if (!token) return std::nullopt;
    reporter->token = *token;
    return reporter;
}

bool FeedbackStore::fetchReporter(std::function<void()> done) const {
    return FeedbackSecrets::fetch(secretKey(root_), std::move(done));
}

void FeedbackStore::withReporter(std::function<void(const std::optional<StoredReporter>&)> done) const {
    if (!reporterOnFile()) return done(std::nullopt);
    // The closure holds its own copies of the store and `done`, because it may run from the event
    // loop after this object is gone.
    auto answer = [store = *this, done] { done(store.reporter()); };
    // A true result means the callback will not be called, so it is run here; on false it is left
    // to the keyring's answer. Running it in both cases would answer the caller twice.
    if (fetchReporter(answer)) answer();
}

std::optional<StoredReporter> FeedbackStore::reporterOnFile() const {
    json record = parsed(rootFolder(false).read("reporter.json"));
    StoredReporter reporter;
    if (!record.is_object() || !readText(record, "email", reporter.email)) return std::nullopt;
    // A name that is missing or null is fine and stays unset, but one of another type makes the
    // whole record count as damaged. The token in the result is left empty for reporter() to fill.
    if (auto name = record.find("name"); name != record.end() && !name->is_null()) {
        if (!name->is_string()) return std::nullopt;
        reporter.name = name->get<std::string>();
    }
    return reporter;
}

void FeedbackStore::saveReporter(const StoredReporter& reporter) const {
    ordered_json record = ordered_json::object();
    record["email"] = reporter.email;
    if (reporter.name) record["name"] = *reporter.name;
    std::optional<std::string> bytes = encoded(record);
    if (!bytes) return;
    // Encoding and opening the folder both come before the token is written, so a reporter that
    // cannot be encoded, or a root that cannot be opened, leaves the stored token as it was.
    FeedbackFiles::Folder root = rootFolder(true);
    if (!root.isOpen()) return;
    FeedbackSecrets::write(secretKey(root_), reporter.token);
    root.write("reporter.json", *bytes);
}

// Once the file is gone, reporter() answers nothing whatever the keyring still holds.
void FeedbackStore::forgetReporter() const {
    rootFolder(false).remove("reporter.json");
    FeedbackSecrets::erase(secretKey(root_));
}

FeedbackDraft FeedbackStore::draft(const std::string& app) const {
    json record = parsed(rootFolder(false).read(draftName(app)));
    FeedbackDraft draft;
    if (!record.is_object()) return FeedbackDraft{};
    // The chain stops at the first missing or mistyped field, leaving `draft` half filled. That is
    // why a fresh default is returned instead: a record lacking only "useCase" reads as an
    // untouched form.
    bool complete = readText(record, "type", draft.type) && readText(record, "title", draft.title) &&
                    readText(record, "whereText", draft.whereText) && readText(record, "expected", draft.expected) &&
                    readText(record, "actual", draft.actual) && readText(record, "useCase", draft.useCase) &&
                    readFlag(record, "includeDetails", draft.includeDetails) &&
                    readFlag(record, "includeScreenshot", draft.includeScreenshot) &&
                    readFlag(record, "includeLog", draft.includeLog);
    return complete ? draft : FeedbackDraft{};
}

// draft() demands every key written here, so the two must change together. A newly required key
// also makes drafts saved before it read as the default.
void FeedbackStore::saveDraft(const FeedbackDraft& draft, const std::string& app) const {
    ordered_json record = {{"type", draft.type},
                           {"title", draft.title},
                           {"whereText", draft.whereText},
                           {"expected", draft.expected},
                           {"actual", draft.actual},
                           {"useCase", draft.useCase},
                           {"includeDetails", draft.includeDetails},
                           {"includeScreenshot", draft.includeScreenshot},
                           {"includeLog", draft.includeLog}};
    // Text that cannot be encoded leaves the previous draft file as it is, and no folder is
    // created for it.
    if (std::optional<std::string> bytes = encoded(record)) rootFolder(true).write(draftName(app), *bytes);
}

void FeedbackStore::clearDraft(const std::string& app) const {
    rootFolder(false).remove(draftName(app));
}

std::string FeedbackStore::outbox() const {
    return root_ + "/outbox";
}

// The length test comes first and makes the index and the substring below valid. It also keeps
// similar names apart: "rigmere" needs 7 + 1 + 36 = 44 characters, so "rigmere-x-" followed by a
// UUID, at 46, is not its own.
bool FeedbackStore::isOutboxName(const std::string& name, const std::string& app) {
    return name.size() == app.size() + 1 + 36 && name.compare(0, app.size(), app) == 0 && name[app.size()] == '-' &&
           isUuid(std::string_view(name).substr(app.size() + 1));
}

std::optional<std::string> FeedbackStore::enqueue(const FeedbackReport& report,
                                                  const std::optional<QByteArray>& screenshot,
                                                  const std::optional<std::string>& log) const {
    ordered_json record = ordered_json::object();
    record["report"] = report.toJson();
    record["hasScreenshot"] = screenshot.has_value();
    record["hasLog"] = log.has_value();
    record["queuedAt"] = secondsSinceReferenceDate();
    // Encoded before anything touches the disk, so text that is not UTF-8 leaves no folder to
    // clean up.
    std::optional<std::string> reportBytes = encoded(record);
    if (!reportBytes) return std::nullopt;

    std::string uuid = newUuid();
    // removeLeftovers finds unfinished folders by this prefix, so a change here must be made there
    // too.
    std::string buildingName = ".building-" + uuid;
    std::string name = report.app + "-" + uuid;
    FeedbackFiles::Folder outbox = outboxFolder(true);
    FeedbackFiles::Folder building = outbox.ensureChild(buildingName);
    // This one test also covers a root or an outbox that could not be opened, since the folder is
    // made through them.
    if (!building.isOpen()) return std::nullopt;
    // Held until the folder is in place, so that a later start knows a live
    // process is still building it (see removeLeftovers).
    building.tryLock();
    // Each step runs only if the ones before it succeeded. The rename must stay last: it is what
    // makes the report visible to queued, by then with its attachments and record complete.
    bool written =
        (!screenshot ||
         building.write("screenshot.png", std::string_view(screenshot->constData(), screenshot->size()))) &&
        (!log || building.write("log.txt", *log)) && building.write("report.json", *reportBytes) &&
        outbox.rename(buildingName, name);
    // Whichever step failed, the rename has not taken effect, so what was written is still under
    // the building name.
    if (!written) {
        outbox.remove(buildingName);
        return std::nullopt;
    }
    // The local folder named `outbox` hides the method, hence `this->`.
    return this->outbox() + "/" + name;
}

std::vector<std::string> FeedbackStore::queued(const std::string& app) const {
    struct Listed {
        std::string path;
        int64_t created;
        double queuedAt;
    };
    std::vector<Listed> entries;
    FeedbackFiles::Folder folder = outboxFolder(false);
    for (const std::string& name : folder.names()) {
        if (!isOutboxName(name, app)) continue;
        // The zero stands when the record is damaged or has no numeric time. Such a folder is
        // still listed, ahead of others with the same creation time.
        Listed entry{outbox() + "/" + name, 0, 0};
        // An entry without a time counts as the oldest.
        entry.created = folder.creationTime(name).value_or(INT64_MIN);
        // File systems stamp entries with a coarse clock; the time inside
        // the report tells apart reports queued within one tick.
        json record = parsed(folder.child(name).read("report.json"));
        if (record.is_object()) {
            auto queuedAt = record.find("queuedAt");
            if (queuedAt != record.end() && queuedAt->is_number()) entry.queuedAt = queuedAt->get<double>();
        }
        entries.push_back(std::move(entry));
    }
    // The creation time decides and queuedAt only breaks ties: of two folders created at 100, the
    // one queued at 5.1 precedes the one at 5.2, but a folder created at 99 precedes both. Full
    // ties keep the order of the listing.
    std::stable_sort(entries.begin(), entries.end(), [](const Listed& a, const Listed& b) {
        if (a.created != b.created) return a.created < b.created;
        return a.queuedAt < b.queuedAt;
    });
    std::vector<std::string> folders;
    folders.reserve(entries.size());
    for (Listed& entry : entries) folders.push_back(std::move(entry.path));
    return folders;
}

std::optional<FeedbackStore::Loaded> FeedbackStore::load(const std::string& path) const {
    using File = FeedbackFiles::Folder::File;
    Entry where = entry(path);
    FeedbackFiles::Folder folder = where.parent.child(where.name);
    json record = parsed(folder.read("report.json"));
    if (!record.is_object()) return std::nullopt;
    auto report = record.find("report");
    auto queuedAt = record.find("queuedAt");
    Loaded loaded;
    // Each of these fields is required, and the flags are read straight into the result, which is
    // dropped if one is missing.
    if (report == record.end() || queuedAt == record.end() || !queuedAt->is_number() ||
        !readFlag(record, "hasScreenshot", loaded.queued.hasScreenshot) ||
        !readFlag(record, "hasLog", loaded.queued.hasLog)) {
        return std::nullopt;
    }
    std::optional<FeedbackReport> decoded = FeedbackReport::fromJson(*report);
    if (!decoded) return std::nullopt;
    loaded.queued.report = std::move(*decoded);
    loaded.queued.queuedAt = queuedAt->get<double>();
    // A link in place of an attachment was not put there by the store, and
    // what it points to is never sent: the whole report is set aside, as one
    // that cannot be read.
    if (loaded.queued.hasScreenshot) {
        File png = folder.readFile("screenshot.png");
        if (png.state == File::State::notAFile) return std::nullopt;
        // In any other state the attachment is left out while hasScreenshot stays true, so the
        // caller can tell a lost screenshot from one never given.
        if (png.state == File::State::read) loaded.screenshot = QByteArray::fromStdString(png.bytes);
    }
    if (loaded.queued.hasLog) {
        File log = folder.readFile("log.txt");
        if (log.state == File::State::notAFile) return std::nullopt;
        // A log that is not valid UTF-8 is treated like an unreadable one: the report loads
        // without it.
        if (log.state == File::State::read && utf8::isValid(log.bytes)) loaded.log = std::move(log.bytes);
    }
    return loaded;
}

// Going through entry() lets the path name a queued report, a file of the store or the whole
// store.
void FeedbackStore::dequeue(const std::string& path) const {
    Entry where = entry(path);
    where.parent.remove(where.name);
}

void FeedbackStore::removeLeftovers() const {
    // The minute's grace protects an entry that a running process has only just made and may not
    // have locked yet.
    constexpr std::chrono::seconds settled{60};
    auto isTemporary = [](const std::string& name) { return name.starts_with(".feedback-"); };
    FeedbackFiles::Folder root = rootFolder(false);
    for (const std::string& name : root.names()) {
        if (isTemporary(name)) root.removeAbandoned(name, settled);
    }
    FeedbackFiles::Folder outbox = root.child("outbox");
    for (const std::string& name : outbox.names()) {
        // Finished reports carry neither prefix, so they stay however old they are.
        if (isTemporary(name) || name.starts_with(".building-")) outbox.removeAbandoned(name, settled);
    }
}

}  // namespace rigmere
