/*
 * Checks how the sidebar turns a PresetIndex, a search and a grouping into sections of device
 * rows. build makes the sections, each with a counted header, deviceRow fills the texts of one
 * row, and lines flattens the views and the sections into one list whose entries point back by
 * section and row number. The helpers reduce a model to its headers or device names, so that the
 * tests compare plain lists in which order counts.
 */
#include "windows/dante/model/DanteSidebarModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../PatchRig.h"

namespace rigmere {
namespace {

std::vector<std::string> headers(const DanteSidebarModel& model) {
    std::vector<std::string> out;
    for (const auto& s : model.sections) out.push_back(s.header.text());
    return out;
}

// Rows refer to their device by pointer, so the index a model was built from has to outlive it
// here.
std::vector<std::string> names(const DanteSidebarModel::Section& section) {
    std::vector<std::string> out;
    for (const auto& row : section.rows) out.push_back(row.device->name);
    return out;
}

TEST(DanteSidebarModel, ViewsOfAPresetAndOfASnapshot) {
    const auto plain = DanteSidebarModel::viewRows(false);
    ASSERT_EQ(plain.size(), 7u);
    EXPECT_EQ(plain[2].title, "Signal flow");
    const auto snapshot = DanteSidebarModel::viewRows(true);
    ASSERT_EQ(snapshot.size(), 8u);
    // Events takes the third place and moves Signal flow down; a plain preset has no such row.
    EXPECT_EQ(snapshot[2].title, "Events");
    EXPECT_EQ(snapshot[2].item, SidebarItem::of(SidebarItem::Case::events));
}

TEST(DanteSidebarModel, GroupingByRole) {
    // Tx feeds Both, Both feeds Rx; Idle has channels but no patch.
    PresetIndex index(patchrig::preset({"Tx", "Both", "Rx", "Idle"}, {{"Tx", "Both"}, {"Both", "Rx"}}));
    // Sections come in a fixed order of roles, not in the order of the devices: Both is listed
    // ahead of Tx although Tx comes first in the preset.
    const auto model = DanteSidebarModel::build(index, Query(), SidebarGrouping::role);
    EXPECT_EQ(headers(model), (std::vector<std::string>{"Transmit & receive · 1", "Transmit only · 1",
                                                         "Receive only · 1", "Unpatched · 1"}));
    EXPECT_EQ(names(model.sections[3]), std::vector<std::string>{"Idle"});
    // A device the index does not hold has no subscriptions either way, so it counts as unpatched.
    EXPECT_EQ(roleOf(index.stats(Device{.name = "nobody"})), DeviceRole::unpatched);
}

TEST(DanteSidebarModel, GroupingByMakerSortsNaturally) {
    Preset preset;
    auto add = [&](const char* name, const char* maker) {
        Device d;
        d.name = name;
        d.manufacturerName = maker;
        preset.devices.push_back(d);
    };
    // Box 10 and Box 9 check that numbers sort by value. The empty maker is grouped as Unknown
    // maker and sorts by that text, between Box 10 and Venn. A maker of one blank is not empty: it
    // keeps a group of its own, and its header is that blank followed by the count.
    add("a", "Box 10");
    add("b", "Box 9");
    add("c", "");
    add("d", "zeta");
    add("e", "Alpha");
    add("f", "Venn");
    add("g", " ");
    PresetIndex index(std::move(preset));
    const auto model = DanteSidebarModel::build(index, Query(), SidebarGrouping::maker);
    EXPECT_EQ(headers(model), (std::vector<std::string>{"  · 1", "Alpha · 1", "Box 9 · 1", "Box 10 · 1",
                                                         "Unknown maker · 1", "Venn · 1", "zeta · 1"}));
}

TEST(DanteSidebarModel, OneListCounts) {
    PresetIndex index(patchrig::preset({"Stage 1", "Stage 2", "FOH"}, {}));
    EXPECT_EQ(headers(DanteSidebarModel::build(index, Query(), SidebarGrouping::none)),
              std::vector<std::string>{"Devices · 3"});
    // A search turns the count into matches of the total. Halden is the maker of these devices and
    // in none of their names, so it finds 3 of 3, and the total is still written out.
    EXPECT_EQ(headers(DanteSidebarModel::build(index, Query("stage"), SidebarGrouping::none)),
              std::vector<std::string>{"Devices · 2 of 3"});
    EXPECT_EQ(headers(DanteSidebarModel::build(index, Query("Halden"), SidebarGrouping::none)),
              std::vector<std::string>{"Devices · 3 of 3"});
    const auto none = DanteSidebarModel::build(index, Query("xyz"), SidebarGrouping::none);
    EXPECT_EQ(headers(none), std::vector<std::string>{"Devices · 0 of 3"});
    // One list keeps its section when nothing matches, so the header can say 0 of 3. The other two
    // groupings drop empty sections and end up with none.
    EXPECT_TRUE(none.sections[0].rows.empty());
    EXPECT_TRUE(DanteSidebarModel::build(index, Query("xyz"), SidebarGrouping::role).sections.empty());
    EXPECT_TRUE(DanteSidebarModel::build(index, Query("xyz"), SidebarGrouping::maker).sections.empty());
}

TEST(DanteSidebarModel, DeviceRowTexts) {
    // B gets three receive channels: In 1 from A, and two that ask for the missing Ghost. Those
    // two are the problems counted below.
    Preset preset = patchrig::preset({"A", "B"}, {{"A", "B", 1}, {"Ghost", "B", 2}});
    // The flag is a text in the preset, and the value true is what makes the row a leader.
    preset.devices[1].clockPriority.preferred = "true";
    PresetIndex index(std::move(preset));
    const Device& b = *index.device("B");

    auto row = DanteSidebarModel::deviceRow(index, b, Query());
    EXPECT_EQ(row.subtitle, "Halden IO-8");
    EXPECT_TRUE(row.leader);
    EXPECT_EQ(row.problems, 2);
    EXPECT_EQ(row.problemsTooltip, "2 subscriptions need attention");

    // While a search finds channels, their number takes the place of maker and model. In 1 finds
    // one of the three, In finds them all, and the noun follows the number.
    EXPECT_EQ(DanteSidebarModel::deviceRow(index, b, Query("In 1")).subtitle, "1 matching channel");
    EXPECT_EQ(DanteSidebarModel::deviceRow(index, b, Query("In")).subtitle, "3 matching channels");
    const auto a = DanteSidebarModel::deviceRow(index, *index.device("A"), Query("a"));
    EXPECT_EQ(a.problemsTooltip, "");
    // The lower-case a matches the name A, and the match starts at offset 0 of the name as shown.
    ASSERT_TRUE(a.name.match);
    EXPECT_EQ(a.name.match->begin, 0u);
}

TEST(DanteSidebarModel, GroupingTitles) {
    EXPECT_EQ(sidebarGroupingFromRawValue("By manufacturer"), SidebarGrouping::maker);
    // Raw values are matched with their case: One list is the spelling, so one list gives nothing.
    EXPECT_EQ(sidebarGroupingFromRawValue("one list"), std::nullopt);
    EXPECT_EQ(rawValue(SidebarGrouping::none), "One list");
}

TEST(DanteSidebarModel, LinesWalkHeadersViewsAndDevices) {
    PresetIndex index(patchrig::preset({"A", "B"}, {}));
    const auto model = DanteSidebarModel::build(index, Query(), SidebarGrouping::none);
    const auto lines = model.lines();
    // The Views header, seven views, the device header and two devices make 11 lines. The device
    // header is therefore at index 8 and device B at 10.
    ASSERT_EQ(lines.size(), 1u + 7u + 1u + 2u);
    EXPECT_EQ(model.headerOf(lines[0]), "Views");
    EXPECT_EQ(model.headerOf(lines[8]), "Devices · 2");
    EXPECT_EQ(lines[10].item, SidebarItem::device("B"));
}

// Two devices of one name are two rows, each naming its own device, in every
// grouping and under a search that matches both.
TEST(DanteSidebarModel, TwoDevicesOfOneNameAreTwoRowsWithTheirOwnPages) {
    PresetIndex index(patchrig::twins());
    for (SidebarGrouping grouping : allSidebarGroupings)
        for (const char* query : {"", "foh"}) {
            const auto model = DanteSidebarModel::build(index, Query(query), grouping);
            std::vector<std::pair<std::string, std::string>> rows;  // subtitle, item
            for (const auto& line : model.lines()) {
                // The kind is tested first, so the item is read for device lines alone.
                if (line.kind != DanteSidebarModel::Line::Kind::device || line.item->name != "FOH") continue;
                const auto& row = model.sections[line.section].rows[line.row];
                rows.emplace_back(row.subtitle.text(), line.item->name + "#" + std::to_string(line.item->ordinal));
            }
            // The order of the two rows may differ between groupings, so they are sorted before
            // comparing.
            std::sort(rows.begin(), rows.end());
            EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"Halden IO-8", "FOH#0"},
                                                                              {"Halden Stagebox 32", "FOH#1"}}))
                << rawValue(grouping) << " / " << query;
        }
}

}  // namespace
}  // namespace rigmere
