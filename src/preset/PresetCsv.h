#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "util/Csv.h"

namespace rigmere {

class PresetIndex;
struct PresetDiff;

// The Dante lists, as the exporter and the command line name them.
enum class CSVKind { patch, sources, devices, channels, events, compare };

inline constexpr std::array<CSVKind, 6> allCSVKinds = {CSVKind::patch,    CSVKind::sources, CSVKind::devices,
                                                        CSVKind::channels, CSVKind::events,  CSVKind::compare};

// The name on the command line ("patch"); matched exactly, whole text.
std::string_view rawValue(CSVKind kind);
std::optional<CSVKind> csvKindFromRawValue(std::string_view raw);
// What users see, also in the suggested file name ("Patch list").
std::string_view title(CSVKind kind);

}  // namespace rigmere

// The Dante lists. Each returns a whole CSV document; with a matched network
// the patch, source and device lists gain columns saying where each device
// is plugged in.
namespace rigmere::CSV {

std::string patchList(const PresetIndex& index);
std::string sources(const PresetIndex& index);
std::string devices(const PresetIndex& index);
std::string channels(const PresetIndex& index);
std::string events(const PresetIndex& index);
// One row per change of the comparison, in its order.
std::string compare(const PresetDiff& diff);

// The list of a kind read from an index; none for `compare`, which reads a comparison.
std::optional<std::string> list(CSVKind kind, const PresetIndex& index);

}  // namespace rigmere::CSV
