/*
 * Keeps files in private folders on disk, replacing a file's contents in one step and using locks
 * to tell what a live process is still working on. A Folder holds a descriptor and a state that
 * says why opening failed; its methods name entries relative to that descriptor, so they stay with
 * the same folder even if its path is renamed. Writers, removeAbandoned, tryLock and FolderClaim
 * all use flock, which lasts until the descriptor is closed, so how long an object lives decides
 * how long its lock is held. Failures come back as states, false or nothing, chosen from errno
 * straight after the failed call.
 */
#include "feedback/FeedbackFiles.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <random>

namespace rigmere::FeedbackFiles {

namespace {

constexpr mode_t folderMode = 0700;
constexpr mode_t fileMode = 0600;
// Outbox folders are flat; anything much deeper was not made by the store.
constexpr int deepestFolder = 16;

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/", and "a" gives ".". Both "/" and "."
// are their own parent, which is where the recursion in ensureFolder stops.
std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// stat follows links, so a link that leads to a folder counts as one here, unlike in Folder::at.
bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// One write may take only part of the bytes, so the loop drops what was taken and goes on with the
// rest. A signal that interrupts the call is no failure.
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

// An empty file gives an empty string; nothing is returned only on a read error, and then the part
// already read is dropped.
std::optional<std::string> readAll(int fd) {
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

std::vector<std::string> namesIn(int folderFd) {
    std::vector<std::string> names;
    // closedir also closes the descriptor the stream was made from, so the stream gets a duplicate
    // and the caller's stays open.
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
    // The folder being removed is depth 0, so depth 16 is still emptied and depth 17 is refused,
    // which makes the whole removal report failure.
    if (depth > deepestFolder) return false;
    bool ok = true;
    for (const std::string& name : namesIn(folderFd)) {
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that vanished after it was listed is already gone, which is what was
            // wanted.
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
            // The earlier result stands last, so one failure does not stop the remaining entries
            // from being removed.
            ok = emptied && ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = ::unlinkat(folderFd, name.c_str(), 0) == 0 && ok;
        }
    }
    return ok;
}

// Opens an entry for reading without following a link at its name, and
// without blocking on a pipe or taking a terminal.
int openEntry(int folderFd, const char* name) {
    return ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool isLink(int folderFd, const char* name) {
    struct stat info {};
    return ::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// An entry that does not exist counts as removed. A link is unlinked itself and what it points to
// is left alone; a folder must be emptied first, because AT_REMOVEDIR takes only empty ones.
bool removeAt(int folderFd, const char* name) {
    struct stat info {};
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(info.st_mode)) return ::unlinkat(folderFd, name, 0) == 0;
    int child = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0) return false;
    bool emptied = emptyFolder(child, 0);
    ::close(child);
    return emptied && ::unlinkat(folderFd, name, AT_REMOVEDIR) == 0;
}

std::string tempName() {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string name = ".feedback-";
    // The size of the array includes its closing null, which the subtraction leaves out of the
    // choice. Names may repeat; Folder::write relies on O_EXCL to notice.
    for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
    return name;
}

int64_t nanoseconds(const timespec& time) {
    return time.tv_sec * int64_t{1'000'000'000} + time.tv_nsec;
}

}  // namespace

// Makes missing parents first, from the top down. For "a/b/" the parent is "a/b", so the last
// mkdir finds the folder already there and the check at the end accepts it, as it does when
// another process made it first.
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

std::optional<std::string> read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes = readAll(fd);
    ::close(fd);
    return bytes;
}

// Opens without following a link at the last part of the name; links earlier in a path are still
// followed.
Folder Folder::at(int parentFd, const std::string& name) {
    int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Folder(State::missing, -1);
        if (errno == ELOOP || errno == ENOTDIR) {
            // The error number alone may not tell a link from a plain file here, so the entry
            // itself is looked at.
            return Folder(isLink(parentFd, name.c_str()) ? State::link : State::notAFolder, -1);
        }
        return Folder(State::unreadable, -1);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
        ::close(fd);
        return Folder(State::notAFolder, -1);
    }
    return Folder(State::open, fd);
}

