#pragma once
#include <string>

#include "switches/SwitchRig.h"

// The canonical JSON text of a rig: its source, the files skipped, every
// configuration with its VLANs and ports keyed by id, and Engage's drawing
// when one is attached. Keys sorted, so the same rig gives the same bytes.
namespace rigmere::SwitchDump {

// Never fails. No final line feed.
std::string json(const SwitchRig& rig);

}  // namespace rigmere::SwitchDump
