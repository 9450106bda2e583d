#pragma once
#include <optional>
#include <string>

#include "util/Time.h"

namespace rigmere {

// A whole file as the readers take it: its bytes, its last path component
// and its modification time when the file system gives one.
struct FileContents {
    std::string bytes;
    std::string fileName;
    std::optional<Instant> modified;
};

// Reads the regular file at `path` whole. Throws FileError with a sentence
// naming the path and what is wrong when it cannot be opened or read, when
// it is no regular file (a pipe, a device, a folder) or when it does not fit
// in memory.
FileContents readWholeFile(const std::string& path);

// Opens the regular file at `path` for reading, without waiting on a pipe,
// and returns its descriptor, which the caller closes. Throws as
// readWholeFile does.
int openRegularFile(const std::string& path);

}  // namespace rigmere
