#pragma once
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "util/ShownText.h"

// The Details mode of a device page as plain data: sections of labelled
// values telling what the file says of one device, where the attached
// Portolan system places it and what it saw, what Dante Controller reported
// live, and which setting groups the file captured. Worked out afresh from
// the index and the device each time; nothing here can fail.
namespace rigmere::DeviceDetailsModel {

struct Row {
    ShownText label;
    ShownText value;
    bool operator==(const Row&) const = default;
};

// A section holds rows, or one placeholder text in the secondary tone.
struct Section {
    ShownText header;
    std::vector<Row> rows;
    ShownText placeholder;
    bool operator==(const Section&) const = default;
};

// The six or seven sections in their order.
std::vector<Section> sections(const PresetIndex& index, const Device& device);

// The texts of section 5 without a placement.
inline constexpr char noSystem[] = "No Portolan system places these devices \u2014 File \u25B8 Import Portolan System\u2026";
inline constexpr char notPlaced[] = "Not placed by the Portolan system";

}  // namespace rigmere::DeviceDetailsModel
