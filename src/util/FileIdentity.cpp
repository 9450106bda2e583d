#include "util/FileIdentity.h"

#include <sys/stat.h>

namespace rigmere {

namespace {

FileIdentity of(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

std::optional<FileIdentity> FileIdentity::ofDescriptor(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return of(info);
}

std::optional<FileIdentity> FileIdentity::at(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return of(info);
}

}  // namespace rigmere
