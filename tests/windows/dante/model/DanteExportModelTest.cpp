/*
 * Checks the file names, the menu entries and the CSV bytes that an export offers. A Preset
 * holding just a name and a file name goes through the naming functions, while the menu is asked
 * with two flags, one for a snapshot and one for a comparison. The bytes are held against what CSV
 * itself gives for the same index or diff.
 */
#include "windows/dante/model/DanteExportModel.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"

namespace rigmere {
namespace {

Preset preset(const char* name, const char* fileName) {
    Preset p;
    p.name = name;
    p.fileName = fileName;
    return p;
}

TEST(DanteExportModel, ProposedNames) {
    struct Case {
        const char* name;
        const char* fileName;
        const char* report;
    };
    // The name is trimmed, and a blank one gives way to the file name without its last extension,
    // so show.v2.xml becomes show.v2. Slashes turn into dashes, the control character into a
    // space, and leading dots go: ../../etc/passwd reads -..-etc-passwd. A name of two dots leaves
    // nothing and ends at Dante patch.
    const std::vector<Case> cases = {
        {"  Main rig\t", "x.xml", "Main rig - Patch Report.pdf"},
        {" \t", "show.xml", "show - Patch Report.pdf"},
        {"", "show.v2.xml", "show.v2 - Patch Report.pdf"},
        {"", "", "Dante patch - Patch Report.pdf"},
        {"../../etc/passwd", "", "-..-etc-passwd - Patch Report.pdf"},
        {"A/B\x01" "C", "", "A-B C - Patch Report.pdf"},
        {"..", "", "Dante patch - Patch Report.pdf"},
    };
    for (const Case& c : cases) EXPECT_EQ(DanteExportModel::reportName(preset(c.name, c.fileName)), c.report) << c.name;

    const Preset rig = preset("Rig", "rig.xml");
    EXPECT_EQ(DanteExportModel::changesReportName(rig), "Rig - Patch Changes.pdf");
    EXPECT_EQ(DanteExportModel::csvName(rig, CSVKind::patch), "Rig - Patch list.csv");
    EXPECT_EQ(DanteExportModel::csvName(rig, CSVKind::compare), "Rig - Patch changes.csv");
    EXPECT_EQ(DanteExportModel::baseName(preset("", "show.xml")), "show");
}

TEST(DanteExportModel, MenuOffersEventsOnlyForSnapshots) {
    auto titles = [](bool snapshot, bool comparison) {
        std::vector<std::string> out;
        for (const auto& item : DanteExportModel::menu(snapshot, comparison))
            out.push_back(item.title + (item.enabled ? "" : " (off)"));
        return out;
    };
    // Without a comparison its two entries stay in the menu, switched off, while Events CSV is
    // left out altogether without a snapshot.
    EXPECT_EQ(titles(false, false),
              (std::vector<std::string>{"PDF Report…", "Patch Changes PDF… (off)", "", "Patch List CSV…",
                                        "Sources CSV…", "Devices CSV…", "Channels CSV…", "Patch Changes CSV… (off)"}));
    EXPECT_EQ(titles(true, true),
              (std::vector<std::string>{"PDF Report…", "Patch Changes PDF…", "", "Patch List CSV…", "Sources CSV…",
                                        "Devices CSV…", "Channels CSV…", "Events CSV…", "Patch Changes CSV…"}));
}

TEST(DanteExportModel, CsvBytesAreTheCommandLinesLists) {
    PresetIndex index(patchrig::preset({"A", "B"}, {{"A", "B"}}));
    for (CSVKind kind : {CSVKind::patch, CSVKind::sources, CSVKind::devices, CSVKind::channels, CSVKind::events})
        EXPECT_EQ(DanteExportModel::csvBytes(kind, index, std::nullopt), CSV::list(kind, index));
    // A comparison has no bytes until there is a diff. A preset compared with itself is diff
    // enough.
    EXPECT_EQ(DanteExportModel::csvBytes(CSVKind::compare, index, std::nullopt), std::nullopt);
    const PresetDiff diff = PresetDiff::compare(index.preset(), index.preset());
    EXPECT_EQ(DanteExportModel::csvBytes(CSVKind::compare, index, diff), CSV::compare(diff));
}

}  // namespace
}  // namespace rigmere
