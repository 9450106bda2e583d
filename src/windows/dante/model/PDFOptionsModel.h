#pragma once
#include <array>

// The rows of the patch report's options below its save panel: one checkbox
// per section flag, in the flags' order (summary, map, network map, sources,
// patch list, device pages, flow diagrams, all channels). The last two only
// refine device pages, so they sit indented and are greyed out without them.
namespace rigmere::PDFOptionsModel {

struct Row {
    const char* label;
    bool indented;
    bool needsDevicePages;
};

inline constexpr std::array<Row, 8> rows{{
    {"Summary and device table", false, false},
    {"Signal-flow map of the whole rig, schematic style", false, false},
    {"Network diagram: switches, uplinks and every device's ports (needs a Portolan system)", false, false},
    {"Sources, by transmitter, each with its destinations", false, false},
    {"Patch list, by receiver", false, false},
    {"A page per device", false, false},
    {"Flow diagram on each device page", true, true},
    {"Every channel on device pages, not only patched ones", true, true},
}};

// The place of "A page per device" among the rows and flags.
inline constexpr int devicePagesRow = 5;

// Greyed out, a row keeps its value for when device pages come back.
inline bool isEnabled(const Row& row, bool devicePages) { return !row.needsDevicePages || devicePages; }

// The accessory's area in the save panel and its padding, in points.
inline constexpr int areaWidth = 460, areaHeight = 172, padX = 20, padY = 8, spacing = 6, indent = 20;

}  // namespace rigmere::PDFOptionsModel
