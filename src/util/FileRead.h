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

// Reads the file at `path` whole. Throws UserError with a sentence naming
// the path and the system's reason when it cannot be opened or read.
FileContents readWholeFile(const std::string& path);

}  // namespace rigmere
