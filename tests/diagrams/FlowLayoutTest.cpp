#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <set>
#include <tuple>

#include "../fixtures/network/HandMatch.h"
#include "diagrams/layout/FlowLayout.h"
#include "network/NetworkMatch.h"
#include "preset/PresetIndex.h"

using namespace rigmere;

namespace {

const std::string US = "\x1F";

Device device(std::string name, std::vector<std::string> txLabels = {}) {
    Device d;
    d.name = std::move(name);
    int64_t id = 1;
    for (auto& label : txLabels) d.txChannels.emplace_back(id++, "audio", std::move(label));
    return d;
}

// Receive channel `id`, named `name`, subscribed to `label`@`tx` (both empty: unsubscribed).
void rx(Device& d, int64_t id, std::string name, std::string tx = {}, std::string label = {}) {
    d.rxChannels.emplace_back(id, "audio", std::move(name), std::move(tx), std::move(label));
}

std::unique_ptr<PresetIndex> indexOf(std::vector<Device> devices) {
    Preset p;
    p.devices = std::move(devices);
    return std::make_unique<PresetIndex>(std::move(p));
}

std::vector<std::string> ids(const std::vector<FlowLink>& links) {
    std::vector<std::string> out;
    for (const auto& l : links) out.push_back(l.id);
    return out;
}

std::vector<FlowSlot> slotsOf(std::initializer_list<const char*> spec) {
    // "h0" header of group 0, "r3" row 3, "-" spacer.
    std::vector<FlowSlot> out;
    for (std::string s : spec) {
        if (s == "-") out.push_back(FlowSlot::spacer());
        else if (s[0] == 'h') out.push_back(FlowSlot::header(std::stoul(s.substr(1))));
        else out.push_back(FlowSlot::row(std::stoul(s.substr(1))));
    }
    return out;
}

// "Desk", fed by runs of channels from transmitters, in order.
std::unique_ptr<PresetIndex> receiverWithRuns(std::vector<std::pair<std::string, int>> runs) {
    std::vector<Device> devices;
    Device r = device("Desk");
    int64_t id = 1;
    std::set<std::string> txs;
    for (auto& [tx, n] : runs) {
        for (int k = 0; k < n; ++k) rx(r, id++, "in", tx, "L1");
        txs.insert(tx);
    }
    devices.push_back(r);
    for (const auto& tx : txs) devices.push_back(device(tx, {"L1"}));
    return indexOf(devices);
}

}  // namespace

TEST(FlowLayout, SourceRowsCarryStatusFarChannelAndTooltip) {
    Device desk = device("Desk");
    rx(desk, 1, "Kick", "Stage 1", "Kick");
    rx(desk, 2, "", "Ghost", "Vox");
    rx(desk, 3, "Snare", "Stage 1", "Nope");
    rx(desk, 4, "Spare");
    Device stage = device("Stage 1", {"Snare", "Tom", "Kick"});
    auto index = indexOf({desk, stage});
    const Device& d = *index->device("Desk");

    FlowLayout plain(d, *index, false);
    ASSERT_EQ(plain.sourceLinks().size(), 3u);
    const FlowLink& kick = plain.sourceLinks()[0];
    EXPECT_EQ(kick.id, "s" + US + "1");
    EXPECT_EQ(kick.side, FlowSide::source);
    EXPECT_EQ(kick.otherDevice, "Stage 1");
    EXPECT_TRUE(kick.otherInFile);
    EXPECT_EQ(kick.otherChannel, "Kick");
    EXPECT_EQ(kick.otherChannelId, 3);
    EXPECT_EQ(kick.myChannelId, 1);
    EXPECT_EQ(kick.myChannel, "Kick");
    EXPECT_EQ(kick.status, SubscriptionStatus::ok);
    EXPECT_EQ(kick.tooltip, "Kick@Stage 1 \u2192 Kick@Desk");
    EXPECT_FALSE(kick.unused);
    EXPECT_EQ(kick.path, "");

    const FlowLink& ghost = plain.sourceLinks()[1];
    EXPECT_FALSE(ghost.otherInFile);
    EXPECT_EQ(ghost.otherChannelId, std::nullopt);
    EXPECT_EQ(ghost.status, SubscriptionStatus::deviceMissing);
    EXPECT_EQ(ghost.tooltip, "Vox@Ghost \u2192 2@Desk \u2014 transmitter absent when this preset was saved; the "
                             "subscription connects when it appears");

    const FlowLink& nope = plain.sourceLinks()[2];
    EXPECT_TRUE(nope.otherInFile);
    EXPECT_EQ(nope.otherChannelId, std::nullopt);
    EXPECT_EQ(nope.status, SubscriptionStatus::channelMissing);
    EXPECT_EQ(nope.tooltip, "Nope@Stage 1 \u2192 Snare@Desk \u2014 no such transmit channel");

    FlowLayout all(d, *index, true);
    ASSERT_EQ(all.sourceLinks().size(), 4u);
    const FlowLink& spare = all.sourceLinks()[3];
    EXPECT_EQ(spare.id, "s" + US + "4");
    EXPECT_TRUE(spare.unused);
    EXPECT_TRUE(spare.otherInFile);
    EXPECT_EQ(spare.otherDevice, "");
    EXPECT_EQ(spare.otherChannelId, std::nullopt);
    EXPECT_EQ(spare.myChannel, "Spare");
    EXPECT_EQ(spare.tooltip, "Spare@Desk \u2014 not subscribed in this save");
}

