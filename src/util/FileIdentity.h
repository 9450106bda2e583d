#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rigmere {

// What a file is, whatever its name: the device and inode the file system
// gives it. A file renamed or moved within its file system keeps it, and so
// does every hard link to it.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;

    // Of the file an open descriptor reads; none when the system cannot tell.
    static std::optional<FileIdentity> ofDescriptor(int fd);
    // Of what is at `path` now, links followed; none when nothing is there.
    static std::optional<FileIdentity> at(const std::string& path);
};

}  // namespace rigmere
