/*
 * Checks which pictures of the window are planned for a preset, in what order, and which two
 * devices they show. A PresetIndex built from a few feeds goes to topDevice and smallDevice, and
 * shots turns the same index into a list of names, selections and search texts. The tests read
 * that list by position, so a shot added or moved shifts the indexes used here as well as the
 * expected names.
 */
#include "windows/dante/model/DanteShotsModel.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"

namespace rigmere {
namespace {

std::vector<std::string> names(const std::vector<DanteShotsModel::Shot>& shots) {
    std::vector<std::string> list;
    for (const auto& shot : shots) list.push_back(shot.name);
    return list;
}

// Pictures written: two per list shot, then welcome and sidebar in both appearances.
size_t files(const std::vector<DanteShotsModel::Shot>& shots) { return shots.size() * 2 + 4; }

TEST(DanteShotsModel, NoDevicesGivesTheFixedPages) {
    PresetIndex index(patchrig::preset({}, {}));
    EXPECT_EQ(DanteShotsModel::topDevice(index), nullptr);
    EXPECT_EQ(DanteShotsModel::smallDevice(index), nullptr);
    const auto shots = DanteShotsModel::shots(index);
    EXPECT_EQ(names(shots), (std::vector<std::string>{"overview", "map", "network", "sources", "patch", "compare",
                                                      "map-selected", "search", "search-results"}));
    // Nine shots make 9 * 2 + 4 = 22 files.
    EXPECT_EQ(files(shots), 22u);
    // The shot named search stays on the patch page with a text typed, while search-results is on
    // the search page itself.
    EXPECT_EQ(shots[7].selection, SidebarItem::of(SidebarItem::Case::patch));
    EXPECT_EQ(shots[7].search, "RF");
    EXPECT_EQ(shots[8].selection, SidebarItem::of(SidebarItem::Case::search));
    EXPECT_EQ(shots[8].search, "Violin");
    // The leading byte 1 sets a command word apart from a text to look for such as RF.
    // DanteWindowModel::searchFromRender gives no search for a text that begins so.
    EXPECT_EQ(shots[6].search, "\x01select");
}

TEST(DanteShotsModel, SnapshotWithTopAndSmallDevices) {
    // Big feeds 8 channels to Desk; Small takes 2 from Big and feeds Desk 1.
    Preset preset = patchrig::preset({"Small", "Big", "Desk"}, {{"Big", "Desk", 8}, {"Big", "Small", 2}, {"Small", "Desk", 1}});
    preset.live = LiveSnapshot{};
    PresetIndex index(std::move(preset));
    // Counting channels in and out, Big has 0 + 10, Desk 9 + 0 and Small 2 + 1. Big is therefore
    // on top, and Small is the one device with both a few channels in and a feed out.
    ASSERT_NE(DanteShotsModel::topDevice(index), nullptr);
    EXPECT_EQ(DanteShotsModel::topDevice(index)->name, "Big");
    EXPECT_EQ(DanteShotsModel::smallDevice(index)->name, "Small");
    const auto shots = DanteShotsModel::shots(index);
    EXPECT_EQ(names(shots),
              (std::vector<std::string>{"overview", "device-flow", "device-transmit", "device-flow-small",
                                        "device-flow-small-all", "device-flows-small", "map", "network", "sources",
                                        "patch", "compare", "map-selected", "search", "search-results", "events",
                                        "events-episode"}));
    // Five device shots and two events shots join the nine fixed ones: 16 * 2 + 4 = 36.
    EXPECT_EQ(files(shots), 36u);
    EXPECT_EQ(shots[1].selection, SidebarItem::device("Big"));
    EXPECT_EQ(shots[2].search, "\x01transmit");
    EXPECT_EQ(shots[3].selection, SidebarItem::device("Small"));
    EXPECT_EQ(shots[4].search, "\x01unused");
    // The literal is split because f is a hex digit and would be read as part of the \x escape;
    // the e of episode needs the same, the u of unused does not.
    EXPECT_EQ(shots[5].search, "\x01" "flows");
    EXPECT_EQ(shots[15].search, "\x01" "episode");
}

TEST(DanteShotsModel, TopAndSmallDeviceRules) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<patchrig::Feed> feeds;
        const char* top;
        const char* small;  // nullptr: none
    };
    // The top device has the greatest sum of channels in and out, the earlier one winning a tie. A
    // small device has one to seven channels in and at least one out. With 8 in and 1 out, B has
    // the sum 9 against 8 for A, so it is on top but not small.
    const std::vector<Case> cases = {
        {"all sums zero: the first device, no small one", {"A", "B"}, {}, "A", nullptr},
        {"a tie: the earlier device", {"A", "B"}, {{"A", "B", 2}}, "A", nullptr},
        {"the top device is also small", {"A", "B", "C"}, {{"A", "C", 1}, {"C", "B", 1}}, "C", "C"},
        {"8 in is never small", {"A", "B", "C"}, {{"A", "B", 8}, {"B", "C", 1}}, "B", nullptr},
        {"7 in and 1 out is small", {"A", "B", "C"}, {{"A", "B", 7}, {"B", "C", 1}}, "B", "B"},
        {"subscriptions in without a feed out is not small", {"A", "B"}, {{"A", "B", 3}}, "A", nullptr},
    };
    for (const Case& c : cases) {
        PresetIndex index(patchrig::preset(c.names, c.feeds));
        const Device* top = DanteShotsModel::topDevice(index);
        // Stops here on null, since the next line reads through the pointer.
        ASSERT_NE(top, nullptr) << c.what;
        EXPECT_EQ(top->name, c.top) << c.what;
        const Device* small = DanteShotsModel::smallDevice(index);
        if (c.small) {
            ASSERT_NE(small, nullptr) << c.what;
            EXPECT_EQ(small->name, c.small) << c.what;
        } else {
            EXPECT_EQ(small, nullptr) << c.what;
        }
    }
}

TEST(DanteShotsModel, SmallDeviceMayBeTheTopDevice) {
    PresetIndex index(patchrig::preset({"A", "B"}, {{"A", "B", 3}, {"B", "A", 2}}));
    // A: 2 in + 3 out; B: 3 in + 2 out. A is first with the greatest sum, and small.
    const auto shots = DanteShotsModel::shots(index);
    ASSERT_GE(shots.size(), 6u);
    // Shots 1 to 5 are the device ones, three of them for the small device, and here both roles
    // fall to A.
    for (size_t i = 1; i <= 5; ++i) EXPECT_EQ(shots[i].selection, SidebarItem::device("A")) << shots[i].name;
    // No snapshot, so no events shots: 14 * 2 + 4 = 32.
    EXPECT_EQ(files(shots), 32u);
}

}  // namespace
}  // namespace rigmere