TEST(FlowLayout, DestinationRowsInReceiverOrderWithLanes) {
    Device desk = device("Desk", {"Mix L", "Mix R", ""});
    Device stage10 = device("Stage 10");
    rx(stage10, 1, "A", "Desk", "Mix L");
    Device stage2 = device("Stage 2");
    rx(stage2, 5, "B", "Desk", "Mix L");
    rx(stage2, 2, "C", "Desk", "Mix L");
    Device stage3 = device("stage 3");
    rx(stage3, 1, "", "Desk", "Mix L");
    auto index = indexOf({desk, stage10, stage2, stage3});
    const Device& d = *index->device("Desk");

    FlowLayout plain(d, *index, false);
    EXPECT_EQ(ids(plain.destLinks()), (std::vector<std::string>{"d" + US + "Stage 2" + US + "2",
                                                                "d" + US + "Stage 2" + US + "5",
                                                                "d" + US + "stage 3" + US + "1",
                                                                "d" + US + "Stage 10" + US + "1"}));
    const FlowLink& first = plain.destLinks()[0];
    EXPECT_EQ(first.side, FlowSide::destination);
    EXPECT_EQ(first.otherDevice, "Stage 2");
    EXPECT_EQ(first.otherChannel, "C");
    EXPECT_EQ(first.otherChannelId, 2);
    EXPECT_EQ(first.myChannelId, 1);
    EXPECT_EQ(first.myChannel, "Mix L");
    EXPECT_EQ(first.tooltip, "Mix L@Desk \u2192 C@Stage 2");
    EXPECT_EQ(plain.destLinks()[2].tooltip, "Mix L@Desk \u2192 1@stage 3");
    ASSERT_EQ(plain.lanes().size(), 1u);
    EXPECT_EQ(plain.lanes()[0], (FlowLayout::Lane{1, "Mix L", {0, 1, 2, 3}}));
    // One group per receiver run: Stage 2 has a caption, the others stand inline.
    EXPECT_EQ(plain.destSlots(), slotsOf({"h0", "r0", "r1", "-", "r2", "-", "r3"}));
    EXPECT_EQ(plain.destInline(), (std::set<size_t>{2, 3}));

    FlowLayout all(d, *index, true);
    ASSERT_EQ(all.lanes().size(), 3u);
    EXPECT_EQ(all.lanes()[1], (FlowLayout::Lane{2, "Mix R", {4}}));
    EXPECT_EQ(all.lanes()[2], (FlowLayout::Lane{3, "", {5}}));
    const FlowLink& idle = all.destLinks()[4];
    EXPECT_EQ(idle.id, "d" + US + "unused" + US + "2");
    EXPECT_TRUE(idle.unused);
    EXPECT_EQ(idle.tooltip, "Mix R@Desk \u2014 feeds nothing in this save");
    EXPECT_EQ(all.destLinks()[5].tooltip, "3@Desk \u2014 feeds nothing in this save");
    // Two idle rows side by side form one nameless group: no caption, no spacer.
    EXPECT_EQ(all.destSlots(), slotsOf({"h0", "r0", "r1", "-", "r2", "-", "r3", "r4", "r5"}));
}

