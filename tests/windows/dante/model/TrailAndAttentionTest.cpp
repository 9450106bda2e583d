/*
 * Checks two builders that turn an index into ready-made text for lists. TrailStripModel::entries
 * makes one chip per visited item and marks those equal to the current one.
 * AttentionListModel::build takes the index's problem subscriptions and groups them by receiver,
 * then by transmitter, adding connection counts when the preset holds a live snapshot. Presets are
 * altered before they move into the index, because the models are built from the index.
 */
#include <gtest/gtest.h>

#include "../PatchRig.h"
#include "windows/dante/model/AttentionListModel.h"
#include "windows/dante/model/TrailStripModel.h"

namespace rigmere {
namespace {

TEST(TrailStripModel, CurrentAndTooltips) {
    using E = TrailStripModel::Entry;
    const PresetIndex index(patchrig::preset({"A", "B"}, {}));
    const SidebarItem a = SidebarItem::device("A"), b = SidebarItem::device("B");
    EXPECT_EQ(TrailStripModel::entries({a, b}, std::nullopt, index),
              (std::vector<E>{{"A", a, false, "Back to A"}, {"B", b, false, "Back to B"}}));
    // An item visited twice keeps a chip for each visit, and both visits to A count as here.
    EXPECT_EQ(TrailStripModel::entries({a, b, a}, a, index),
              (std::vector<E>{{"A", a, true, "You are here"}, {"B", b, false, "Back to B"}, {"A", a, true, "You are here"}}));
    EXPECT_FALSE(TrailStripModel::isShown({a}));
    EXPECT_TRUE(TrailStripModel::isShown({a, b}));

    // Of two devices of one name only the one shown is "here"; each chip opens its own.
    const PresetIndex twinIndex(patchrig::twins());
    // Both devices are named FOH; the number tells the second from the first, and the chip's label
    // carries extra text to keep them apart.
    const SidebarItem foh = SidebarItem::device("FOH"), other = SidebarItem::device("FOH", 1);
    const auto twins = TrailStripModel::entries({foh, other}, other, twinIndex);
    EXPECT_EQ(twins, (std::vector<E>{{"FOH · IO-8", foh, false, "Back to FOH · IO-8"},
                                     {"FOH · Stagebox 32", other, true, "You are here"}}));
}

TEST(AttentionListModel, HeaderPlurals) {
    PresetIndex index(patchrig::preset({"B"}, {{"Ghost", "B", 1}}));
    EXPECT_EQ(AttentionListModel::build({}, index).header, "0 subscriptions need attention · 0 devices");
    EXPECT_EQ(AttentionListModel::build(index.problems(), index).header,
              "1 subscription need attention · 1 device");
}

TEST(AttentionListModel, GroupsByReceiverThenTransmitter) {
    // rx 10 is listed before rx 9 and Ghost before Absent, so the order expected below comes from
    // sorting, with 9 before 10 by value.
    Preset preset = patchrig::preset({"rx 10", "rx 9"}, {{"Ghost", "rx 10", 2}, {"Absent", "rx 10", 1}, {"Ghost", "rx 9", 1}});
    PresetIndex index(std::move(preset));
    const auto model = AttentionListModel::build(index.problems(), index);
    ASSERT_EQ(model.groups.size(), 2u);
    EXPECT_EQ(model.groups[0].rx, "rx 9");
    EXPECT_EQ(model.groups[1].rx, "rx 10");
    // Counts channels, not transmitters: 2 from Ghost plus 1 from Absent.
    EXPECT_EQ(model.groups[1].count, 3);
    ASSERT_EQ(model.groups[1].txGroups.size(), 2u);
    const auto& absent = model.groups[1].txGroups[0];
    EXPECT_EQ(absent.tx, "Absent");
    EXPECT_TRUE(absent.absent);
    EXPECT_EQ(absent.tooltip, "Absent was absent when this preset was saved");
    EXPECT_EQ(absent.count, "1 channel");
    const auto& ghost = model.groups[1].txGroups[1];
    EXPECT_EQ(ghost.count, "2 channels");
    // One shared status: on the transmitter line, not on the rows.
    EXPECT_FALSE(ghost.status.empty());
    EXPECT_EQ(ghost.rows[0].status, "");
    EXPECT_EQ(ghost.rows[0].channel.text().substr(0, 4), "  1 ");
    // A plain preset without a monitor system: no note, counts or states.
    EXPECT_FALSE(model.showsCaptureNote);
    EXPECT_EQ(ghost.state, "");
    EXPECT_EQ(ghost.rows[0].state, "");
}

TEST(AttentionListModel, SnapshotCountsAndColours) {
    Preset preset = patchrig::preset({"B"}, {{"Ghost", "B", 3}});
    // An empty snapshot is enough to switch the capture states on; the states themselves follow
    // each receive channel's liveStatus.
    preset.live = LiveSnapshot{};
    auto& rx = preset.devices[0].rxChannels;
    rx[0].liveStatus = "DYNAMIC";
    rx[1].liveStatus = "UNRESOLVED";
    rx[2].liveStatus = "UNRESOLVED";
    struct Case {
        std::vector<std::string> statuses;
        std::string state;
        AttentionListModel::Tone tone;
    };
    // Of these statuses only DYNAMIC counts as connected: three of three give ok, one of three
    // gives warn, and none gives the faint ink.
    const std::vector<Case> cases = {
        {{"DYNAMIC", "DYNAMIC", "DYNAMIC"}, "· 3 of 3 connected at capture", AttentionListModel::Tone::ok},
        {{"DYNAMIC", "UNRESOLVED", "UNRESOLVED"}, "· 1 of 3 connected at capture", AttentionListModel::Tone::warn},
        {{"NONE", "UNRESOLVED", "UNRESOLVED"}, "· 0 of 3 connected at capture", AttentionListModel::Tone::inkFaint},
    };
    for (const Case& c : cases) {
        // The index takes its preset by move, so each case works on a copy and the original is
        // left for the rows checked after the loop.
        Preset copy = preset;
        for (size_t i = 0; i < 3; ++i) copy.devices[0].rxChannels[i].liveStatus = c.statuses[i];
        PresetIndex index(std::move(copy));
        const auto model = AttentionListModel::build(index.problems(), index);
        ASSERT_EQ(model.groups.size(), 1u);
        const auto& tx = model.groups[0].txGroups[0];
        EXPECT_EQ(tx.state.text(), c.state);
        EXPECT_EQ(tx.stateTone, c.tone);
        EXPECT_TRUE(model.showsCaptureNote);
        // rfind from position 0 can match only at the very start, so the rest of the note is not
        // compared.
        EXPECT_EQ(model.captureNote.text().rfind("Connected / unresolved: as Dante Controller reported at capture, ", 0), 0u);
    }
    PresetIndex index(std::move(preset));
    const auto model = AttentionListModel::build(index.problems(), index);
    const auto& rows = model.groups[0].txGroups[0].rows;
    EXPECT_EQ(rows[0].state, "connected");
    EXPECT_EQ(rows[0].stateTone, AttentionListModel::Tone::ok);
    EXPECT_EQ(rows[1].state, "unresolved at capture");
    EXPECT_EQ(rows[1].stateTone, AttentionListModel::Tone::warn);
}

}  // namespace
}  // namespace rigmere
