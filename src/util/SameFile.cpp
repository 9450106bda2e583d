/*
 * Compares files by device and inode number from stat, so the spelling of a path and links make no
 * difference. readFileAt tests the read path itself first and has memberThatIs search it only when
 * it is a folder.
 */
#include "util/SameFile.h"

#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

namespace rigmere::SameFile {

namespace {

bool same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::optional<std::string> memberThatIs(const std::string& folder, const struct stat& output) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name.starts_with(".")) continue;
        struct stat member {};
        // Flag 0 makes fstatat follow symbolic links, as stat did for the output, so a link in the
        // folder is compared by its target. An entry that cannot be read is passed over.
        if (::fstatat(::dirfd(listing), entry->d_name, &member, 0) == 0 && same(member, output)) {
            found = (folder.ends_with("/") ? folder : folder + "/") + std::string(name);
            break;
        }
    }
    ::closedir(listing);
    return found;
}

}  // namespace

std::optional<Match> readFileAt(const std::string& output, const std::string& read) {
    struct stat target {};
    if (::stat(output.c_str(), &target) != 0 || S_ISDIR(target.st_mode)) return std::nullopt;
    struct stat input {};
    if (::stat(read.c_str(), &input) != 0) return std::nullopt;
    if (same(input, target)) return Match{read, false};
    if (S_ISDIR(input.st_mode))
        if (auto member = memberThatIs(read, target)) return Match{std::move(*member), true};
    return std::nullopt;
}

}  // namespace rigmere::SameFile