TEST(FlowLayout, GroupsSpacersAndInlineRows) {
    auto index = receiverWithRuns({{"A", 2}, {"B", 1}, {"A", 1}});
    FlowLayout layout(*index->device("Desk"), *index, false);
    ASSERT_EQ(layout.sourceGroups().size(), 3u);
    EXPECT_EQ(layout.sourceGroups()[0], (FlowGroup{"A", true, "", {0, 2}}));
    EXPECT_EQ(layout.sourceGroups()[1].rows, (FlowRange{2, 3}));
    EXPECT_EQ(layout.sourceGroups()[2].device, "A");
    EXPECT_EQ(layout.sourceSlots(), slotsOf({"h0", "r0", "r1", "-", "r2", "-", "r3"}));
    EXPECT_EQ(layout.sourceInline(), (std::set<size_t>{2, 3}));

    // An unused row between two named groups is a group of its own, with no
    // caption and no spacer around it.
    Device desk = device("Desk");
    rx(desk, 1, "a", "A", "L1");
    rx(desk, 2, "b");
    rx(desk, 3, "c", "B", "L1");
    Device a = device("A", {"L1"});
    a.manufacturerName = "Maker";
    a.modelName = "Box 8";
    auto second = indexOf({desk, a, device("B", {"L1"})});
    FlowLayout mixed(*second->device("Desk"), *second, true);
    EXPECT_EQ(mixed.sourceSlots(), slotsOf({"r0", "r1", "r2"}));
    EXPECT_EQ(mixed.sourceInline(), (std::set<size_t>{0, 1, 2}));
    EXPECT_EQ(mixed.sourceGroups()[0].makerModel, "Maker Box 8");
    EXPECT_EQ(mixed.sourceGroups()[1], (FlowGroup{"", true, "", {1, 2}}));
}

TEST(FlowLayout, EmptyUnlessUnusedChannelsAreAsked) {
    Device desk = device("Desk", {"Out 1", "Out 2"});
    rx(desk, 1, "In 1");
    auto index = indexOf({desk});
    FlowLayout plain(*index->device("Desk"), *index, false);
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_TRUE(plain.lanes().empty());
    const auto chunks = plain.chunks(FlowMetrics::screen, 500, 500);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_TRUE(chunks[0].source.empty());
    EXPECT_TRUE(chunks[0].dest.empty());
    EXPECT_DOUBLE_EQ(chunks[0].height, 34 + 9 + 20);

    FlowLayout all(*index->device("Desk"), *index, true);
    EXPECT_FALSE(all.isEmpty());
    EXPECT_EQ(all.sourceLinks().size(), 1u);
    EXPECT_EQ(all.destLinks().size(), 2u);
    EXPECT_TRUE(all.sourceLinks()[0].unused && all.destLinks()[0].unused && all.destLinks()[1].unused);

    auto none = indexOf({device("Bare")});
    EXPECT_TRUE(FlowLayout(*none->device("Bare"), *none, true).isEmpty());
}

TEST(FlowLayout, NetworkPathTagAndTooltipLine) {
    Device desk = device("Desk", {"Out"});
    rx(desk, 1, "In", "Stage", "L1");
    rx(desk, 2, "In 2", "Local", "L1");
    Device stage = device("Stage", {"L1"});
    Device local = device("Local", {"L1"});
    Device amp = device("Amp");
    rx(amp, 1, "A", "Desk", "Out");
    auto index = indexOf({desk, stage, local, amp});
    NetworkMatch match;
    auto on = [&](const std::string& name, const std::string& sw) {
        NetworkInfo info;
        PortInfo port;
        port.switchName = sw;
        info.ports.push_back(port);
        handmatch::put(match, index->preset(), name, info);
    };
    on("Desk", "Core 1");
    on("Stage", "Edge B");
    on("Local", "Core 1");
    on("Amp", "Amp-Rack");
    index->setNetwork(match);
    FlowLayout layout(*index->device("Desk"), *index, false);
    EXPECT_EQ(layout.sourceLinks()[0].path, "Edge \u203A Core");
    EXPECT_EQ(layout.sourceLinks()[0].tooltip, "L1@Stage \u2192 In@Desk\nacross the network: Edge B \u2192 Core 1");
    EXPECT_EQ(layout.sourceLinks()[1].path, "");  // same switch
    EXPECT_EQ(layout.sourceLinks()[1].tooltip, "L1@Local \u2192 In 2@Desk");
    EXPECT_EQ(layout.destLinks()[0].path, "Core \u203A Amp-Rack");
    EXPECT_EQ(layout.destLinks()[0].tooltip, "Out@Desk \u2192 A@Amp\nacross the network: Core 1 \u2192 Amp-Rack");
}

