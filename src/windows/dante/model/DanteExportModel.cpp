/*
 * Works out the names, menu entries and bytes for exporting a preset, with no state of its own.
 * The three file names share one path: `baseName` picks the text, `safeBase` makes it fit for a
 * file name, and each function adds its own ending. The comparison is optional throughout, and
 * without one the changes entries are disabled and their CSV has no bytes.
 */
#include "windows/dante/model/DanteExportModel.h"

#include "windows/common/model/FileNames.h"

namespace rigmere::DanteExportModel {

namespace {

// Drops spaces and tabs at the ends only, so "  Main rig " gives "Main rig". Text of nothing but
// blanks gives an empty string, which sends `baseName` on to the file name.
std::string trimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string safeBase(const Preset& preset) { return FileNames::safeBaseName(baseName(preset), "Dante patch"); }

}  // namespace

std::string baseName(const Preset& preset) {
    if (std::string name = trimBlanks(preset.name); !name.empty()) return name;
    if (!preset.fileName.empty()) {
        // Only the last extension goes: "show.v2.xml" gives "show.v2", and a name without a dot
        // stays whole.
        const size_t dot = preset.fileName.rfind('.');
        return dot == std::string::npos ? preset.fileName : preset.fileName.substr(0, dot);
    }
    return "Dante patch";
}

std::string reportName(const Preset& preset) { return safeBase(preset) + " - Patch Report.pdf"; }
std::string changesReportName(const Preset& preset) { return safeBase(preset) + " - Patch Changes.pdf"; }
std::string csvName(const Preset& preset, CSVKind kind) {
    return safeBase(preset) + " - " + std::string(title(kind)) + ".csv";
}

std::vector<MenuItem> menu(bool isSnapshot, bool hasComparison) {
    using A = MenuItem::Action;
    std::vector<MenuItem> items = {
        {"PDF Report…", A::pdf, CSVKind::patch, true},
        {"Patch Changes PDF…", A::changesPDF, CSVKind::compare, hasComparison},
        {"", A::divider, CSVKind::patch, true},
        {"Patch List CSV…", A::csv, CSVKind::patch, true},
        {"Sources CSV…", A::csv, CSVKind::sources, true},
        {"Devices CSV…", A::csv, CSVKind::devices, true},
        {"Channels CSV…", A::csv, CSVKind::channels, true},
    };
    // Appended here so that the events list falls between the channels and the changes.
    if (isSnapshot) items.push_back({"Events CSV…", A::csv, CSVKind::events, true});
    items.push_back({"Patch Changes CSV…", A::csv, CSVKind::compare, hasComparison});
    return items;
}

std::optional<std::string> csvBytes(CSVKind kind, const PresetIndex& index, const std::optional<PresetDiff>& diff) {
    if (kind == CSVKind::compare) {
        if (!diff) return std::nullopt;
        return CSV::compare(*diff);
    }
    return CSV::list(kind, index);
}

std::shared_ptr<const PresetIndex> withNetwork(const PresetIndex& index, NetworkMatch match) {
    // Built anew from the preset, so whoever still holds the old index sees no change; the match
    // is attached before the pointer becomes one to const.
    auto fresh = std::make_shared<PresetIndex>(index.preset());
    fresh->setNetwork(std::move(match));
    return fresh;
}

Sentence placesNone(const std::string& fileName) {
    return Sentence::fileName(fileName) + Sentence(" places none of this preset's devices.");
}

}  // namespace rigmere::DanteExportModel
