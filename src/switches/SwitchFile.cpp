#include "switches/SwitchFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "switches/EngageReader.h"
#include "switches/SwitchConfigParser.h"
#include "util/ByteSize.h"
#include "util/FileError.h"
#include "util/FileRead.h"
#include "util/NaturalOrder.h"
#include "util/Utf8.h"
#include "util/ZipError.h"

namespace rigmere::SwitchFile {

namespace {

// The parser decides from this many leading bytes.
constexpr size_t kHeadBytes = 1024;

// What one backup may unpack in all: a site of a few dozen switches comes to
// a few megabytes of configurations, so this is far beyond a real backup,
// while a small zip of highly compressible entries is stopped before it
// costs memory.
constexpr int64_t kBackupBudget = int64_t{256} << 20;

std::string_view asText(const ZipReader::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool isFolderEntry(const ZipEntry& entry) { return entry.name.ends_with("/"); }

// Entries worth reading: files with content, and none whose stated size
// could only be a bomb.
bool readable(const ZipEntry& entry) {
    return !isFolderEntry(entry) && entry.uncompressedSize > 0 && entry.uncompressedSize <= maxConfigBytes;
}

// The head of a file, or none when it is no regular file (a pipe in the
// folder would wait for ever) or has gone since the folder was listed.
// None with `unreadable` set when it is there but cannot be opened or read
// (no descriptor left, no permission): the system's reason.
std::optional<std::string> readHead(const std::string& path, std::optional<Instant>& modified,
                                    std::string& unreadable) {
    // Without O_NONBLOCK, opening a pipe waits for its writer before fstat
    // could tell what it is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) unreadable = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    modified = Instant{static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000 + info.st_mtim.tv_nsec / 1000};
    std::string head(kHeadBytes, '\0');
    size_t got = 0;
    while (got < head.size()) {
        ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            unreadable = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    head.resize(got);
    return head;
}

}  // namespace

std::string withoutExtension(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(fileName);
    return std::string(fileName.substr(0, dot));
}

bool claimsZip(const ZipReader& zip) {
    for (const auto& entry : zip.entries()) {
        if (!readable(entry)) continue;
        try {
            if (SwitchConfigParser::claims(asText(zip.extractPrefix(entry, kHeadBytes)))) return true;
        } catch (const ZipError&) {
        }
    }
    return false;
}

bool isEngageTechSupport(const ZipReader& zip) {
    bool any = false, drawing = false;
    for (const auto& entry : zip.entries()) {
        if (isFolderEntry(entry)) continue;
        if (!entry.name.starts_with("site/")) return false;
        any = true;
        if (entry.name.ends_with("_topology.svg")) drawing = true;
    }
    return any && drawing;
}

SwitchRig rig(std::string_view config, const std::string& fileName, std::optional<Instant> modified) {
    SwitchConfig one = SwitchConfigParser::parse(config, fileName, modified);
    one.key = fileName;
    std::string name = one.name();
    std::vector<SwitchConfig> switches;
    switches.push_back(std::move(one));
    return SwitchRig(SwitchRig::Source::config, std::move(name), std::move(switches));
}

SwitchRig rigFromBackup(const ZipReader& zip, const std::string& fileName) {
    std::vector<SwitchConfig> switches;
    std::vector<std::string> skipped;
    std::map<std::string, std::string> why;
    std::unordered_set<std::string> keys;
    ZipBudget budget(kBackupBudget);
    for (const auto& entry : zip.entries()) {
        if (isFolderEntry(entry) || entry.uncompressedSize <= 0) continue;
        std::string shortName = lastComponent(entry.name);
        // An entry that cannot be read is listed with the reason, so that a
        // switch passed over is never passed over in silence.
        auto passOver = [&](std::string reason) {
            skipped.push_back(shortName);
            why[shortName] = std::move(reason);
        };
        if (!readable(entry)) {
            passOver(tooLargeReason());
            continue;
        }
        ZipReader::Bytes bytes;
        try {
            bytes = zip.extractWhole(entry, {maxConfigBytes, budget});
        } catch (const ZipError& error) {
            if (error.kind() != ZipError::Kind::tooLarge) passOver(error.what());
            else if (error.wholeArchive()) passOver(overBudgetReason());
            else passOver(tooLargeReason());
            continue;
        }
        std::string_view text = asText(bytes);
        if (SwitchConfigParser::claims(text)) {
            switches.push_back(SwitchConfigParser::parse(text, shortName, std::nullopt));
            std::string key = entry.name;
            for (int n = 2; !keys.insert(key).second; ++n) key = entry.name + " (" + std::to_string(n) + ")";
            switches.back().key = std::move(key);
        } else {
            passOver(reason(text));
        }
    }
    if (switches.empty()) throw SwitchConfigError::notAConfig();
    return SwitchRig(SwitchRig::Source::backup, withoutExtension(fileName), std::move(switches), std::move(skipped),
                     std::move(why));
}

SwitchRig rigFromEngage(const ZipReader& zip, const std::string& fileName) {
    EngageTopology topology = EngageReader::read(zip);
    std::string name = topology.site.empty() ? withoutExtension(fileName) : topology.site;
    return SwitchRig(SwitchRig::Source::engage, std::move(name), {}, {}, {}, std::move(topology));
}

namespace {

// A folder's files in the natural order of their names, never the order the
// file system happens to list them: switches of one name keep this order in
// the rig, so the rig is the same on every machine. Names the natural order
// holds equal (case variants) go by their bytes.
std::vector<const FolderFile*> inNameOrder(const std::vector<FolderFile>& files) {
    std::vector<const FolderFile*> ordered;
    ordered.reserve(files.size());
    for (const FolderFile& file : files) ordered.push_back(&file);
    std::stable_sort(ordered.begin(), ordered.end(), [](const FolderFile* a, const FolderFile* b) {
        const int natural = naturalCompare(a->name, b->name);
        return natural != 0 ? natural < 0 : a->name < b->name;
    });
    return ordered;
}

}  // namespace

SwitchRig rigFromFolder(const std::vector<FolderFile>& files, const std::string& folderName,
                        const std::vector<std::string>& subfolders) {
    std::vector<SwitchConfig> switches;
    std::vector<std::string> skipped;
    std::map<std::string, std::string> why;
    std::string unreadable;  // the first file's that could not be read
    for (const FolderFile* each : inNameOrder(files)) {
        const FolderFile& file = *each;
        if (file.name.starts_with(".")) continue;
        if (!file.unreadable.empty()) {
            skipped.push_back(file.name);
            why[file.name] = "It couldn\u2019t be read: " + file.unreadable + ".";
            if (unreadable.empty()) unreadable = file.unreadable;
            continue;
        }
        if (SwitchConfigParser::claims(file.data)) {
            switches.push_back(SwitchConfigParser::parse(file.data, file.name, file.modified));
            switches.back().key = file.name;
        } else {
            skipped.push_back(file.name);
            why[file.name] = reason(file.data);
        }
    }
    if (switches.empty()) {
        // Files that could not be read may have been configurations.
        if (!unreadable.empty()) throw SwitchConfigError::unreadable(unreadable + ".");
        std::string detail;
        if (!subfolders.empty()) {
            std::vector<std::string> sorted = subfolders;
            std::sort(sorted.begin(), sorted.end());
            detail = "The folders inside it may: open one of ";
            for (size_t i = 0; i < sorted.size(); ++i) {
                if (i) detail += ", ";
                detail += "\"" + sorted[i] + "\"";
            }
            detail += ".";
        }
        throw SwitchConfigError::emptyFolder(detail);
    }
    std::sort(skipped.begin(), skipped.end());
    return SwitchRig(SwitchRig::Source::folder, folderName, std::move(switches), std::move(skipped), std::move(why));
}

SwitchRig rigFromFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<FolderFile> files;
    std::vector<std::string> subfolders;
    std::error_code error;
    fs::directory_iterator it(path, error);
    // A folder that is there but cannot be listed (no descriptor left, no
    // permission) says why; one that is not there holds no configuration.
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        throw SwitchConfigError::unreadable(error.message() + ".");
    if (!error) {
        for (; it != fs::directory_iterator(); it.increment(error)) {
            if (error) break;
            const fs::path entry = it->path();
            std::string name = entry.filename().string();
            std::error_code statError;
            if (fs::is_directory(entry, statError) && !statError) {
                subfolders.push_back(name);
                continue;
            }
            if (name.starts_with(".")) continue;  // never listed, so never read
            // Only a file whose head claims it is read whole; the rest are
            // judged by their head alone.
            std::optional<Instant> modified;
            std::string unreadable;
            auto head = readHead(entry.string(), modified, unreadable);
            if (!head) {
                // A file that is there but cannot be opened is said, never passed over in silence.
                if (!unreadable.empty()) files.push_back({name, {}, modified, std::move(unreadable)});
                continue;
            }
            if (!SwitchConfigParser::claims(*head)) {
                files.push_back({name, std::move(*head), modified});
                continue;
            }
            try {
                FileContents whole = readWholeFile(entry.string());
                files.push_back({name, std::move(whole.bytes), modified});
            } catch (const FileError& error) {
                if (!error.reason().empty()) files.push_back({name, {}, modified, error.reason()});
            } catch (const UserError&) {
            }
        }
    }
    return rigFromFolder(files, lastComponent(path), subfolders);
}

std::string reason(std::string_view data) {
    std::string text = utf8::repair(data.substr(0, std::min<size_t>(200, data.size())));
    std::string_view t = text;
    if (t.starts_with("<!DOCTYPE html") || t.starts_with("<html")) return "A web page, not a configuration.";
    if (t.starts_with("{") || t.starts_with("[")) return "JSON, not a configuration.";
    if (ZipReader::looksLikeZip(std::span(reinterpret_cast<const std::byte*>(data.data()), data.size())))
        return "A zip: open it on its own if it is an Engage backup.";
    return "It does not begin with a NETGEAR switch's \"!Current Configuration\" line.";
}

std::string tooLargeReason() {
    return "It unpacks to more than " + byteSizeText(maxConfigBytes) +
           ", far more than a switch configuration holds.";
}

std::string overBudgetReason() {
    return "Not read: with it the backup's files unpack to more than " + byteSizeText(kBackupBudget) + ".";
}

std::string whyNotRead(const std::string& name, const SwitchRig& rig) {
    auto found = rig.skippedWhy().find(name);
    return found != rig.skippedWhy().end() ? found->second : "Not a NETGEAR switch configuration.";
}

}  // namespace rigmere::SwitchFile