Folder Folder::open(const std::string& path) {
    // AT_FDCWD makes a relative path start at the working directory; an absolute path ignores it.
    return at(AT_FDCWD, path);
}

Folder Folder::openFollowing(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Anything but a missing path is reported as unreadable, including a plain file.
    if (fd < 0) return Folder(errno == ENOENT ? State::missing : State::unreadable, -1);
    return Folder(State::open, fd);
}

Folder Folder::ensure(const std::string& path) {
    Folder folder = open(path);
    // Only a missing folder is made. A link, a plain file or an unreadable folder is handed back
    // as found.
    if (folder.state() != State::missing) return folder;
    std::string parent = parentOf(path);
    if (parent != path && !ensureFolder(parent)) return folder;
    bool made = ::mkdir(path.c_str(), folderMode) == 0;
    folder = open(path);
    // Undoes a umask that took the owner's own rights away.
    if (made && folder.isOpen()) ::fchmod(folder.fd_, folderMode);
    return folder;
}

Folder::Folder(Folder&& other) noexcept : state_(other.state_), fd_(other.fd_) {
    // Without this the destructor of the moved-from object would close the descriptor the new one
    // now owns.
    other.fd_ = -1;
    other.state_ = State::missing;
}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        state_ = other.state_;
        fd_ = other.fd_;
        other.fd_ = -1;
        other.state_ = State::missing;
    }
    return *this;
}

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

Folder Folder::child(std::string_view name) const {
    // Below a missing folder the child is missing too; below a link, a plain file or an unreadable
    // folder it is reported as unreadable.
    if (!isOpen()) return Folder(state_ == State::missing ? State::missing : State::unreadable, -1);
    return at(fd_, std::string(name));
}

Folder Folder::ensureChild(std::string_view name) const {
    if (!isOpen()) return child(name);
    std::string text(name);
    // Failure is expected when the child exists already; opening it next decides the outcome, and
    // only a folder made here has its mode set.
    bool made = ::mkdirat(fd_, text.c_str(), folderMode) == 0;
    Folder folder = at(fd_, text);
    if (made && folder.isOpen()) ::fchmod(folder.fd_, folderMode);
    return folder;
}

Folder::File Folder::readFile(std::string_view name) const {
    if (!isOpen()) return {File::State::unreadable, {}};
    std::string text(name);
    int fd = openEntry(fd_, text.c_str());
    if (fd < 0) {
        if (errno == ENOENT) return {File::State::missing, {}};
        if (errno == ELOOP) return {File::State::notAFile, {}};
        return {File::State::unreadable, {}};
    }
    struct stat info {};
    // A folder or a pipe can be opened for reading as well, so the type is checked on the
    // descriptor before any byte is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {File::State::notAFile, {}};
    }
    std::optional<std::string> bytes = readAll(fd);
    ::close(fd);
    if (!bytes) return {File::State::unreadable, {}};
    return {File::State::read, std::move(*bytes)};
}

std::optional<std::string> Folder::read(std::string_view name) const {
    File file = readFile(name);
    if (file.state != File::State::read) return std::nullopt;
    return std::move(file.bytes);
}

// Replaces an existing target: the bytes go to a temporary file in the same folder, which then
// takes the name, so a reader finds the old contents or the new, never a part.
bool Folder::write(std::string_view name, std::string_view bytes) const {
    if (!isOpen()) return false;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = tempName();
        fd = ::openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fileMode);
        // Only a name already in use is worth another try; other errors would come back each time.
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    // The lock tells a later start that a live process is writing this file
    // (see removeAbandoned); it ends when the file is closed.
    ::flock(fd, LOCK_EX | LOCK_NB);
    std::string target(name);
    // The bytes are synced before the rename, or a crash could leave the target's name on a file
    // whose contents never reached the disk.
    bool ok = ::fchmod(fd, fileMode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Renamed while the file is still open, because closing ends the lock and removeAbandoned
    // could then take the temporary file.
    ok = ok && ::renameat(fd_, temp.c_str(), fd_, target.c_str()) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlinkat(fd_, temp.c_str(), 0);
        return false;
    }
    ::fsync(fd_);
    return true;
}

