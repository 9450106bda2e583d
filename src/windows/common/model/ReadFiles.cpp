#include "windows/common/model/ReadFiles.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>

#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere::ReadFiles {

namespace fs = std::filesystem;

namespace {

// An export checks its target again from its own thread just before the
// file is put in place, while windows open and close.
std::mutex& claimsLock() {
    static std::mutex lock;
    return lock;
}

std::vector<std::weak_ptr<const Entry>>& claims() {
    static std::vector<std::weak_ptr<const Entry>> all;
    return all;
}

// One spelling for every way of naming a place: absolute, with the links of
// the part that exists resolved.
std::string resolvedPath(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) return path;
    fs::path result = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal().string() : result.string();
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The identity to keep for the file read at `path`: the read's own when it
// holds the file; else what is at the path now, held, when that is still
// the file read. An identity that holds nothing may by now name another
// file (the one given the inode of the file read after it was deleted), so
// it is never kept as it is.
std::optional<FileIdentity> keptIdentity(const std::string& path, std::optional<FileIdentity> read) {
    if (read && read->held()) return read;
    std::optional<FileIdentity> now = FileIdentity::heldAt(path);
    if (read && now != read) return std::nullopt;
    return now;
}

Claim remember(Entry entry) {
    auto shared = std::make_shared<const Entry>(std::move(entry));
    const std::lock_guard<std::mutex> locked(claimsLock());
    auto& all = claims();
    std::erase_if(all, [](const std::weak_ptr<const Entry>& each) { return each.expired(); });
    all.push_back(shared);
    return shared;
}

std::vector<Claim> liveClaims() {
    std::vector<Claim> live;
    const std::lock_guard<std::mutex> locked(claimsLock());
    for (const auto& weak : claims())
        if (Claim entry = weak.lock()) live.push_back(std::move(entry));
    return live;
}

std::string refused(const Entry& entry, const std::string& path) {
    return "it is " + (entry.folder ? entry.role + "\u2019s file" : entry.role) + " \u201C" + text::shownFileName(path, text::maxQuotedCharacters) +
           "\u201D, and Rigmere never writes over a file it reads.";
}

// Where `file` is, when `output` is it, read by any road: the path it was
// read at while it is still there (or `output` is that path), else
// `output`, the name it has now. None when `output` is not it.
std::optional<std::string> readFileAt(const ReadFile& file, const std::string& output,
                                      const std::string& outputResolved,
                                      const std::optional<FileIdentity>& outputIdentity) {
    // The path read, even once the file has gone from it.
    if (outputResolved == file.resolved) return file.path;
    if (!outputIdentity) return std::nullopt;
    const std::optional<FileIdentity> atReadPath = FileIdentity::at(file.path);
    // What is at the path read now, whatever `output` is called (a link, a
    // hard link).
    if (atReadPath == outputIdentity) return file.path;
    // The file read, moved or renamed to `output`: named where it is now,
    // not at the path it left.
    if (file.identity && *outputIdentity == *file.identity) return output;
    return std::nullopt;
}

}  // namespace

Claim claim(std::string role, std::string path, std::optional<FileIdentity> identity) {
    if (path.empty()) return nullptr;
    Entry entry{std::move(role), std::move(path), false, {}};
    ReadFile file{entry.path, resolvedPath(entry.path), keptIdentity(entry.path, std::move(identity))};
    entry.files.push_back(std::move(file));
    return remember(std::move(entry));
}

Claim claimFolder(std::string role, std::string folder, const std::vector<std::string>& names) {
    if (folder.empty()) return nullptr;
    Entry entry{std::move(role), std::move(folder), true, {}};
    const fs::path at(entry.path);
    entry.files.reserve(names.size());
    for (const std::string& name : names) {
        const std::string path = (at / name).string();
        entry.files.push_back({path, resolvedPath(path), keptIdentity(path, std::nullopt)});
    }
    return remember(std::move(entry));
}

std::optional<std::string> refusal(const std::string& output) {
    const std::string outputResolved = resolvedPath(output);
    // Only a file can be written over; a folder in the way fails by itself.
    const std::optional<FileIdentity> outputIdentity = isFolder(output) ? std::nullopt : FileIdentity::at(output);
    for (const Claim& entry : liveClaims())
        for (const ReadFile& file : entry->files)
            if (auto at = readFileAt(file, output, outputResolved, outputIdentity)) return refused(*entry, *at);
    return std::nullopt;
}

}  // namespace rigmere::ReadFiles
