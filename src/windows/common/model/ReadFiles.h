#pragma once
#include <memory>
#include <optional>
#include <string>

// The files the open windows were read from (a document, the folder of a
// switch window, a network system, a file compared with, a drawing), so that
// no export from any window writes over one of them. Main thread only.
namespace rigmere::ReadFiles {

struct Entry {
    std::string role;  // "the document", "the file compared with", …
    std::string path;  // a folder stands for the files in it
};

// Held by whatever keeps the file's contents on show; the file counts as
// read for as long as one copy of the claim lives. An empty path claims
// nothing.
using Claim = std::shared_ptr<const Entry>;
Claim claim(std::string role, std::string path);

// Why nothing may be written at `output`, when it is a file an open window
// was read from however it is reached (another spelling, a hard or a
// symbolic link): "it is the document “…”, and Rigmere never writes over a
// file it reads." None when it is no such file.
std::optional<std::string> refusal(const std::string& output);

}  // namespace rigmere::ReadFiles
