#pragma once
#include <string>
#include <string_view>

#include "switches/SwitchRig.h"

// What the switch window's exporter and file panels say and propose, apart
// from the panels themselves.
namespace rigmere::SwitchExportModel {

// "<rig name> - <title>.csv", the rig's name made safe for a save panel.
std::string proposedName(const SwitchRig& rig, std::string_view title);

inline constexpr const char* changesTitle = "Changes";
inline constexpr const char* topologyTitle = "Topology";

inline constexpr const char* compareMessage =
    "Choose another configuration, folder of configurations or Engage backup of these switches to compare with.";
inline constexpr const char* comparePrompt = "Compare";
inline constexpr const char* topologyPrompt = "Check";
std::string topologyMessage(const SwitchRig& rig);
// Whether the topology panel takes a folder: only a window of Engage's
// drawing alone, which needs configurations.
bool topologyTakesFolder(const SwitchRig& rig);

// The choice offered before the compare panel, since one panel cannot take
// a file or a folder: its buttons, in order (the last cancels).
inline constexpr const char* chooseFileButton = "Choose a File\u2026";
inline constexpr const char* chooseFolderButton = "Choose a Folder\u2026";
inline constexpr const char* cancelButton = "Cancel";

}  // namespace rigmere::SwitchExportModel