TEST(FlowLayout, ShortPathKeepsFirstWords) {
    const std::pair<std::string, std::string> cases[] = {
        {"Core 1 \u2192 Edge B", "Core \u203A Edge"},
        {"SW-1 \u2192 SW-2", "SW-1 \u203A SW-2"},
        {"  lead  word \u2192 x", "lead \u203A x"},
        {"A \u2192  ", "A \u203A  "},  // a piece of spaces stays whole
        {" \u2192 B", " \u203A B"},
        {"solo", "solo"},
        {"", ""},
        // Each switch's word is a name of the file, shown as the label step shows it.
        {"Core1 \u2192 Edge\u202EB x", "Core\uFFFD1 \u203A \u2068Edge\u202EB\u2069"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(FlowLayout::shortPath(in), out) << in;
}

TEST(FlowLayout, SheetOfNRowsIs1006By61Plus20N) {
    for (int n : {1, 3, 40}) {
        Device desk = device("Desk");
        for (int i = 1; i <= n; ++i) rx(desk, i, "in");
        auto index = indexOf({desk});
        FlowLayout layout(*index->device("Desk"), *index, true);
        const FlowMetrics& m = FlowMetrics::screen;
        const FlowChunk chunk = layout.singleChunk(m);
        EXPECT_EQ(chunk.source, (FlowRange{0, size_t(n)}));
        EXPECT_DOUBLE_EQ(2 * m.pad + m.totalWidth(), 1006);
        EXPECT_DOUBLE_EQ(2 * m.pad + chunk.height, 61 + 20 * n) << n;
    }
    EXPECT_DOUBLE_EQ(FlowMetrics::print.totalWidth(), 528);
}

TEST(FlowLayout, HeightsOfSlotStretches) {
    const FlowMetrics& m = FlowMetrics::print;  // row 12, header 15, spacer 4
    const auto slots = slotsOf({"-", "h0", "r0", "-", "r1"});
    EXPECT_DOUBLE_EQ(FlowLayout::height(slots, m), 15 + 12 + 4 + 12);
    EXPECT_DOUBLE_EQ(FlowLayout::height(std::span(slots).subspan(2), m), 12 + 4 + 12);
    EXPECT_DOUBLE_EQ(FlowLayout::height(std::span(slots).subspan(0, 1), m), 0);
    EXPECT_DOUBLE_EQ(FlowLayout::height({}, m), 0);
}

TEST(FlowLayout, ChunksCutPagesAndKeepCaptionsWithTheirRows) {
    const FlowMetrics& m = FlowMetrics::print;  // band = centerHeaderH 19 + pad 5 = 24
    // Ten rows under one caption: 51 points on the first page, 60 after.
    auto ten = receiverWithRuns({{"A", 10}});
    FlowLayout a(*ten->device("Desk"), *ten, false);
    auto chunks = a.chunks(m, 24 + 51, 24 + 60);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0], (FlowChunk{0, {0, 4}, {}, 24 + 51}));
    EXPECT_EQ(chunks[1], (FlowChunk{1, {4, 9}, {}, 24 + 60}));
    EXPECT_EQ(chunks[2], (FlowChunk{2, {9, 11}, {}, 24 + 24}));
    // Less room than a caption and two rows still takes a caption and two rows.
    EXPECT_EQ(a.chunks(m, 0, 0)[0].source, (FlowRange{0, 3}));
    EXPECT_EQ(a.chunks(m, 0, 0).size(), 4u);  // 3 + 3 + 3 + 2 slots
    // The whole diagram as one piece.
    EXPECT_EQ(a.singleChunk(m), (FlowChunk{0, {0, 11}, {}, 24 + 15 + 120}));

    // h0 r0 r1 r2 - h1 r3 r4 r5: a page that would end on the second caption
    // ends before the spacer, and the next page starts at the spacer, which
    // takes no height there.
    auto two = receiverWithRuns({{"B", 3}, {"A", 3}});
    FlowLayout b(*two->device("Desk"), *two, false);
    ASSERT_EQ(b.sourceSlots(), slotsOf({"h0", "r0", "r1", "r2", "-", "h1", "r3", "r4", "r5"}));
    chunks = b.chunks(m, 24 + 75, 24 + 75);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].source, (FlowRange{0, 4}));
    EXPECT_EQ(chunks[1].source, (FlowRange{4, 9}));
    EXPECT_DOUBLE_EQ(chunks[1].height, 24 + 15 + 36);
}

