/*
 * Follows symbolic links one hop at a time until a name is not a link, and returns that name or
 * the errno that stopped the walk.
 */
#include "util/LinkChain.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace rigmere {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int mostLinks = 40;

// The target a link names, or the system's error.
int readLink(const std::string& link, std::string& target) {
    target.assign(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        if (n < 0) return errno;
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            return 0;
        }
        // readlink cuts a long target without an error, so a full buffer counts as cut and the
        // read is repeated with twice the room.
        target.resize(target.size() * 2);
    }
}

}  // namespace

std::string folderOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

LinkChainEnd LinkChainEnd::of(const std::string& path) {
    std::string name = path;
    for (int hops = 0;; ++hops) {
        struct stat link {};
        // A name lstat cannot reach also ends the chain with error 0, so a dangling link gives the
        // name it points to.
        if (::lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {name, 0};
        if (hops == mostLinks) return {name, ELOOP};
        std::string to;
        if (const int error = readLink(name, to)) return {name, error};
        name = to.starts_with('/') ? to : folderOfPath(name) + "/" + to;
    }
}

}  // namespace rigmere
