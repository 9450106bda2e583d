#pragma once
#include <string>

namespace rigmere::OutputFolder {

// Makes the folder pictures are written to, with the folders above it.
// Throws UserError saying what is in the way: "“x” is a file, not a folder."
// when something other than a folder has that name, else the system's reason.
void make(const std::string& path);

}  // namespace rigmere::OutputFolder
