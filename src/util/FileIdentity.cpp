#include "util/FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rigmere {

namespace {

FileIdentity of(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), nullptr};
}

// Owns `fd` from here on: closed when the last copy goes.
std::shared_ptr<const int> holding(int fd) {
    return std::shared_ptr<const int>(new int(fd), [](const int* held) {
        ::close(*held);
        delete held;
    });
}

std::optional<FileIdentity> heldBy(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    FileIdentity identity = of(info);
    identity.hold = holding(fd);
    return identity;
}

}  // namespace

std::optional<FileIdentity> FileIdentity::ofDescriptor(int fd) {
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        // Out of descriptors: the identity is still right now, only not kept.
        struct stat info {};
        if (::fstat(fd, &info) != 0) return std::nullopt;
        return of(info);
    }
    return heldBy(copy);
}

std::optional<FileIdentity> FileIdentity::heldAt(const std::string& path) {
    // A path-only descriptor opens nothing: a pipe waits for no writer.
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return heldBy(fd);
}

std::optional<FileIdentity> FileIdentity::at(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return of(info);
}

}  // namespace rigmere
