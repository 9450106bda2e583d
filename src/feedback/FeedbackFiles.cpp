#include "feedback/FeedbackFiles.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rigmere::FeedbackFiles {

namespace {

constexpr mode_t folderMode = 0700;
constexpr mode_t fileMode = 0600;
// Outbox folders are flat; anything much deeper was not made by the store.
constexpr int deepestFolder = 16;

std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void syncFolder(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::vector<std::string> namesIn(int folderFd) {
    std::vector<std::string> names;
    int copy = ::dup(folderFd);
    if (copy < 0) return names;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

// Empties the folder open at `folderFd`, descending only into real folders.
bool emptyFolder(int folderFd, int depth) {
    if (depth > deepestFolder) return false;
    bool ok = true;
    for (const std::string& name : namesIn(folderFd)) {
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = ok && errno == ENOENT;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            int child = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                ok = false;
                continue;
            }
            bool emptied = emptyFolder(child, depth + 1);
            ::close(child);
            ok = emptied && ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = ::unlinkat(folderFd, name.c_str(), 0) == 0 && ok;
        }
    }
    return ok;
}

}  // namespace

bool ensureFolder(const std::string& path) {
    if (path.empty()) return false;
    if (isFolder(path)) return true;
    std::string parent = parentOf(path);
    if (parent != path && !ensureFolder(parent)) return false;
    if (::mkdir(path.c_str(), folderMode) == 0) {
        // mkdir's mode is already within 0700; this only undoes a umask
        // that took the owner's own rights away.
        ::chmod(path.c_str(), folderMode);
        return true;
    }
    return errno == EEXIST && isFolder(path);
}

bool writeAtomically(const std::string& path, std::string_view bytes) {
    std::string folder = parentOf(path);
    if (!ensureFolder(folder)) return false;
    std::string temp = folder + "/.feedback-XXXXXX";
    // mkstemp creates the file readable and writable by its owner only.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, fileMode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

std::optional<std::string> read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool removeTree(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISDIR(info.st_mode)) return ::unlink(path.c_str()) == 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool emptied = emptyFolder(fd, 0);
    ::close(fd);
    return emptied && ::rmdir(path.c_str()) == 0;
}

std::vector<std::string> list(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    std::vector<std::string> names = namesIn(fd);
    ::close(fd);
    return names;
}

std::optional<int64_t> creationTime(const std::string& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0) {
        return std::nullopt;
    }
    const statx_timestamp* time = nullptr;
    if (info.stx_mask & STATX_BTIME) {
        time = &info.stx_btime;
    } else if (info.stx_mask & STATX_MTIME) {
        time = &info.stx_mtime;
    } else {
        return std::nullopt;
    }
    return time->tv_sec * int64_t{1'000'000'000} + time->tv_nsec;
}

bool renameFolder(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) return false;
    syncFolder(parentOf(to));
    return true;
}

FolderClaim FolderClaim::take(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FolderClaim(Outcome::gone, -1);
        if (errno == ELOOP || errno == ENOTDIR) return FolderClaim(Outcome::notAFolder, -1);
        return FolderClaim(Outcome::busy, -1);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return FolderClaim(Outcome::busy, -1);
    }
    // Another process may have sent the folder and removed it between our
    // opening it and its letting go.
    struct stat held {};
    struct stat now {};
    if (::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &now) != 0 || held.st_dev != now.st_dev ||
        held.st_ino != now.st_ino) {
        ::close(fd);
        return FolderClaim(Outcome::gone, -1);
    }
    return FolderClaim(Outcome::claimed, fd);
}

FolderClaim::FolderClaim(FolderClaim&& other) noexcept : outcome_(other.outcome_), fd_(other.fd_) {
    other.fd_ = -1;
}

FolderClaim& FolderClaim::operator=(FolderClaim&& other) noexcept {
    if (this != &other) {
        release();
        outcome_ = other.outcome_;
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderClaim::~FolderClaim() {
    release();
}

void FolderClaim::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace rigmere::FeedbackFiles
