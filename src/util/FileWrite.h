#pragma once
#include <string>
#include <string_view>

namespace rigmere {

// Creates or replaces the file at `path` with `bytes`, in place. Throws
// FileError with a sentence naming the path and the system's reason when the
// file cannot be opened or written whole.
void writeFileInPlace(const std::string& path, std::string_view bytes);

}  // namespace rigmere
