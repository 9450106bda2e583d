#pragma once
#include "util/Sentence.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "preset/PresetCsv.h"
#include "preset/PresetDiff.h"
#include "preset/PresetIndex.h"

// What the Dante window's exports decide apart from the panels: the names
// proposed, the Export menu with what it offers, and the CSV bytes.
namespace rigmere::DanteExportModel {

// The preset's name trimmed of blanks, else its file name less the last
// extension, else "Dante patch"; not yet made safe for a file name.
std::string baseName(const Preset& preset);

// The names proposed, made safe: "/", "\" and control characters cannot
// steer the panel elsewhere.
std::string reportName(const Preset& preset);         // "<base> - Patch Report.pdf"
std::string changesReportName(const Preset& preset);  // "<base> - Patch Changes.pdf"
std::string csvName(const Preset& preset, CSVKind kind);  // "<base> - <title>.csv"

// One item of the Export menu; a divider has no title.
struct MenuItem {
    enum class Action { pdf, changesPDF, csv, divider };
    std::string title;
    Action action = Action::divider;
    CSVKind kind = CSVKind::patch;
    bool enabled = true;
    bool operator==(const MenuItem&) const = default;
};
// "Events CSV…" only for a support-data snapshot; the two changes items
// disabled without a comparison.
std::vector<MenuItem> menu(bool isSnapshot, bool hasComparison);

// The bytes of a list; none for the changes list without a comparison.
std::optional<std::string> csvBytes(CSVKind kind, const PresetIndex& index, const std::optional<PresetDiff>& diff);

// The window's index again, with `match` attached in place of any match
// before: the index is read-only once built, so a network import makes a new
// one of the same preset.
std::shared_ptr<const PresetIndex> withNetwork(const PresetIndex& index, NetworkMatch match);
// The alert's sentence after an import that placed no device; `fileName`
// is the chosen file's name as it is.
Sentence placesNone(const std::string& fileName);

// The open panels' texts.
inline constexpr char importMessage[] =
    "Choose a Portolan report (.html) or system file (.json). Its devices are joined to this preset by MAC address.";
inline constexpr char compareMessage[] = "Choose another save of this Dante Controller preset to compare with.";
inline constexpr char compareTooltip[] = "Choose another save of this preset and list what changed";
inline constexpr char reportMessage[] = "What to include in the report";

}  // namespace rigmere::DanteExportModel
