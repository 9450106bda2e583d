#pragma once
#include <string>

#include "switches/SwitchRig.h"
#include "windows/common/model/ReadFiles.h"

namespace rigmere {

// The names of the files a rig read from its folder: those that became its
// switches. None when the rig came from anything but a folder.
std::vector<std::string> filesReadFromFolder(const SwitchRig& rig);

// What a window holds while it shows a rig read from `path`: the file, or,
// for a folder, only the files the rig was read from.
ReadFiles::Claim claimRig(std::string role, std::string path, const SwitchRig& rig);

}  // namespace rigmere
