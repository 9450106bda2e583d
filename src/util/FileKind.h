#pragma once
#include <optional>
#include <string>

namespace rigmere {

// Why what is at `path` now is not a regular file that could be replaced:
// "it is a pipe, not a regular file", or a device, a socket. Links are
// followed; nothing is opened, so a pipe waits for no reader. None when
// it is a regular file, a folder, or nothing is there.
std::optional<std::string> notARegularFile(const std::string& path);

}  // namespace rigmere
