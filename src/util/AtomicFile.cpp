#include "util/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "util/FileError.h"
#include "util/FileKind.h"
#include "util/FileWrite.h"
#include "util/LinkChain.h"

namespace rigmere {

namespace {

bool unnamedTemporariesAllowed = true;

constexpr std::string_view tempPrefix = ".rigmere-";
constexpr size_t tempRandomLength = 6;
constexpr std::string_view tempAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A leftover younger than this may belong to a writer this machine cannot
// see (another host on a shared folder, another process namespace).
constexpr std::chrono::seconds staleAfter{60};

[[noreturn]] void fail(const std::string& path, int error) {
    const std::string reason = std::strerror(error);
    throw FileError("The file \u201C" + path + "\u201D couldn\u2019t be saved: " + reason + ".", reason);
}

mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A write whose caller may stop it between pieces goes a piece at a time.
constexpr size_t checkedPiece = size_t(1) << 20;

std::function<void()> testingPieceHook;

bool writeAll(int fd, std::string_view bytes, const AtomicWriteChecks* checks = nullptr) {
    while (!bytes.empty()) {
        if (testingPieceHook) testingPieceHook();
        if (checks && checks->between) checks->between();
        const size_t piece = checks ? std::min(bytes.size(), checkedPiece) : bytes.size();
        ssize_t written = ::write(fd, bytes.data(), piece);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// ---- Where the bytes go ----

struct Target {
    std::string name;       // the name the new file is renamed to
    bool exists = false;    // a regular file is there now
    mode_t mode = 0;        // its permissions when it exists
    bool direct = false;    // written in place: no name to replace
    // The folder of `name`, held: the temporary file is made there and
    // renamed to `leaf` there.
    HeldFolder folder;
    std::string leaf;

    int folderFd() const { return *folder.descriptor; }
};

std::string leafOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Holds the folder of `target.name` for the rest of the write.
void holdFolder(Target& target, const std::string& path) {
    target.leaf = leafOf(target.name);
    if (target.leaf.empty()) fail(path, EISDIR);
    target.folder = HeldFolder::open(folderOfPath(target.name));
    if (!target.folder.descriptor) fail(path, target.folder.error);
}

// What stands at `leaf` in the folder held, itself, not followed.
PathEntry entryIn(int folder, const std::string& leaf) {
    struct stat info {};
    if (::fstatat(folder, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
    using Type = PathEntry::Type;
    const Type type = S_ISREG(info.st_mode) ? Type::regular : S_ISLNK(info.st_mode) ? Type::link : Type::other;
    return {type, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

// Where the folder held stands now. Another program may have moved it away
// or removed it, and put another folder, or a link to one, at its name.
// Nothing reaches that other folder, whatever it is (every step goes
// through the folder held); but the file would not be where it was asked
// for either, so the write fails rather than put it in the folder moved
// away.
enum class FolderNow { atItsName, gone, replaced };

FolderNow folderNow(const Target& target) {
    struct stat named {};
    struct stat held {};
    if (::stat(folderOfPath(target.name).c_str(), &named) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FolderNow::gone : FolderNow::replaced;
    return ::fstat(target.folderFd(), &held) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino
               ? FolderNow::atItsName
               : FolderNow::replaced;
}

// Fails a write whose folder no longer stands at its name: for a writer
// with checks, TargetChanged; else a folder gone is the missing folder it
// would have been at the start, and one put in its place says so.
[[noreturn]] void failForFolder(const std::string& path, const AtomicWriteChecks* checks, FolderNow now) {
    if (checks) throw TargetChanged{};
    if (now == FolderNow::gone) fail(path, ENOENT);
    const std::string reason =
        "something else took the place of its folder while it was being written, so nothing was written";
    throw FileError("The file \u201C" + path + "\u201D couldn\u2019t be saved: " + reason + ".", reason);
}

// Fails a step taken in the folder held (making, linking or renaming a
// file there): when the folder has left its name meanwhile, that is why.
[[noreturn]] void failInFolder(const Target& target, const std::string& path, const AtomicWriteChecks* checks,
                               int error) {
    if (const FolderNow now = folderNow(target); now != FolderNow::atItsName) failForFolder(path, checks, now);
    fail(path, error);
}

// The name a chain of symbolic links starting at `path` ends at; `path`
// itself when it is no link.
std::string chainEnd(const std::string& path) {
    const LinkChainEnd end = LinkChainEnd::of(path);
    if (end.error != 0) fail(path, end.error);
    return end.name;
}

// Follows `path` through its symbolic links to the name that is replaced,
// so a link keeps pointing at the new file.
Target resolve(const std::string& path, bool regularOnly = false) {
    Target target;
    struct stat followed {};
    target.exists = ::stat(path.c_str(), &followed) == 0;
    if (target.exists && S_ISDIR(followed.st_mode)) fail(path, EISDIR);
    if (regularOnly)
        if (auto why = notARegularFile(path))
            throw FileError("The file \u201C" + path + "\u201D couldn\u2019t be saved: " + *why + ".", *why);
    if (target.exists && !S_ISREG(followed.st_mode)) {
        target.direct = true;  // a terminal, a pipe, a device: it takes the bytes as they come
        return target;
    }
    target.mode = target.exists ? (followed.st_mode & 07777) : newFileMode();

    const std::string name = chainEnd(path);
    target.name = name;
    if (target.exists) {
        // A link the system resolves but no name reaches (the standard
        // output of a deleted file, say) is written where it points.
        struct stat named {};
        if (::stat(name.c_str(), &named) != 0 || named.st_dev != followed.st_dev || named.st_ino != followed.st_ino) {
            target.direct = true;
            return target;
        }
    }
    holdFolder(target, path);
    return target;
}

// Where the new file goes when the user confirmed what stood at `path`: in
// the folder held since then, at the end of the link confirmed, else at
// `path`'s own name, whatever was put there since (a link made meanwhile is
// replaced, never followed; the check before the new file goes in refuses
// it, as it refuses a folder put where the file goes).
Target confirmedTarget(const std::string& path, const ConfirmedTarget& confirmed) {
    if (!confirmed.folder.descriptor) fail(path, confirmed.folder.error);
    if (auto why = notARegularFile(path))
        throw FileError("The file \u201C" + path + "\u201D couldn\u2019t be saved: " + *why + ".", *why);
    Target target;
    target.name = confirmed.entry.type == PathEntry::Type::link ? confirmed.leadsTo : path;
    target.leaf = leafOf(target.name);
    target.folder = confirmed.folder;
    struct stat info {};
    if (::fstatat(target.folderFd(), target.leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(info.st_mode)) throw TargetChanged{};
        target.exists = S_ISREG(info.st_mode);
    }
    target.mode = target.exists ? (info.st_mode & 07777) : newFileMode();
    return target;
}

// Whether what stands where the new file goes is what the user confirmed;
// throws TargetChanged when it is not. True when nothing stands there now,
// so the new file must not replace anything that comes in the meantime.
bool stillAsConfirmed(const Target& target, const std::string& path, const ConfirmedTarget& confirmed) {
    using Type = PathEntry::Type;
    const PathEntry end = entryIn(target.folderFd(), target.leaf);
    if (confirmed.entry.type == Type::link) {
        // The same link, leading to the same name, where the same file or
        // nothing stands.
        if (PathEntry::at(path) != confirmed.entry || chainEnd(path) != confirmed.leadsTo) throw TargetChanged{};
        if (end.type == Type::none) return true;
        if (end != confirmed.leadsToEntry) throw TargetChanged{};
        return false;
    }
    // A file the user agreed to replace may have gone: nothing is lost then.
    if (end.type == Type::none) return true;
    if (confirmed.entry.type != Type::regular || end != confirmed.entry) throw TargetChanged{};
    return false;
}

// Renames the finished file `temp` to the target's name, both in the folder
// held; with `noReplace`, only while nothing stands there (what comes in the
// meantime throws TargetChanged). The system's error otherwise, 0 when done.
int putInPlace(const Target& target, const std::string& temp, bool noReplace) {
    const int folder = target.folderFd();
    if (noReplace) {
        if (::renameat2(folder, temp.c_str(), folder, target.leaf.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno == EEXIST) throw TargetChanged{};
        // A file system that cannot refuse to replace: the check just made stands.
        if (errno != EINVAL && errno != ENOSYS) return errno;
    }
    return ::renameat(folder, temp.c_str(), folder, target.leaf.c_str()) == 0 ? 0 : errno;
}

// The last checks before the new file goes in: the caller's, then the
// folder, then what stands at the target. Whether nothing may be replaced.
bool lastChecks(const Target& target, const std::string& path, const AtomicWriteChecks* checks) {
    if (checks && checks->beforeReplacing) checks->beforeReplacing();
    if (const FolderNow now = folderNow(target); now != FolderNow::atItsName) failForFolder(path, checks, now);
    return checks && checks->confirmed && stillAsConfirmed(target, path, *checks->confirmed);
}

// ---- Temporary names ----

std::string randomSuffix() {
    static std::minstd_rand generator(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<long>(::getpid()) << 16)));
    std::uniform_int_distribution<size_t> pick(0, tempAlphabet.size() - 1);
    std::string suffix(tempRandomLength, 'X');
    for (char& c : suffix) c = tempAlphabet[pick(generator)];
    return suffix;
}

// The name of a temporary file of this process in its folder, less its random end.
std::string tempStem() { return std::string(tempPrefix) + std::to_string(::getpid()) + "-"; }

// The process that made a temporary file of ours, or 0 when the name is
// not one of them.
pid_t tempOwner(std::string_view name) {
    if (!name.starts_with(tempPrefix)) return 0;
    name.remove_prefix(tempPrefix.size());
    size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9) return 0;
    pid_t pid = 0;
    for (char c : name.substr(0, dash)) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    std::string_view random = name.substr(dash + 1);
    if (random.size() != tempRandomLength) return 0;
    for (char c : random)
        if (tempAlphabet.find(c) == std::string_view::npos) return 0;
    return pid;
}

// Removes the temporary files that a killed writer left in `folder`: names
// of ours only, regular files of this user only, and only when the process
// that made them is gone and they have not changed for a while.
void removeStaleTemporaries(const Target& target) {
    const int folder = ::openat(target.folderFd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    const int fd = ::dirfd(listing);
    const auto now = std::chrono::system_clock::now();
    while (const dirent* entry = ::readdir(listing)) {
        pid_t owner = tempOwner(entry->d_name);
        if (owner <= 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
        if (now - modified < staleAfter) continue;
        ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(listing);
}

// ---- The two ways of writing ----

// Runs a caller's check; when it throws, `undo` removes what the write
// made so far and the exception goes on.
template <typename Undo>
void runCheck(const std::function<void()>& check, Undo undo) {
    if (!check) return;
    try {
        check();
    } catch (...) {
        undo();
        throw;
    }
}

// Writes through a file that has no name until it is whole, so a kill at
// any moment before the link leaves nothing behind. False when the file
// system offers no such file; the caller then takes a named one.
bool writeThroughUnnamedFile(const Target& target, const std::string& path, std::string_view bytes,
                             const AtomicWriteChecks* checks) {
    if (!unnamedTemporariesAllowed) return false;
    const int folder = target.folderFd();
    int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, target.mode);
    if (fd < 0) return false;
    const auto closeIt = [fd] { ::close(fd); };
    bool written = false;
    runCheck([&] { written = ::fchmod(fd, target.mode) == 0 && writeAll(fd, bytes, checks) && ::fsync(fd) == 0; },
             closeIt);
    if (!written) {
        int error = errno;
        ::close(fd);
        fail(path, error);
    }
    bool noReplace = false;
    runCheck([&] { noReplace = lastChecks(target, path, checks); }, closeIt);
    // The link cannot replace a file, so the whole file takes a temporary
    // name first and is renamed over the target.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    std::string temp;
    bool linked = false;
    for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
        temp = tempStem() + randomSuffix();
        if (::linkat(AT_FDCWD, proc.c_str(), folder, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) linked = true;
        else if (errno != EEXIST) break;
    }
    ::close(fd);
    if (!linked) return false;
    int error = 0;
    const auto removeTemp = [&] { ::unlinkat(folder, temp.c_str(), 0); };
    runCheck([&] { error = putInPlace(target, temp, noReplace); }, removeTemp);
    if (error != 0) {
        removeTemp();
        failInFolder(target, path, checks, error);
    }
    return true;
}

// A new file of ours in the folder held, under a name no other file has.
int makeNamedTemporary(const Target& target, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = tempStem() + randomSuffix();
        const int fd = ::openat(target.folderFd(), temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void writeThroughNamedFile(const Target& target, const std::string& path, std::string_view bytes,
                           const AtomicWriteChecks* checks) {
    const int folder = target.folderFd();
    std::string temp;
    int fd = makeNamedTemporary(target, temp);
    if (fd < 0) failInFolder(target, path, checks, errno);
    const auto removeTemp = [&] { ::unlinkat(folder, temp.c_str(), 0); };
    const auto removeIt = [&] {
        ::close(fd);
        removeTemp();
    };
    bool ok = false;
    runCheck([&] { ok = ::fchmod(fd, target.mode) == 0 && writeAll(fd, bytes, checks) && ::fsync(fd) == 0; },
             removeIt);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        removeTemp();
        fail(path, error);
    }
    bool noReplace = false;
    runCheck([&] { noReplace = lastChecks(target, path, checks); }, removeTemp);
    runCheck([&] { error = putInPlace(target, temp, noReplace); }, removeTemp);
    if (error != 0) {
        removeTemp();
        failInFolder(target, path, checks, error);
    }
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.back() == '/') fail(path, EISDIR);
    const Target target = resolve(path);
    if (target.direct) return writeFileInPlace(path, bytes);
    removeStaleTemporaries(target);
    if (!writeThroughUnnamedFile(target, path, bytes, nullptr)) writeThroughNamedFile(target, path, bytes, nullptr);
}

HeldFolder HeldFolder::open(const std::string& folder) {
    HeldFolder held;
    const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        held.error = errno;
        return held;
    }
    held.descriptor = std::shared_ptr<const int>(new int(fd), [](const int* kept) {
        ::close(*kept);
        delete kept;
    });
    return held;
}

PathEntry PathEntry::at(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    const Type type = S_ISREG(info.st_mode) ? Type::regular : S_ISLNK(info.st_mode) ? Type::link : Type::other;
    return {type, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

ConfirmedTarget ConfirmedTarget::at(const std::string& path) {
    ConfirmedTarget confirmed{PathEntry::at(path), {}, {}, {}};
    if (confirmed.entry.type != PathEntry::Type::link) {
        confirmed.folder = HeldFolder::open(folderOfPath(path));
        return confirmed;
    }
    try {
        confirmed.leadsTo = chainEnd(path);
    } catch (const FileError&) {
        // A loop: no end to lead to, nor a folder to write in.
        confirmed.folder.error = ELOOP;
        return confirmed;
    }
    confirmed.leadsToEntry = PathEntry::at(confirmed.leadsTo);
    confirmed.folder = HeldFolder::open(folderOfPath(confirmed.leadsTo));
    return confirmed;
}

void replaceFileAtomically(const std::string& path, std::string_view bytes, const AtomicWriteChecks& checks) {
    if (path.empty() || path.back() == '/') fail(path, EISDIR);
    const Target target = checks.confirmed ? confirmedTarget(path, *checks.confirmed) : resolve(path, true);
    // A name the system resolves but no name reaches could only be written in place.
    if (target.direct) fail(path, ENOENT);
    removeStaleTemporaries(target);
    if (!writeThroughUnnamedFile(target, path, bytes, &checks)) writeThroughNamedFile(target, path, bytes, &checks);
}

void AtomicFileTesting::allowUnnamedTemporaries(bool allowed) { unnamedTemporariesAllowed = allowed; }

void AtomicFileTesting::beforeEachPiece(std::function<void()> hook) { testingPieceHook = std::move(hook); }

}  // namespace rigmere
