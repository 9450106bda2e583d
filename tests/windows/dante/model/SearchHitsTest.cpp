#include "windows/dante/model/SearchHits.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"

namespace rigmere {
namespace {

TEST(SearchHits, EmptyOrBlankQueryFindsNothing) {
    PresetIndex index(patchrig::preset({"A"}, {}));
    EXPECT_TRUE(SearchHits::find(index, Query("")).empty());
    EXPECT_TRUE(SearchHits::find(index, Query("   ")).empty());
    EXPECT_EQ(SearchHits::noMatch(Query("xyz")), "Nothing in this save matches \u201cxyz\u201d.");
}

TEST(SearchHits, ListsFollowDeviceAndChannelOrder) {
    Preset preset = patchrig::preset({"B", "A"}, {{"A", "B", 2}});
    preset.devices[1].interfaces.push_back({0, "static", "10.0.0.42"});
    PresetIndex index(std::move(preset));

    // Labels only: "Out 1" on both devices, in device order.
    const auto out1 = SearchHits::find(index, Query("out 1"));
    ASSERT_EQ(out1.txHits.size(), 2u);
    EXPECT_EQ(out1.txHits[0].device, "A");
    EXPECT_EQ(out1.txHits[1].device, "B");
    EXPECT_EQ(out1.txHits[0].id(), PresetIndex::key("A", "1"));
    // B's receive channel 1 listens to "Out 1".
    ASSERT_EQ(out1.rxHits.size(), 1u);
    EXPECT_EQ(out1.rxHits[0].id(), PresetIndex::key("B", "rx1"));
    EXPECT_TRUE(out1.devices.empty());

    // The last digits of an address find the device alone.
    const auto address = SearchHits::find(index, Query(".42"));
    ASSERT_EQ(address.devices.size(), 1u);
    EXPECT_EQ(address.devices[0].device->name, "A");
    EXPECT_TRUE(address.txHits.empty());

    EXPECT_TRUE(SearchHits::find(index, Query("Ghost")).empty());
}

// A name holding a right-to-left override is isolated in the texts composed
// with it, so the words after it keep their order.
TEST(SearchHits, NamesCannotReorderTheRowTextsAroundThem) {
    const std::string foh = "FOH \u202E1 exe.png";
    PresetIndex index(patchrig::preset({foh, "B"}, {{foh, "B", 1}}));
    const auto hits = SearchHits::find(index, Query("Out 1"));
    const std::string isolated = "\u2068" + foh + "\u2069";
    bool sawTx = false, sawRx = false;
    for (const auto& hit : hits.txHits)
        if (hit.device == foh) {
            sawTx = true;
            EXPECT_EQ(SearchHits::txPlace(hit), "@ " + isolated + " · tx 1");
        }
    for (const auto& hit : hits.rxHits)
        if (hit.device == "B" && hit.rx->id == 1) {
            sawRx = true;
            EXPECT_EQ(SearchHits::rxSource(hit), "← Out 1 @ " + isolated);
        }
    EXPECT_TRUE(sawTx);
    EXPECT_TRUE(sawRx);
}

TEST(SearchHits, RowTexts) {
    Preset preset = patchrig::preset({"A", "B", "C"}, {{"A", "B", 1}, {"Ghost", "C", 1}});
    // A second feed of A's Out 1, into an unnamed channel 7 of C.
    auto& c = preset.devices[2];
    for (int64_t id = 2; id <= 6; ++id) c.rxChannels.emplace_back(id, "audio", "Spare");
    c.rxChannels.emplace_back(7, "audio", "", "A", "Out 1");
    preset.devices[0].rxChannels.emplace_back(1, "audio", "Talk");
    PresetIndex index(std::move(preset));

    const auto hits = SearchHits::find(index, Query("Out 1"));
    ASSERT_EQ(hits.txHits.size(), 3u);  // A, B and C each carry "Out 1"
    const auto& a = hits.txHits[0];
    EXPECT_EQ(SearchHits::txPlace(a), "@ A · tx 1");
    EXPECT_EQ(SearchHits::destinations(a), "→ B In 1 · C 7");
    EXPECT_EQ(SearchHits::destinationCount(a), "2 destinations");
    EXPECT_TRUE(hits.txHits[1].feeds->empty());
    EXPECT_EQ(SearchHits::focus(a), (Navigator::Focus{"A", DeviceMode::transmit, 1}));

    std::vector<std::string> rx;
    for (const auto& hit : hits.rxHits) rx.push_back(SearchHits::rxTitle(hit) + " " + SearchHits::rxPlace(hit));
    EXPECT_EQ(rx, (std::vector<std::string>{"In 1 @ B · rx 1", "In 1 @ C · rx 1", "— @ C · rx 7"}));
    EXPECT_EQ(SearchHits::rxSource(hits.rxHits[0]), "← Out 1 @ A");
    EXPECT_EQ(SearchHits::rxProblem(hits.rxHits[0]), "");
    EXPECT_EQ(SearchHits::rxProblem(hits.rxHits[1]), "Transmitter absent when saved");
    EXPECT_EQ(SearchHits::focus(hits.rxHits[2]), (Navigator::Focus{"C", DeviceMode::receive, std::nullopt}));

    const auto talk = SearchHits::find(index, Query("talk"));
    ASSERT_EQ(talk.rxHits.size(), 1u);
    EXPECT_FALSE(talk.rxHits[0].rx->isSubscribed());
    EXPECT_EQ(SearchHits::deviceDetail(index, *index.device("A")), "Halden IO-8 · 0 in · 2 out");
    EXPECT_EQ(SearchHits::sectionTitle("Devices", 3), "Devices · 3");
}

TEST(SearchHits, OneDestination) {
    PresetIndex index(patchrig::preset({"A", "B"}, {{"A", "B", 1}}));
    const auto hits = SearchHits::find(index, Query("Out 1"));
    ASSERT_FALSE(hits.txHits.empty());
    EXPECT_EQ(SearchHits::destinationCount(hits.txHits[0]), "1 destination");
}

}  // namespace
}  // namespace rigmere
