#pragma once
#include <memory>
#include <optional>
#include <string>

#include "util/FileIdentity.h"

// The files the open windows were read from (a document, the folder of a
// switch window, a network system, a file compared with, a drawing), so that
// no export from any window writes over one of them. Main thread only.
namespace rigmere::ReadFiles {

struct Entry {
    std::string role;      // "the document", "the file compared with", …
    std::string path;      // as read; a folder stands for the files in it
    std::string resolved;  // absolute, links resolved, when it was claimed
    // What the file or folder was when it was read: it stays protected when
    // it is renamed or moved while its window is open.
    std::optional<FileIdentity> identity;
    bool folder = false;
};

// Held by whatever keeps the file's contents on show; the file counts as
// read for as long as one copy of the claim lives. An empty path claims
// nothing. The identity is the one taken when the file was read; without
// one, what is at the path now is taken.
using Claim = std::shared_ptr<const Entry>;
Claim claim(std::string role, std::string path, std::optional<FileIdentity> identity = std::nullopt);

// Why nothing may be written at `output`, when it is a file an open window
// was read from however it is reached (another spelling, a hard or a
// symbolic link, the path it was read at although it has since moved, or
// the file itself under the name it was moved to): "it is the document
// “…”, and Rigmere never writes over a file it reads." None when it is no
// such file.
std::optional<std::string> refusal(const std::string& output);

}  // namespace rigmere::ReadFiles
