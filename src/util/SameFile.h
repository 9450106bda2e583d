#pragma once
#include <optional>
#include <string>

// Whether a file about to be written is one that was read, however it is
// reached: another spelling of the path, a hard or a symbolic link.
namespace rigmere::SameFile {

struct Match {
    std::string path;     // the file that was read
    bool member = false;  // found inside the folder that was read
};

// The file at `read` that `output` is; when `read` is a folder, the file in
// it that `output` is (hidden names are never read from a folder, so they
// never match). None when nothing is at `output` yet, or a folder is.
std::optional<Match> readFileAt(const std::string& output, const std::string& read);

}  // namespace rigmere::SameFile
