/*
 * Checks the table of transmit channels and of what listens to each. A preset goes into a
 * PresetIndex, SourcesPageModel::rows turns the index and a query into rows, and SourceFlowModel
 * sorts them, holds the selection and lists the chosen row's destinations. Presets are edited
 * before the index takes them over, since the rows are worked out from the index. Rows are told
 * apart by an id made of device and channel number, so labels may be blank or repeated.
 */
#include "windows/dante/model/SourceFlowModel.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"
#include "windows/dante/model/SourcesPageModel.h"

namespace rigmere {
namespace {

// Reads the rows through sortedRow, so the list shows the order after sorting, not the order in
// which they came in.
std::vector<std::string> ids(const SourceFlowModel& model) {
    std::vector<std::string> out;
    for (size_t i = 0; i < model.count(); ++i) out.push_back(model.sortedRow(i).id);
    return out;
}

std::string key(const char* device, int channel) { return PresetIndex::key(device, std::to_string(channel)); }

TEST(SourcesPage, RowsFilterAndCount) {
    // A feeds B twice and C once; nothing listens to D.
    PresetIndex index(patchrig::preset({"D", "A", "B", "C"}, {{"A", "B", 2}, {"A", "C", 1}}));

    // The last argument keeps only sources that something listens to, here A's channels 1 and 2;
    // false further down lists the unused ones too.
    const auto inUse = SourcesPageModel::rows(index, Query(""), true);
    ASSERT_EQ(inUse.size(), 2u);
    EXPECT_EQ(inUse[0].id, key("A", 1));
    EXPECT_EQ(inUse[0].feeds, 2);
    EXPECT_EQ(inUse[0].to, "In 1@B, In 1@C");
    EXPECT_EQ(inUse[1].to, "In 2@B");
    EXPECT_EQ(SourcesPageModel::count(inUse), "2 sources feeding 3 destinations");

    const auto all = SourcesPageModel::rows(index, Query(""), false);
    // Each of the four devices has 8 transmit channels: 4 × 8 = 32.
    EXPECT_EQ(all.size(), 32u);
    EXPECT_EQ(all.back().to, "");
    EXPECT_EQ(all.back().feeds, 0);

    // A receiver's name finds the sources that feed it; a transmitter's name all of its channels.
    EXPECT_EQ(SourcesPageModel::rows(index, Query("in 1@c"), true).size(), 1u);
    EXPECT_EQ(SourcesPageModel::rows(index, Query("D"), false).size(), 8u);
    EXPECT_EQ(SourcesPageModel::rows(index, Query("Out 2"), true).size(), 1u);
    EXPECT_EQ(SourcesPageModel::count({}), "0 sources feeding 0 destinations");
    EXPECT_EQ(SourcesPageModel::count({inUse[1]}), "1 sources feeding 1 destinations");
}

TEST(SourcesPage, OnlyResolvingSubscriptionsAreDestinations) {
    Preset preset = patchrig::preset({"A", "B"}, {{"A", "B", 1}, {"Ghost", "B", 1}});
    // Receive channel 3 asks A for a label that none of A's channels carries, and Ghost is no
    // device of the preset, so neither subscription finds a source.
    preset.devices[1].rxChannels.emplace_back(3, "audio", "Wrong", "A", "No such");
    preset.devices[0].txChannels[1].label = "Out 1";  // two channels of one label feed alike
    PresetIndex index(std::move(preset));
    const auto rows = SourcesPageModel::rows(index, Query(""), true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].to, "In 1@B");
    // A subscription names its source by label, so In 1 counts as fed by both of A's channels that
    // read Out 1.
    EXPECT_EQ(rows[1].to, "In 1@B");
}

TEST(SourceFlow, StartingOrdersAndHeadingClicks) {
    PresetIndex index(patchrig::preset({"Amp 10", "amp 9", "B"}, {{"Amp 10", "B", 1}, {"amp 9", "B", 2}}));
    SourceFlowModel model(SourcesPageModel::rows(index, Query(""), true), true);
    // Names compare without regard to case and with digits as numbers: 9 comes before 10, although
    // plain character order would put the capital A first.
    EXPECT_EQ(ids(model), (std::vector<std::string>{key("amp 9", 1), key("amp 9", 2), key("Amp 10", 1)}));

    model.sortSourcesBy(SourceFlowModel::destinations);
    EXPECT_EQ(model.sortedRow(0).feeds, 1);
    // Equal feeds keep the earlier order behind the clicked column.
    EXPECT_EQ(ids(model), (std::vector<std::string>{key("amp 9", 1), key("amp 9", 2), key("Amp 10", 1)}));
    model.sortSourcesBy(SourceFlowModel::txNumber);
    // The first click sorts upwards and a second on the same column turns it round, so amp 9's
    // channel 2 leads.
    model.sortSourcesBy(SourceFlowModel::txNumber);
    EXPECT_EQ(model.sourceSort().front(), (SortKey{SourceFlowModel::txNumber, false}));
    EXPECT_EQ(model.sortedRow(0).txId, 2);

    // The table for a single device starts by channel number and its rows open nothing, whereas
    // the same id leads to the device in the model above.
    SourceFlowModel device(SourcesPageModel::rows(index, Query("amp 9"), false), false);
    EXPECT_EQ(device.sourceColumns().size(), 4u);
    EXPECT_EQ(device.sourceSort(), (SortOrder{{SourceFlowModel::txNumber, true}}));
    EXPECT_FALSE(device.sourceToOpen(key("amp 9", 1)));
    EXPECT_EQ(model.sourceToOpen(key("amp 9", 1)), SidebarItem::device("amp 9"));
    EXPECT_FALSE(model.sourceToOpen("nothing"));
}

TEST(SourceFlow, SelectionDestinationsAndUpkeep) {
    Preset preset = patchrig::preset({"A", "Rack 10", "Rack 9"}, {{"A", "Rack 10", 1}, {"A", "Rack 9", 1}});
    preset.devices[1].rxChannels[0].name = "";
    PresetIndex index(std::move(preset));
    auto pathOf = [](const Subscription& s) { return "SW-1 → " + ShownText::name(s.rxDevice); };
    SourceFlowModel model(SourcesPageModel::rows(index, Query(""), false), true, pathOf);
    EXPECT_EQ(model.current(), nullptr);
    EXPECT_TRUE(model.dests().empty());

    model.select(key("A", 1));
    ASSERT_NE(model.current(), nullptr);
    EXPECT_EQ(SourceFlowModel::sourceName(*model.current()), "Out 1");
    EXPECT_EQ(SourceFlowModel::feedText(*model.current()), "2 destinations");
    auto dests = model.dests();
    ASSERT_EQ(dests.size(), 2u);
    EXPECT_EQ(dests[0].rxDevice, "Rack 9");  // natural order
    EXPECT_EQ(dests[1].rxName, "");
    EXPECT_EQ(dests[1].path, "SW-1 → Rack 10");
    EXPECT_EQ(dests[1].id, PresetIndex::key("Rack 10", "1"));
    EXPECT_EQ(model.destinationToOpen(dests[1].id), SidebarItem::device("Rack 10"));
    // The list already starts by receiver, so one click reverses it and Rack 10 moves ahead of
    // Rack 9.
    model.sortDestinationsBy(SourceFlowModel::receiver);
    EXPECT_EQ(model.dests()[0].rxDevice, "Rack 10");

    // A search that drops the selected row drops the selection for good.
    model.setRows(SourcesPageModel::rows(index, Query("Rack"), false));
    EXPECT_EQ(model.selected(), key("A", 1));  // still listed: it feeds the racks
    model.setRows(SourcesPageModel::rows(index, Query("Out 2"), false));
    EXPECT_FALSE(model.selected());
    model.setRows(SourcesPageModel::rows(index, Query(""), false));
    EXPECT_FALSE(model.selected());

    // An unlabelled source is named by its number.
    const TxChannel spare(3, "audio", "");
    SourceRow unlabelled(index, *index.device("A"), spare, {});
    EXPECT_EQ(SourceFlowModel::sourceName(unlabelled), "Tx 3");
    EXPECT_EQ(SourceFlowModel::feedText(unlabelled), "feeds nothing in this save");
}

TEST(SourceFlow, TransmitCuePreselects) {
    // Receive channels are filled in the order of the feeds, so C's channel 1 feeds In 2 of B and
    // In 1 of A. A's channel 1 stands earlier in the list but feeds only one.
    PresetIndex index(patchrig::preset({"A", "B", "C"}, {{"A", "B", 1}, {"C", "B", 2}, {"C", "A", 2}}));
    struct Case {
        RenderCue cue;
        std::optional<std::string> initial;
        std::optional<std::string> expected;
    };
    // A selection passed in wins over the cue. The raw text "transmit" is not the cue built from
    // the enum value and, like the unused cue, selects nothing.
    const Case cases[] = {
        {RenderCue::cue(RenderCue::Cue::transmit), {}, key("C", 1)},  // the first feeding two
        {RenderCue::cue(RenderCue::Cue::transmit), key("A", 1), key("A", 1)},
        {RenderCue::cue(RenderCue::Cue::unused), {}, {}},
        {RenderCue("transmit"), {}, {}},
    };
    for (const Case& c : cases) {
        SourceFlowModel model(SourcesPageModel::rows(index, Query(""), true), true, {}, c.initial);
        model.applyRenderCue(c.cue);
        EXPECT_EQ(model.selected(), c.expected) << c.cue.value();
    }
    // Nobody feeds two: the first row; no rows: nothing.
    PresetIndex single(patchrig::preset({"A", "B"}, {{"A", "B", 2}}));
    SourceFlowModel one(SourcesPageModel::rows(single, Query(""), true), true);
    one.applyRenderCue(RenderCue::cue(RenderCue::Cue::transmit));
    EXPECT_EQ(one.selected(), key("A", 1));
    SourceFlowModel none({}, true);
    none.applyRenderCue(RenderCue::cue(RenderCue::Cue::transmit));
    EXPECT_FALSE(none.selected());
}

}  // namespace
}  // namespace rigmere
