#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rigmere {

// What a file is, whatever its name: the device and inode the file system
// gives it. A file renamed or moved within its file system keeps it, and so
// does every hard link to it.
//
// Once a file is deleted, the system may give its inode to the next file
// made, so an identity only names one file for as long as that file is
// held open. An identity taken from an open descriptor therefore keeps a
// copy of that descriptor for as long as any copy of the identity lives.
// Comparing the file's times as well would not do: a rename or a new hard
// link changes its ctime, which is just when it must still be known.
//
// Held descriptors count against the process's limit of open files, and a
// program at that limit cannot paint a window or end well. So identities
// hold descriptors only within a budget that leaves a good part of the
// limit free; past it an identity is taken without holding its file. Such
// an identity can only err one way: should its file be deleted and its
// inode given to a new file, that file is taken for it (an export to it is
// refused when it need not be), never the other way round.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    // The descriptor that keeps the file, when the identity holds one.
    std::shared_ptr<const int> hold;

    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    // Whether the file stays this identity's for as long as the identity lives.
    bool held() const { return hold != nullptr; }

    // Of the file an open descriptor reads, holding it within the budget;
    // none when the system cannot tell.
    static std::optional<FileIdentity> ofDescriptor(int fd);
    // Of what is at `path` now, links followed, held within the budget: it
    // is opened without being read, so a pipe or a device is not woken.
    // None when nothing is there or it cannot be reached.
    static std::optional<FileIdentity> heldAt(const std::string& path);
    // Of what is at `path` now, links followed, not held: for a comparison
    // made at once. None when nothing is there.
    static std::optional<FileIdentity> at(const std::string& path);

    // How many descriptors identities may hold at once under the process's
    // limit of open files now: all but a quarter of it, and at least 256
    // are left free.
    static int64_t holdingBudget();
    // How many they hold now.
    static int64_t heldInProcess();
};

}  // namespace rigmere
