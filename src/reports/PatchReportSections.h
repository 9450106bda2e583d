#pragma once
#include <string>

#include "drawing/Composer.h"
#include "preset/PresetIndex.h"
#include "reports/PatchReport.h"

// The sections of the patch report, each appended at the composer's cursor.
// The assembly decides which print and where pages break before them.
namespace rigmere::PatchSections {

void titleAndTiles(Composer& c, const PresetIndex& index);
void noDevices(Composer& c, const LiveSnapshot& live);
void summaryLines(Composer& c, const PresetIndex& index);
void devices(Composer& c, const PresetIndex& index);
void networkSection(Composer& c, const NetworkMatch& network, const PresetIndex& index);
void needsAttention(Composer& c, const PresetIndex& index);
void events(Composer& c, const LiveSnapshot& live);
void sources(Composer& c, const PresetIndex& index);
void patchList(Composer& c, const PresetIndex& index);
// One device's block; `position` is its place in the index's device order.
void devicePage(Composer& c, const PresetIndex& index, const Device& device, size_t position,
                const PatchReportOptions& options);

// The whole body of the patch report; `drawn` is the sheets' drawing date.
void body(Composer& c, const PresetIndex& index, const PatchReportOptions& options, const std::string& drawn);

// The whole body of the patch-changes report.
void changes(Composer& c, const PresetDiff& diff);

}  // namespace rigmere::PatchSections
