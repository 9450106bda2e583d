#pragma once
#include <string>
#include <string_view>

namespace rigmere {

// Replaces the file at `path` with `bytes` so that a reader sees either the
// old file or the whole new one: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is renamed over
// the target. A symbolic link is followed and its target replaced; a target
// that is no regular file (a terminal, a pipe) is written to directly. The
// temporary file has no name until it is complete where the file system
// allows that; elsewhere it is named ".rigmere-<process>-<random>", and the
// ones a killed process left are removed by a later write to that folder.
// An existing file keeps its permissions. Throws FileError with a sentence
// naming the path and the system's reason when any step fails; the
// temporary file is removed then.
void writeFileAtomically(const std::string& path, std::string_view bytes);

namespace AtomicFileTesting {
// Off: later writes take the named temporary file, as on a file system
// without unnamed ones.
void allowUnnamedTemporaries(bool allowed);
}  // namespace AtomicFileTesting

}  // namespace rigmere
