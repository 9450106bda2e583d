#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "util/FileIdentity.h"
#include "util/Time.h"

namespace rigmere {

// A whole file as the readers take it: its bytes, its last path component,
// its modification time when the file system gives one, and the identity of
// the file the bytes came from (taken from the open file, so a rename
// between opening and reading changes nothing).
struct FileContents {
    std::string bytes;
    std::string fileName;
    std::optional<Instant> modified;
    std::optional<FileIdentity> identity;
};

// Reads the regular file at `path` whole. Throws FileError with a sentence
// naming the path and what is wrong when it cannot be opened or read, when
// it is no regular file (a pipe, a device, a folder) or when it does not fit
// in memory.
FileContents readWholeFile(const std::string& path);

// A regular file read from start to end a piece at a time, for readers
// that never need the whole of it at once. Opening throws as readWholeFile
// does; so does a read that fails.
class FileStream {
public:
    explicit FileStream(const std::string& path);
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    const std::string& fileName() const { return fileName_; }
    std::optional<Instant> modified() const { return modified_; }
    // The size the file system gave when it was opened; it may change.
    size_t sizeWhenOpened() const { return sizeWhenOpened_; }
    const std::optional<FileIdentity>& identity() const { return identity_; }
    // Fills up to `capacity` bytes at `into`; how many it read, 0 at the end.
    size_t read(char* into, size_t capacity);
    // The next `count` bytes, fewer only at the end.
    std::string readUpTo(size_t count);
    // The whole file, given what was read of it before.
    FileContents readRest(std::string start = {});

private:
    std::string path_;
    std::string fileName_;
    int fd_;
    std::optional<Instant> modified_;
    size_t sizeWhenOpened_ = 0;
    std::optional<FileIdentity> identity_;
};

// Opens the regular file at `path` for reading, without waiting on a pipe,
// and returns its descriptor, which the caller closes. Throws as
// readWholeFile does.
int openRegularFile(const std::string& path);

}  // namespace rigmere
