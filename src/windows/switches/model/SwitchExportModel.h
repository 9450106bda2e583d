#pragma once
#include <string>
#include <string_view>

#include "switches/SwitchRig.h"
#include "util/Sentence.h"

// What the switch window's exporter and file panels say and propose, apart
// from the panels themselves.
namespace rigmere::SwitchExportModel {

// "<rig name> - <title>.csv", the rig's name made safe for a save panel.
std::string proposedName(const SwitchRig& rig, std::string_view title);

inline constexpr const char* changesTitle = "Changes";
inline constexpr const char* topologyTitle = "Topology";

inline constexpr char compareMessage[] =
    "Choose another configuration, folder of configurations or Engage backup of these switches to compare with.";
inline constexpr char comparePrompt[] = "Compare";
inline constexpr char topologyPrompt[] = "Check";
Sentence topologyMessage(const SwitchRig& rig);
// Whether the topology panel takes a folder: only a window of Engage's
// drawing alone, which needs configurations.
bool topologyTakesFolder(const SwitchRig& rig);

// The choice offered before the compare panel, since one panel cannot take
// a file or a folder: its buttons, in order (the last cancels).
inline constexpr char chooseFileButton[] = "Choose a File\u2026";
inline constexpr char chooseFolderButton[] = "Choose a Folder\u2026";
inline constexpr char cancelButton[] = "Cancel";

}  // namespace rigmere::SwitchExportModel
