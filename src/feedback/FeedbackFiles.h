#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigmere::FeedbackFiles {

// Creates the folder and every missing folder above it, each owner-only
// (0700) from the moment it exists. True when the folder is there afterwards.
// Links on the way are followed: this is for the folders above a store.
bool ensureFolder(const std::string& path);

// The whole file, or nothing when it cannot be read. Follows links, as any
// reader of the system's own files must; the store reads through Folder.
std::optional<std::string> read(const std::string& path);

// A folder held open, reached without following a symbolic link at its own
// name, so that everything in it is reached relative to it and a link put
// in place of it later changes nothing. Nothing opened through it follows a
// link either: a link is never read, written through, descended into or
// taken for a folder. Folders it creates are owner-only (0700), files owner-
// only (0600), from the moment they exist.
class Folder {
public:
    enum class State { open, missing, link, notAFolder, unreadable };

    struct File {
        enum class State { read, missing, notAFile, unreadable };

        State state = State::missing;
        std::string bytes;
    };

    // The folder at `path`; the folders above it are followed as usual.
    static Folder open(const std::string& path);
    // The folder at `path`, following links: for the folders above a store,
    // which are the user's own.
    static Folder openFollowing(const std::string& path);
    // The folder at `path` as `open` finds it, after creating it (and any
    // missing folder above it) when it is missing.
    static Folder ensure(const std::string& path);

    Folder() = default;
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    State state() const { return state_; }
    bool isOpen() const { return fd_ >= 0; }

    Folder child(std::string_view name) const;
    // Creates the folder when it is missing.
    Folder ensureChild(std::string_view name) const;

    // `notAFile`: a link, a folder or anything but a regular file stands
    // there.
    File readFile(std::string_view name) const;
    std::optional<std::string> read(std::string_view name) const;
    // Replaces the file so that a reader sees the old file or the whole new
    // one. The bytes go first into a hidden ".feedback-XXXXXX" file, locked
    // while this process writes it. False when anything failed, and then
    // nothing is left behind.
    bool write(std::string_view name, std::string_view bytes) const;
    // Removes a file, or a folder with everything in it; a link is removed
    // itself, never what it points to. True when nothing is left there.
    bool remove(std::string_view name) const;
    // Gives the entry `from` the name `to` in one step; fails when `to`
    // exists.
    bool rename(std::string_view from, std::string_view to) const;
    // The names in the folder, hidden ones included.
    std::vector<std::string> names() const;
    // When the entry (not what a link points to) was made, in nanoseconds
    // since 1970: its birth time where the file system keeps one, else its
    // last modification; nothing when neither can be read.
    std::optional<int64_t> creationTime(std::string_view name) const;

    // Takes an exclusive lock on this folder that lasts as long as it is held
    // open and ends with the process; false when another holds one.
    bool tryLock() const;

    // Removes the file or folder `name` when it is left over from a process
    // that ended while writing it: unchanged for at least `age` and locked by
    // no one. A link is left alone. True when it was removed.
    bool removeAbandoned(std::string_view name, std::chrono::seconds age) const;

private:
    Folder(State state, int fd) : state_(state), fd_(fd) {}
    static Folder at(int parentFd, const std::string& name);

    State state_ = State::missing;
    int fd_ = -1;
};

// An exclusive claim on a folder that lasts as long as this object and ends
// with the process that holds it, so that two processes never work on one
// outbox folder at once.
class FolderClaim {
public:
    // `busy`: another process holds it, or it cannot be opened just now;
    // `notAFolder`: a file or a symbolic link stands there.
    enum class Outcome { claimed, busy, gone, notAFolder };

    static FolderClaim take(const std::string& path);

    // Holds nothing.
    FolderClaim() = default;
    FolderClaim(FolderClaim&& other) noexcept;
    FolderClaim& operator=(FolderClaim&& other) noexcept;
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;
    ~FolderClaim();

    Outcome outcome() const { return outcome_; }
    bool held() const { return outcome_ == Outcome::claimed; }
    void release();

private:
    FolderClaim(Outcome outcome, int fd) : outcome_(outcome), fd_(fd) {}

    Outcome outcome_ = Outcome::gone;
    int fd_ = -1;
};

}  // namespace rigmere::FeedbackFiles