TEST(FlowLayout, ChunksAdvanceBothSidesTogether) {
    // Two source rows, twelve destination rows.
    Device desk = device("Desk", {"Out"});
    rx(desk, 1, "a", "S", "L1");
    rx(desk, 2, "b", "T", "L1");
    std::vector<Device> devices{desk, device("S", {"L1"}), device("T", {"L1"})};
    for (int i = 0; i < 12; ++i) {
        Device r = device("R" + std::to_string(i));
        rx(r, 1, "in", "Desk", "Out");
        devices.push_back(r);
    }
    auto index = indexOf(devices);
    FlowLayout layout(*index->device("Desk"), *index, false);
    const FlowMetrics& m = FlowMetrics::print;
    ASSERT_EQ(layout.destSlots().size(), 23u);  // twelve inline rows with spacers between
    const auto chunks = layout.chunks(m, 24 + 60, 24 + 60);
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].source, (FlowRange{0, 3}));
    for (size_t k = 1; k < chunks.size(); ++k) {
        EXPECT_TRUE(chunks[k].source.empty());
        EXPECT_EQ(chunks[k].index, k);
        EXPECT_EQ(chunks[k].dest.begin, chunks[k - 1].dest.end);
        EXPECT_GE(chunks[k].height, 24 + 12);
        EXPECT_LE(chunks[k].height, 24 + 60);
    }
    EXPECT_EQ(chunks.back().dest.end, 23u);
    // No page of this side ends on a spacer.
    for (const auto& c : chunks) {
        if (c.dest.end < 23) {
            EXPECT_NE(layout.destSlots()[c.dest.end - 1].kind, FlowSlot::Kind::spacer);
        }
    }
    const FlowChunk whole = layout.singleChunk(m);
    EXPECT_EQ(whole.source, (FlowRange{0, 3}));
    EXPECT_EQ(whole.dest, (FlowRange{0, 23}));
}

// Random rigs, odd names and ids included: the layout keeps the invariants the
// renderer relies on, and the chunks cover both columns in order.
TEST(FlowLayout, InvariantsHoldOnRandomRigs) {
    std::mt19937 rng(7);
    const std::vector<std::string> names{"Desk", "", "A", "a", "B 2", "B 10", "Ghost", "desk"};
    for (int round = 0; round < 200; ++round) {
        std::vector<Device> devices;
        for (const char* name : {"Desk", "A", "a", "B 2", "B 10", "desk"}) {
            const std::string n = name;
            if (rng() % 3 == 0 && n != "Desk") continue;
            Device d = device(n, {"L1", "L2", "", "L1"});
            const int rxCount = int(rng() % 12);
            for (int i = 0; i < rxCount; ++i) {
                const std::string& tx = names[rng() % names.size()];
                const std::string label = rng() % 4 == 0 ? "" : "L" + std::to_string(rng() % 3);
                rx(d, int64_t(rng() % 5) - 1, "in", rng() % 5 == 0 ? "" : tx, rng() % 5 == 0 ? "" : label);
            }
            devices.push_back(d);
        }
        auto index = indexOf(devices);
        for (bool unused : {false, true}) {
            FlowLayout layout(*index->device("Desk"), *index, unused);
            for (auto [links, groups, slots] :
                 {std::tuple{&layout.sourceLinks(), &layout.sourceGroups(), &layout.sourceSlots()},
                  std::tuple{&layout.destLinks(), &layout.destGroups(), &layout.destSlots()}}) {
                size_t next = 0;
                for (const FlowGroup& g : *groups) {
                    ASSERT_EQ(g.rows.begin, next);
                    ASSERT_FALSE(g.rows.empty());
                    next = g.rows.end;
                }
                ASSERT_EQ(next, links->size());
                size_t rows = 0;
                for (const FlowSlot& s : *slots) {
                    if (s.kind == FlowSlot::Kind::row) {
                        ASSERT_EQ(s.index, rows++);
                    }
                    if (s.kind == FlowSlot::Kind::header) {
                        ASSERT_LT(s.index, groups->size());
                    }
                }
                ASSERT_EQ(rows, links->size());
            }
            for (const auto& lane : layout.lanes())
                for (size_t r : lane.rows) ASSERT_LT(r, layout.destLinks().size());
            const FlowMetrics& m = FlowMetrics::print;
            const double page = 24 + double(rng() % 80);
            const auto chunks = layout.chunks(m, page / 2, page);
            size_t s = 0, d = 0;
            for (const FlowChunk& c : chunks) {
                if (!c.source.empty()) {
                    ASSERT_EQ(c.source.begin, s);
                    s = c.source.end;
                }
                if (!c.dest.empty()) {
                    ASSERT_EQ(c.dest.begin, d);
                    d = c.dest.end;
                }
                ASSERT_GE(c.height, 24 + m.rowH);
            }
            ASSERT_EQ(s, layout.sourceSlots().size());
            ASSERT_EQ(d, layout.destSlots().size());
        }
    }
}
