#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/FileIdentity.h"

// The files the open windows were read from (a document, the files a switch
// window read from its folder, a network system, a file compared with, a
// drawing), so that no export from any window writes over one of them.
// Claims and refusals may be made from any thread: a claim looks each of its
// files up on the disk, so a folder's many files are claimed where the
// folder is read, away from the window.
namespace rigmere::ReadFiles {

struct ReadFile {
    std::string path;      // as read
    std::string resolved;  // absolute, links resolved, when it was claimed
    // What the file was when it was read, held open so that it names that
    // file alone: it stays protected when it is renamed or moved while its
    // window is open, and no later file can take it over. None when the file
    // read is no longer at hand.
    std::optional<FileIdentity> identity;
};

struct Entry {
    std::string role;  // "the document", "the file compared with", …
    std::string path;  // the file, or the folder its files were read from
    bool folder = false;
    std::vector<ReadFile> files;  // the file itself, or the folder's files read
};

// Held by whatever keeps the file's contents on show; the file counts as
// read for as long as one copy of the claim lives. An empty path claims
// nothing. The identity is the one taken when the file was read; one that
// does not hold its file is kept only when the file is still at the path.
// Without one, what is at the path now is taken.
using Claim = std::shared_ptr<const Entry>;
Claim claim(std::string role, std::string path, std::optional<FileIdentity> identity = std::nullopt);

// The files of `folder` with these names, as a window read them from it: the
// folder's other files (a README, an earlier export) are not claimed.
Claim claimFolder(std::string role, std::string folder, const std::vector<std::string>& names);

// Why nothing may be written at `output`, when it is a file an open window
// was read from however it is reached (another spelling, a hard or a
// symbolic link, the path it was read at although it has since moved, or
// the file itself under the name it was moved to): "it is the document
// “…”, and Rigmere never writes over a file it reads.", naming the file
// where it is now: at the path it was read at while it is there, else
// `output`. None when it is no such file.
std::optional<std::string> refusal(const std::string& output);

}  // namespace rigmere::ReadFiles
