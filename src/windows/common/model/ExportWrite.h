#pragma once
#include <functional>
#include <optional>
#include <string>

// The write step every window's exports share: make the bytes, write them
// atomically to the chosen path, and word a failure for the window's alert.
namespace rigmere::ExportWrite {

// The title of the alert a failed export shows.
inline constexpr const char* failureTitle = "Export failed";

// Whether empty bytes are a result (an empty list) or a failure (a report
// for which no PDF could be made: an empty file would pass for one).
enum class EmptyResult { allowed, failure };

// Runs `make` and writes its bytes to `path`, replacing a file there only
// once the new one is whole. Returns none on success; otherwise the alert's
// message, "Could not write " + the file name + ": " + the reason, and the
// target is as it was (a failed make or an empty result writes nothing).
// A path that is a file an open window was read from is refused before
// anything is made.
std::optional<std::string> run(const std::string& path, const std::function<std::string()>& make,
                               EmptyResult empty = EmptyResult::allowed);

// The file name shown in messages: the last path component.
std::string fileNameOf(const std::string& path);

}  // namespace rigmere::ExportWrite
