#include "windows/common/model/ReadFiles.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "util/SameFile.h"

namespace rigmere::ReadFiles {

namespace fs = std::filesystem;

namespace {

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

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string refused(const Entry& entry, const std::string& path, bool member) {
    return "it is " + (member ? entry.role + "\u2019s file" : entry.role) + " \u201C" + path +
           "\u201D, and Rigmere never writes over a file it reads.";
}

// The file `output` is, when `entry` was read from it by any road.
std::optional<std::string> readAs(const Entry& entry, const std::string& output, const std::string& outputResolved,
                                  const std::optional<FileIdentity>& outputIdentity) {
    // What is at the path read now, whatever `output` is called.
    if (auto read = SameFile::readFileAt(output, entry.path)) return refused(entry, read->path, read->member);
    // The path read, even once the file has gone from it.
    if (outputResolved == entry.resolved && !entry.folder) return refused(entry, entry.path, false);
    if (!entry.identity || !outputIdentity) return std::nullopt;
    // The file read, under whatever name it has now.
    if (!entry.folder && *outputIdentity == *entry.identity) return refused(entry, entry.path, false);
    // A file of the folder read, wherever the folder has gone. Hidden names
    // are never read from a folder.
    const fs::path at(outputResolved);
    const std::string name = at.filename().string();
    if (entry.folder && !name.starts_with(".") && FileIdentity::at(at.parent_path().string()) == entry.identity)
        return refused(entry, (fs::path(entry.path) / name).string(), true);
    return std::nullopt;
}

}  // namespace

Claim claim(std::string role, std::string path, std::optional<FileIdentity> identity) {
    if (path.empty()) return nullptr;
    auto& all = claims();
    std::erase_if(all, [](const std::weak_ptr<const Entry>& entry) { return entry.expired(); });
    Entry entry{std::move(role), std::move(path), {}, std::move(identity), false};
    entry.resolved = resolvedPath(entry.path);
    entry.folder = isFolder(entry.path);
    if (!entry.identity) entry.identity = FileIdentity::at(entry.path);
    auto shared = std::make_shared<const Entry>(std::move(entry));
    all.push_back(shared);
    return shared;
}

std::optional<std::string> refusal(const std::string& output) {
    const std::string outputResolved = resolvedPath(output);
    // Only a file can be written over; a folder in the way fails by itself.
    const std::optional<FileIdentity> outputIdentity =
        isRegularFile(output) ? FileIdentity::at(output) : std::nullopt;
    for (const auto& weak : claims()) {
        const Claim entry = weak.lock();
        if (!entry) continue;
        if (auto sentence = readAs(*entry, output, outputResolved, outputIdentity)) return sentence;
    }
    return std::nullopt;
}

}  // namespace rigmere::ReadFiles
