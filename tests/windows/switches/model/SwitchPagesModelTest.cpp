/*
 * Builds the sidebar, overview and folder models from small rigs and compares the text, symbols
 * and row counts they hold. The sidebar and overview take a rig and a Query at construction, so a
 * new search means building a new model from the same rig. A search drops switch rows that do not
 * match, but leaves the sidebar's view list and the overview's heading facts as they were. The
 * folder model takes an optional path instead and ends up with a rig, an error or no folder. The
 * rigs come from the switchtest helpers, except in the folder test, which reads real files from a
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SwitchModelData.h"
#include "windows/switches/model/SwitchFolderModel.h"
#include "windows/switches/model/SwitchOverviewModel.h"
#include "windows/switches/model/SwitchSidebarModel.h"

using namespace rigmere;
using Case = SwitchItem::Case;

namespace {

std::vector<std::string> titles(const SwitchSidebarModel::Section& section) {
    std::vector<std::string> out;
    for (const auto& row : section.rows) out.push_back(row.title.text.text());
    return out;
}

SwitchConfig withModel(const std::string& name, const std::string& file, const std::string& model) {
    SwitchConfig c = switchtest::named(name, file);
    c.model = model;
    return c;
}

}  // namespace

// A rig with configurations gets nine views and a Switches section. A drawing alone gets one
// section of two views, with Topology ahead of Links, the reverse of their order in the full list.
TEST(SwitchSidebarModel, ViewsForConfigurationsAndForADrawingAlone) {
    const SwitchSidebarModel rig(*switchtest::riverside(), Query());
    ASSERT_EQ(rig.sections.size(), 2u);
    EXPECT_EQ(titles(rig.sections[0]),
              (std::vector<std::string>{"Overview", "VLANs", "Multicast and STP", "AV and QoS", "Management", "Links",
                                        "Topology", "Checks", "Compare"}));
    EXPECT_EQ(rig.sections[0].rows[2].symbol, "point.3.filled.connected.trianglepath.dotted");
    EXPECT_EQ(rig.sections[1].header, "Switches");
    EXPECT_EQ(rig.sections[1].rows.size(), 5u);

    const SwitchSidebarModel alone(*switchtest::engageAlone(), Query());
    ASSERT_EQ(alone.sections.size(), 1u);
    EXPECT_EQ(titles(alone.sections[0]), (std::vector<std::string>{"Topology", "Links"}));
    EXPECT_EQ(alone.sections[0].rows[0].item, SwitchItem::of(Case::topology));
}

TEST(SwitchSidebarModel, FiltersSwitchesByNameModelAndFileWithHighlights) {
    // Two switches share both name and model, so their titles need the "1 of 2" and "2 of 2"
    // endings to be told apart. Core is unique and keeps its bare name.
    auto rig = switchtest::rigOf({withModel("Core", "rack-a.cfg", "M4250-10G2XF"),
                                  withModel("Stage Left", "sl.cfg", "GS724TP"),
                                  withModel("Stage Left", "sl-spare.cfg", "GS724TP")});
    const struct {
        const char* query;
        std::vector<std::string> names;
    } rows[] = {{"", {"Core", "Stage Left · GS724TP · 1 of 2", "Stage Left · GS724TP · 2 of 2"}},
                {"stage", {"Stage Left · GS724TP · 1 of 2", "Stage Left · GS724TP · 2 of 2"}},
                {"m4250", {"Core"}},     // the model alone keeps the row
                {"rack-a", {"Core"}},    // the file name alone keeps it too
                {"nothing", {}}};
    for (const auto& row : rows) {
        const SwitchSidebarModel model(*rig, Query(row.query));
        // The nine views stay whatever the query. Section 1 stays too, even with no rows left,
        // which is why it can be indexed for "nothing".
        EXPECT_EQ(model.sections[0].rows.size(), 9u) << row.query;
        EXPECT_EQ(titles(model.sections[1]), row.names) << row.query;
    }
    const SwitchSidebarModel byName(*rig, Query("left"));
    ASSERT_TRUE(byName.sections[1].rows[0].title.match);
    // The match ignores case: "left" is found in "Stage Left" at offset 6, after the five letters
    // of "Stage" and the space.
    EXPECT_EQ(byName.sections[1].rows[0].title.match->begin, 6u);
    // Matched by its model, the name shows no highlight.
    EXPECT_FALSE(SwitchSidebarModel(*rig, Query("M4250")).sections[1].rows[0].title.match);
    // Two switches of one name stay apart: each row selects its own key.
    const auto& twins = byName.sections[1].rows;
    ASSERT_EQ(twins.size(), 2u);
    EXPECT_FALSE(twins[0].item == twins[1].item);
    // Together with the inequality above, this proves that the two rows select the two files, one
    // each. Which twin comes first is left open.
    for (const auto& row : twins)
        EXPECT_TRUE(row.item == SwitchItem::device("sl.cfg") || row.item == SwitchItem::device("sl-spare.cfg"));
}

TEST(SwitchOverviewModel, HeadingTablesAndCounts) {
    auto rig = switchtest::riverside();
    const SwitchOverviewModel model(*rig, Query());
    EXPECT_EQ(model.heading.title.text(), rig->name());
    // The expected prefix is 33 characters long, trailing space included. What follows it is not
    // compared.
    EXPECT_EQ(model.heading.subtitle.text().substr(0, 33), "Folder of switch configurations: ");
    const auto checks = rig->checks();
    EXPECT_EQ(model.heading.facts.text(), "5 switches \u00B7 " + std::to_string(rig->vlanIDs().size()) + " VLANs \u00B7 " +
                                              SwitchHeading::count(int64_t(checks.size()), "check").text());
    EXPECT_EQ(model.switches.columns.size(), 9u);
    EXPECT_EQ(model.switches.rows.size(), 5u);
    EXPECT_EQ(model.switches.note, "5 switches \u00B7 by name");
    EXPECT_EQ(model.checks.rows.size(), checks.size());
    EXPECT_TRUE(model.checks.wraps);
    for (const auto& row : model.switches.rows) {
        ASSERT_EQ(row.size(), 9u);
        // Column 8 holds the file name, which ties a row back to its switch. Names could repeat,
        // so the lookup does not use them. It needs a matching file, since the iterator is
        // dereferenced at once.
        const auto* sw = &*std::find_if(rig->switches().begin(), rig->switches().end(),
                                        [&](const SwitchConfig& c) { return c.fileName == row[8].text(); });
        EXPECT_EQ(row[0].text(), sw->name());
        EXPECT_EQ(row[4].text(), sw->stpBridgePriority() ? std::to_string(*sw->stpBridgePriority()) : "Not set");
        EXPECT_EQ(row[6].text(), std::to_string(sw->configuredPorts().size()));
        // Without an AV UI block the cell is blank. That differs from "0", which the next test
        // expects for a block with no profiled VLAN.
        if (!sw->hasAVUI) {
            EXPECT_EQ(row[7], "");
        }
    }
    // README.txt lies beside the configurations and is not one.
    ASSERT_TRUE(model.notRead);
    EXPECT_EQ(model.notRead->rows.size(), rig->skipped().size());
    EXPECT_EQ(model.notRead->note, "1 file beside them that are not NETGEAR configurations Rigmere reads");
}

TEST(SwitchOverviewModel, SearchThinsRowsButNotTheFactsOrNotReadTable) {
    SwitchConfig quiet = switchtest::named("Quiet", "quiet.cfg");
    quiet.networkParms = "10.9.9.9 255.255.255.0";
    SwitchConfig managed = switchtest::named("Managed", "managed.cfg");
    managed.managementAddress = "10.1.1.1";
    managed.hasAVUI = true;
    auto rig = switchtest::rigOf({quiet, managed}, {"notes.txt"});
    const SwitchOverviewModel all(*rig, Query());
    // Rows are sorted by name, so Managed is row 0 and Quiet row 1, although the rig was given
    // them the other way round.
    const auto& quietRow = all.switches.rows[1];
    EXPECT_EQ(quietRow[3], "10.9.9.9 255.255.255.0");  // network parameters stand in
    EXPECT_EQ(quietRow[4], "Not set");
    EXPECT_EQ(all.switches.rows[0][7], "0");  // an AV UI block that profiles no VLAN

    // Text found only in the network parameters keeps no row.
    const SwitchOverviewModel byParms(*rig, Query("10.9.9.9"));
    EXPECT_TRUE(byParms.switches.rows.empty());
    // The table's note counts the rows left after the search, while the heading's facts go on
    // counting the whole rig.
    EXPECT_EQ(byParms.switches.note, "0 switches \u00B7 by name");
    EXPECT_EQ(byParms.heading.facts, all.heading.facts);
    EXPECT_EQ(byParms.checks.note, all.checks.note);
    ASSERT_TRUE(byParms.notRead);
    EXPECT_EQ(byParms.notRead->rows.size(), 1u);
    EXPECT_EQ(SwitchOverviewModel(*rig, Query("10.1.1")).switches.rows.size(), 1u);

    // With no skipped files the table is absent altogether rather than present and empty.
    EXPECT_FALSE(SwitchOverviewModel(*switchtest::rigOf({managed}), Query()).notRead);
}

TEST(SwitchFolderModel, ReadsAFolderOrSaysWhyNot) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    // Removing the folder first clears leftovers that would otherwise be read as input.
    const fs::path root = fs::temp_directory_path() / ("rigmere-switch-folder-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "configs");
    fs::create_directories(root / "notes");
    // The stream is a temporary, so it is closed and its text flushed at the end of the statement,
    // before a model reads the folder.
    for (const auto& file : fixtures::riversideRig(true)) std::ofstream(root / "configs" / file.name) << file.text;
    std::ofstream(root / "notes" / "list.txt") << "cables\n";

    const SwitchFolderModel configs((root / "configs").string());
    // This has to hold before the rig is dereferenced below, so it asserts and ends the test on
    // failure.
    ASSERT_EQ(configs.content(), SwitchFolderModel::Content::rig);
    EXPECT_EQ(configs.rig->switches().size(), 5u);

    const SwitchFolderModel notes((root / "notes").string());
    ASSERT_EQ(notes.content(), SwitchFolderModel::Content::error);
    EXPECT_EQ(notes.notice().symbol, "folder.badge.questionmark");
    // The notice is titled with the last part of the path, not the whole path.
    EXPECT_EQ(notes.notice().title, "notes");
    EXPECT_FALSE(notes.notice().description.empty());

    const SwitchFolderModel none(std::nullopt);
    EXPECT_EQ(none.content(), SwitchFolderModel::Content::noFolder);
    EXPECT_EQ(none.notice().title, "No folder");
    EXPECT_EQ(none.notice().symbol, "folder");
    fs::remove_all(root);
}