bool Folder::remove(std::string_view name) const {
    if (!isOpen()) return false;
    return removeAt(fd_, std::string(name).c_str());
}

bool Folder::rename(std::string_view from, std::string_view to) const {
    if (!isOpen()) return false;
    // Fails when the new name is taken, unlike write, which replaces.
    if (::renameat2(fd_, std::string(from).c_str(), fd_, std::string(to).c_str(), RENAME_NOREPLACE) != 0) return false;
    ::fsync(fd_);
    return true;
}

std::vector<std::string> Folder::names() const {
    if (!isOpen()) return {};
    return namesIn(fd_);
}

std::optional<int64_t> Folder::creationTime(std::string_view name) const {
    if (!isOpen()) return std::nullopt;
    struct statx info {};
    if (::statx(fd_, std::string(name).c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0) {
        return std::nullopt;
    }
    const statx_timestamp* time = nullptr;
    // The mask tells which times the file system supplied. Without a creation time the last
    // modification stands in, which moves when the file is rewritten.
    if (info.stx_mask & STATX_BTIME) {
        time = &info.stx_btime;
    } else if (info.stx_mask & STATX_MTIME) {
        time = &info.stx_mtime;
    } else {
        return std::nullopt;
    }
    return time->tv_sec * int64_t{1'000'000'000} + time->tv_nsec;
}

// Does not wait. The lock belongs to this open descriptor, so a second opening of the same folder
// is refused even within this process.
bool Folder::tryLock() const {
    return isOpen() && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

bool Folder::removeAbandoned(std::string_view name, std::chrono::seconds age) const {
    if (!isOpen()) return false;
    std::string text(name);
    int fd = openEntry(fd_, text.c_str());
    if (fd < 0) return false;
    struct stat held {};
    struct stat now {};
    timespec clock {};
    // The age is met at equality: with an age of 60 seconds, an entry changed at second 100
    // qualifies from second 160. A modification time in the future gives a negative age. The lock
    // is tried only once type and age fit.
    bool abandoned = ::fstat(fd, &held) == 0 && (S_ISREG(held.st_mode) || S_ISDIR(held.st_mode)) &&
                     ::clock_gettime(CLOCK_REALTIME, &clock) == 0 &&
                     nanoseconds(clock) - nanoseconds(held.st_mtim) >=
                         std::chrono::duration_cast<std::chrono::nanoseconds>(age).count() &&
                     // A live writer holds its lock until the entry is in
                     // place or removed.
                     ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                     // Still the entry that was opened, not one put there since.
                     ::fstatat(fd_, text.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev &&
                     now.st_ino == held.st_ino;
    // The descriptor is closed only afterwards, so the lock is held throughout the removal.
    bool removed = abandoned && removeAt(fd_, text.c_str());
    ::close(fd);
    return removed;
}

FolderClaim FolderClaim::take(const std::string& path) {
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and with it the
    // lock.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FolderClaim(Outcome::gone, -1);
        if (errno == ELOOP || errno == ENOTDIR) return FolderClaim(Outcome::notAFolder, -1);
        // Other errors, such as missing rights, are reported as busy too.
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
    // A new folder at the same path has another inode and also counts as gone, since the lock is
    // on the old one.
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
        // Gives up the claim held so far before taking over the other's.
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

// Closing ends the lock; the reset lets the destructor run after an earlier release without
// closing twice. The outcome is left as it was.
void FolderClaim::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace rigmere::FeedbackFiles
