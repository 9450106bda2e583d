#pragma once
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "windows/dante/model/SourceFlowModel.h"

// The Sources page: every transmit channel of the preset as a source, at
// first only those that feed someone, found by its transmitter, its label or
// whom it feeds.
namespace rigmere::SourcesPageModel {

inline constexpr char inUseTitle[] = "Sources in use only";
inline constexpr char inUseTooltip[] = "Hide transmit channels nobody listens to";

// Devices in index order, channels in stored order; the table sorts them.
std::vector<SourceRow> rows(const PresetIndex& index, const Query& query, bool inUseOnly);
// "12 sources feeding 30 destinations" (no singular forms).
ShownText count(const std::vector<SourceRow>& rows);
// The path a destination's subscription takes between switches, read from
// the network match attached at the time of the call.
SourceFlowModel::PathOf pathOf(const PresetIndex& index);

}  // namespace rigmere::SourcesPageModel
