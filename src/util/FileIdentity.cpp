#include "util/FileIdentity.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rigmere {

namespace {

// Descriptors held for identities now, in the whole process.
std::atomic<int64_t> heldNow{0};

FileIdentity of(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), nullptr};
}

// Takes one place of the budget; false when holding one more would leave
// the rest of the program too few descriptors.
bool takePlace() {
    const int64_t budget = FileIdentity::holdingBudget();
    if (heldNow.fetch_add(1) < budget) return true;
    heldNow.fetch_sub(1);
    return false;
}

// Owns `fd`, which has a place of the budget, from here on: closed when the
// last copy goes.
std::shared_ptr<const int> holding(int fd) {
    return std::shared_ptr<const int>(new int(fd), [](const int* held) {
        ::close(*held);
        heldNow.fetch_sub(1);
        delete held;
    });
}

}  // namespace

int64_t FileIdentity::holdingBudget() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur == RLIM_INFINITY) return INT64_MAX;
    const auto soft = static_cast<int64_t>(limit.rlim_cur);
    // A window, a font, a thread, a file being read or written each need
    // one: a quarter of the limit, and at least a few hundred, stay free.
    const int64_t keptFree = std::max<int64_t>(256, soft / 4);
    return std::max<int64_t>(0, soft - keptFree);
}

int64_t FileIdentity::heldInProcess() { return heldNow.load(); }

std::optional<FileIdentity> FileIdentity::ofDescriptor(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    FileIdentity identity = of(info);
    if (!takePlace()) return identity;
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        // Out of descriptors all the same: the identity is right now, only not kept.
        heldNow.fetch_sub(1);
        return identity;
    }
    identity.hold = holding(copy);
    return identity;
}

std::optional<FileIdentity> FileIdentity::heldAt(const std::string& path) {
    if (!takePlace()) return at(path);
    // A path-only descriptor opens nothing: a pipe waits for no writer.
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        const bool outOfDescriptors = fd < 0 && (errno == EMFILE || errno == ENFILE);
        if (fd >= 0) ::close(fd);
        heldNow.fetch_sub(1);
        return outOfDescriptors ? at(path) : std::nullopt;
    }
    FileIdentity identity = of(info);
    identity.hold = holding(fd);
    return identity;
}

std::optional<FileIdentity> FileIdentity::at(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return of(info);
}

}  // namespace rigmere
