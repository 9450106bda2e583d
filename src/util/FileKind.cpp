/*
 * Asks stat for the type of what a path leads to and words it as a reason.
 */
#include "util/FileKind.h"

#include <sys/stat.h>

namespace rigmere {

std::optional<std::string> notARegularFile(const std::string& path) {
    struct stat info {};
    // Any failure of stat gives none too, so none does not prove that something is there.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return std::nullopt;
    if (S_ISFIFO(info.st_mode)) return "it is a pipe, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a regular file";
    if (S_ISSOCK(info.st_mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

}  // namespace rigmere
