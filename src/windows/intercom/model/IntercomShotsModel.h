#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intercom/IntercomFile.h"
#include "windows/intercom/model/IntercomItem.h"

// What the render mode photographs of an intercom file, apart from any window.
namespace rigmere::IntercomShotsModel {

struct Shot {
    std::string name;
    IntercomItem selection;
    std::string search;
    bool operator==(const Shot&) const = default;
};

// The first department with the most present, non-latching channel keys.
const IntercomDepartment* sampleDepartment(const IntercomIndex& index);
// The role with the most settings that differ from the usual; of equals, the smallest id.
const IntercomRole* sampleRole(const IntercomIndex& index);
// The channel named `wanted` when there is one, else the first of those the most roles hold.
const IntercomChannel* sampleChannel(const IntercomIndex& index, const std::optional<std::string>& wanted);
// The first unit log titled "neptune.log", else the last one.
const LogFile* sampleLog(const IntercomSnapshot& snapshot);

// What the search picture types to find a channel: its name up to the first
// character no one types (a control, a separator, a bidirectional control).
std::string searchFor(std::string_view name);

// The list shots in order. `channel` is RIGMERE_SHOT_CHANNEL.
std::vector<Shot> shots(const IntercomFile& file, const std::optional<std::string>& channel);

}  // namespace rigmere::IntercomShotsModel
