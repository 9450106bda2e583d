#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigmere::FeedbackFiles {

// Creates the folder and every missing folder above it, each owner-only
// (0700) from the moment it exists. True when the folder is there afterwards.
bool ensureFolder(const std::string& path);

// Replaces the file with `bytes` so that a reader sees the old file or the
// whole new one; the file is owner-only (0600) from its creation. Creates
// the parent folder as ensureFolder does. False when anything failed, and
// then nothing is left behind.
bool writeAtomically(const std::string& path, std::string_view bytes);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> read(const std::string& path);

// Removes a file, or a folder with everything in it, without ever following
// a symbolic link: a link is removed itself, never what it points to. True
// when nothing is left at `path`.
bool removeTree(const std::string& path);

// The names in a folder, hidden ones included; empty when it cannot be read.
std::vector<std::string> list(const std::string& folder);

// When the entry (not what a link points to) was made, in nanoseconds since
// 1970: its birth time where the file system keeps one, else its last
// modification; nothing when neither can be read.
std::optional<int64_t> creationTime(const std::string& path);

// Makes the folder that `from` names reachable at `to` in one step; fails
// when `to` exists.
bool renameFolder(const std::string& from, const std::string& to);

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
