#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <random>

#include <nlohmann/json.hpp>

#include "diagrams/layout/MapLayout.h"
#include "network/NetworkMatch.h"
#include "../fixtures/preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "util/CanonicalJson.h"
#include "util/WorkProgress.h"

using namespace rigmere;

namespace {

struct Link {
    std::string tx;
    std::string rx;
    int count = 1;
};

// A preset of these devices (any order) whose receivers subscribe `count`
// channels of each link's transmitter.
Preset rig(const std::vector<std::string>& names, const std::vector<Link>& links) {
    Preset p;
    std::map<std::string, Device> byName;
    for (const std::string& n : names) {
        Device d;
        d.name = n;
        for (int i = 1; i <= 8; ++i) d.txChannels.emplace_back(i, "audio", "L" + std::to_string(i));
        byName.emplace(n, std::move(d));
    }
    for (const Link& l : links) {
        Device& rx = byName.at(l.rx);
        for (int i = 1; i <= l.count; ++i) {
            int64_t id = static_cast<int64_t>(rx.rxChannels.size()) + 1;
            rx.rxChannels.emplace_back(id, "audio", "", l.tx, "L" + std::to_string(i));
        }
    }
    for (const std::string& n : names) p.devices.push_back(byName.at(n));
    return p;
}

const MapEdge& edge(const MapLayout& map, const std::string& tx, const std::string& rx) {
    for (const MapEdge& e : map.edges())
        if (e.src == tx && e.dst == rx) return e;
    throw std::runtime_error("no wire " + tx + " → " + rx);
}

using Extents = std::vector<std::pair<double, double>>;

// The nesting as first described: the whole crossing count recomputed for
// every trial order. Slow, but plainly right; the fast one must agree.
std::vector<int> slowNest(const Extents& ex, int passes = 0) {
    int n = static_cast<int>(ex.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (n < 2) return order;
    auto len = [&](int i) { return std::fabs(ex[i].second - ex[i].first); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return len(a) > len(b); });
    auto count = [&](const std::vector<int>& o) {
        int c = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                auto p = ex[o[i]], r = ex[o[j]];
                if (std::min(p.first, p.second) + 0.5 < r.first && r.first < std::max(p.first, p.second) - 0.5) ++c;
                if (std::min(r.first, r.second) + 0.5 < p.second && p.second < std::max(r.first, r.second) - 0.5) ++c;
            }
        return c;
    };
    int best = count(order);
    if (best == 0) return order;
    int limit = passes > 0 ? passes : n < 61 ? 6 : 2;
    for (int pass = 0; pass < limit; ++pass) {
        bool accepted = false;
        for (int k = 0; k < n; ++k) {
            std::vector<int> rest = order;
            int x = rest[k];
            rest.erase(rest.begin() + k);
            for (int t = 0; t < n; ++t) {
                if (t == k) continue;
                std::vector<int> trial = rest;
                trial.insert(trial.begin() + t, x);
                int c = count(trial);
                if (c < best) {
                    order = trial;
                    best = c;
                    accepted = true;
                    break;
                }
            }
        }
        if (best == 0 || !accepted) break;
    }
    return order;
}

bool orthogonal(const std::vector<MapPoint>& path) {
    for (size_t i = 1; i < path.size(); ++i)
        if (std::fabs(path[i].x - path[i - 1].x) > 0.01 && std::fabs(path[i].y - path[i - 1].y) > 0.01) return false;
    return true;
}

}  // namespace

TEST(MapMetrics, PresetsAndPitch) {
    EXPECT_DOUBLE_EQ(MapMetrics::screen.pitch(), 9.6);
    EXPECT_DOUBLE_EQ(MapMetrics::print.pitch(), 6.24);
    EXPECT_TRUE(MapMetrics::screen.shelves);
    EXPECT_FALSE(MapMetrics::print.shelves);
}

TEST(MapLayout, EmptyPresetOnScreenAndInPrint) {
    PresetIndex index{Preset{}};
    MapLayout screen(index, MapMetrics::screen);
    EXPECT_TRUE(screen.nodes().empty() && screen.edges().empty() && screen.groups().empty());
    EXPECT_EQ(screen.size(), (MapSize{286, 56}));
    EXPECT_EQ(screen.unpatchedTop(), 28);
    EXPECT_EQ(screen.noteTop(), 0);
    MapLayout print(index, MapMetrics::print);
    EXPECT_EQ(print.size(), (MapSize{154, 16}));
    EXPECT_EQ(print.unpatchedTop(), 8);
}

TEST(MapLayout, UnpatchedDevicesShareOneRow) {
    PresetIndex index{rig({"C", "A", "B"}, {})};
    MapLayout map(index, MapMetrics::screen);
    EXPECT_EQ(map.size(), (MapSize{746, 208}));
    EXPECT_EQ(map.unpatchedTop(), 88);
    ASSERT_EQ(map.unpatched(), (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(map.nodes()[i].frame, (MapRect{28.0 + 230 * i, 124, 200, 56})) << i;
    EXPECT_EQ(map.nodes()[0].name, "A");
    EXPECT_EQ(map.headerExtra(), 0);
}

// Each kind of network line, from a real match of a system to the preset:
// a port (upper case, "behind" when so), a record seen only past an uplink,
// a device the system does not place, and absent transmitters the system
// knows (its placement) or does not (no line).
TEST(MapLayout, NetworkLinesFromTheMatch) {
    Preset preset = rig({"Desk", "Amp", "Far", "Lost"},
                        {{"Desk", "Amp"}, {"Desk", "Far"}, {"Desk", "Lost"}, {"Ghost", "Amp"}, {"Nobody", "Amp"}});
    auto source = std::make_shared<NetworkSource>();
    source->systemName = "Rig";
    auto record = [](std::vector<PortInfo> ports, std::string ip = "", std::string note = "") {
        NetworkInfo info;
        info.ports = std::move(ports);
        info.ip = std::move(ip);
        info.locatedNote = std::move(note);
        return info;
    };
    source->byDanteName["desk"] = record({PortInfo{"Core-1", "", 5, 1000, "", false, false, ""}});
    source->byDanteName["amp"] = record({PortInfo{"stage-b", "", 12, 100, "", true, false, ""}});
    source->byDanteName["far"] = record({}, "10.0.0.9", "seen past the uplink of Core-1");
    source->byDanteName["ghost"] = record({}, "10.0.0.7");
    PresetIndex index{preset};
    index.setNetwork(NetworkSource::match(source, preset));
    ASSERT_EQ(index.stats().missingDevices, (std::vector<std::string>{"Ghost", "Nobody"}));

    MapLayout map(index, MapMetrics::screen);
    EXPECT_EQ(map.headerExtra(), 15);
    EXPECT_EQ(map.node("Desk")->network, "CORE-1 · PORT 5 · 1G");
    EXPECT_EQ(map.node("Amp")->network, "STAGE-B · BEHIND PORT 12 · 100M");
    EXPECT_EQ(map.node("Far")->network, "BEYOND AN UPLINK");
    EXPECT_EQ(map.node("Lost")->network, "NOT PLACED");
    EXPECT_EQ(map.node("Ghost")->network, "ON THE NETWORK AT 10.0.0.7");
    EXPECT_EQ(map.node("Nobody")->network, "");
    // The taller header reaches every box, patched or not.
    EXPECT_EQ(map.node("Lost")->frame.height, 36 + 15 + 15 + 2 * 8);

    PresetIndex bare{preset};
    MapLayout plain(bare, MapMetrics::print);
    EXPECT_EQ(plain.headerExtra(), 0);
    for (const MapNode& n : plain.nodes()) EXPECT_EQ(n.network, "") << n.name;
}

TEST(MapLayout, SelfSubscriptionsAndPairsMakeWires) {
    PresetIndex index{rig({"Amp", "Desk", "Loop"}, {{"Loop", "Loop", 2}, {"Desk", "Amp", 3}, {"Amp", "Desk", 1}})};
    MapLayout map(index, MapMetrics::screen);
    EXPECT_EQ(map.selfPatched().at("Loop"), 2);
    EXPECT_EQ(map.unpatched(), (std::vector<int>{2}));
    ASSERT_EQ(map.edgeCount(), 2);
    EXPECT_EQ(edge(map, "Desk", "Amp").count(), 3);
    EXPECT_FALSE(edge(map, "Desk", "Amp").isBack);  // more subscriptions run forward
    EXPECT_TRUE(edge(map, "Amp", "Desk").isBack);
    EXPECT_EQ(map.groups().size(), 1u);
    EXPECT_EQ(map.groups()[0].title, "GROUP 1 · 2 DEVICES");
    EXPECT_EQ(map.wired("Loop"), (std::vector<std::string>{"Loop"}));
    EXPECT_TRUE(map.wired("Nobody").empty());
    EXPECT_EQ(map.noteTop(), 0);
}

TEST(MapLayout, BackWireTieBreaks) {
    // Equal subscriptions: the source with the larger in + out runs forward.
    {
        PresetIndex index{rig({"A", "B", "C"}, {{"A", "B"}, {"B", "A"}, {"C", "B"}})};
        MapLayout map(index, MapMetrics::screen);
        EXPECT_TRUE(edge(map, "A", "B").isBack);  // B: 2 in + 1 out beats A: 1 + 1
    }
    // All equal: the smaller id in plain order; upper case sorts first.
    {
        PresetIndex index{rig({"a", "B"}, {{"a", "B"}, {"B", "a"}})};
        MapLayout map(index, MapMetrics::screen);
        EXPECT_FALSE(edge(map, "B", "a").isBack);
        EXPECT_TRUE(edge(map, "a", "B").isBack);
    }
}

TEST(MapLayout, ChainWithSkipGetsLayersAndCorridor) {
    PresetIndex index{rig({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}, {"A", "C"}})};
    MapLayout map(index, MapMetrics::screen);
    EXPECT_EQ(map.node("A")->layer, 0);
    EXPECT_EQ(map.node("B")->layer, 1);
    EXPECT_EQ(map.node("C")->layer, 2);
    ASSERT_EQ(map.layers().size(), 3u);
    EXPECT_EQ(edge(map, "A", "C").lane, 0);
    for (const MapEdge& e : map.edges()) EXPECT_TRUE(orthogonal(map.path(e))) << e.id;
    // A corridor wire's path runs above or below every box it passes.
    auto path = map.path(edge(map, "A", "C"));
    double b = map.node("B")->frame.minY(), bb = map.node("B")->frame.maxY();
    bool outside = std::any_of(path.begin(), path.end(), [&](MapPoint p) { return p.y < b || p.y > bb; });
    EXPECT_TRUE(outside);
    // A and C are centred exactly on the block's mid line (71 below the top
    // of the first channel; the deepest layers end at 142), and that tie goes
    // to the bottom corridor: the wire never rises above its ends. The top
    // band then moves every box down by 36.
    double oy = map.groups()[0].frame.y;
    EXPECT_EQ(map.node("A")->frame.y - oy + 0.5 * map.node("A")->frame.height, 71 + 36);  // below the top band
    for (MapPoint p : path) EXPECT_GE(p.y, edge(map, "A", "C").srcPort.y);
    double lowest = 0;
    for (MapPoint p : path) lowest = std::max(lowest, p.y);
    EXPECT_GT(lowest, bb);
}

TEST(MapLayout, SourceFedOnlyByBackWireIsPulledForward) {
    // S is fed only by a back wire and feeds D in layer 3; it ends just before D.
    PresetIndex index{rig({"A", "B", "C", "D", "S"},
                          {{"A", "B", 3}, {"B", "C", 3}, {"C", "D", 3}, {"S", "D", 2}, {"D", "S"}})};
    MapLayout map(index, MapMetrics::screen);
    EXPECT_TRUE(edge(map, "D", "S").isBack);
    EXPECT_EQ(map.node("D")->layer, 3);
    EXPECT_EQ(map.node("S")->layer, 2);
}

TEST(MapLayout, GroupOrderBySizeThenBusiestName) {
    PresetIndex index{rig({"Stage 10", "x1", "x2", "Stage 2", "y1", "y2", "Z", "z1", "z2", "z3"},
                          {{"Stage 10", "x1"}, {"Stage 10", "x2"}, {"Stage 2", "y1"}, {"Stage 2", "y2"},
                           {"Z", "z1"}, {"Z", "z2"}, {"Z", "z3"}})};
    MapLayout map(index, MapMetrics::screen);
    ASSERT_EQ(map.groups().size(), 3u);
    EXPECT_EQ(map.node("Z")->group, 0);
    EXPECT_EQ(map.node("Stage 2")->group, 1);
    EXPECT_EQ(map.node("Stage 10")->group, 2);
    EXPECT_EQ(map.groups()[0].title, "GROUP 1 · 4 DEVICES");
    EXPECT_GT(map.noteTop(), 0);
}

// When every member carries as many wires, the group's key is its first
// member in node order, whichever end of the wire that is.
TEST(MapLayout, GroupKeyTieTakesFirstMember) {
    PresetIndex index{rig({"Zed", "Gamma", "Beta", "Alpha"}, {{"Zed", "Alpha"}, {"Beta", "Gamma"}})};
    MapLayout map(index, MapMetrics::screen);
    ASSERT_EQ(map.groups().size(), 2u);
    EXPECT_EQ(map.node("Alpha")->group, 0);
    EXPECT_EQ(map.node("Zed")->group, 0);
    EXPECT_EQ(map.node("Beta")->group, 1);
}

TEST(MapLayout, FirstOrderIsNameOrder) {
    PresetIndex index{rig({"Src", "mic 2", "Mic 1", "amp"}, {{"Src", "mic 2"}, {"Src", "Mic 1"}, {"Src", "amp"}})};
    MapLayout map(index, MapMetrics::screen);
    ASSERT_EQ(map.layers().size(), 2u);
    std::vector<std::string> names;
    for (int n : map.layers()[1]) names.push_back(map.nodes()[n].name);
    EXPECT_EQ(names, (std::vector<std::string>{"amp", "Mic 1", "mic 2"}));
    // Ports at the source follow the height of their far ends.
    const MapNode& src = *map.node("Src");
    double oy = map.groups()[0].frame.y;  // ports are snapped in block coordinates
    double base = src.frame.y - oy + 36 + 8;
    EXPECT_EQ(edge(map, "Src", "amp").srcPort.y, oy + std::round((base + 7.5) / 6) * 6);
    EXPECT_EQ(edge(map, "Src", "Mic 1").srcPort.y, oy + std::round((base + 22.5) / 6) * 6);
    EXPECT_LT(edge(map, "Src", "amp").srcPort.y, edge(map, "Src", "mic 2").srcPort.y);
}

// X feeds A and B in the next layer and, over corridors, C and G above and
// D and H below. Its ports run from the top: top-corridor wires in rising
// lane (the longer X → G has lane 0), wires to the next layer by the height
// of their far box, then bottom-corridor wires in falling lane (X → H, the
// longer, has lane 0 and so comes last).
TEST(MapLayout, OutputPortsByCorridorLaneAndFarHeight) {
    PresetIndex index{rig({"X", "A", "B", "C", "D", "G", "H"}, {{"X", "A"},
                                                                  {"X", "B"},
                                                                  {"A", "C"},
                                                                  {"B", "D"},
                                                                  {"C", "G"},
                                                                  {"D", "H"},
                                                                  {"X", "C"},
                                                                  {"X", "D"},
                                                                  {"X", "G"},
                                                                  {"X", "H"}})};
    MapLayout map(index, MapMetrics::screen);
    ASSERT_EQ(map.layers().size(), 4u);
    double top = 1e9, bottom = -1e9;
    for (const MapNode& n : map.nodes()) {
        top = std::min(top, n.frame.minY());
        bottom = std::max(bottom, n.frame.maxY());
    }
    auto side = [&](const std::string& to) {
        auto path = map.path(edge(map, "X", to));
        bool above = std::any_of(path.begin(), path.end(), [&](MapPoint p) { return p.y < top; });
        bool below = std::any_of(path.begin(), path.end(), [&](MapPoint p) { return p.y > bottom; });
        return above ? "top" : below ? "bottom" : "none";
    };
    EXPECT_STREQ(side("C"), "top");
    EXPECT_STREQ(side("G"), "top");
    EXPECT_STREQ(side("D"), "bottom");
    EXPECT_STREQ(side("H"), "bottom");
    EXPECT_EQ(edge(map, "X", "G").lane, 0);
    EXPECT_EQ(edge(map, "X", "C").lane, 1);
    EXPECT_EQ(edge(map, "X", "H").lane, 0);
    EXPECT_EQ(edge(map, "X", "D").lane, 1);
    EXPECT_LT(map.node("A")->frame.y, map.node("B")->frame.y);
    std::vector<std::string> ports{"G", "C", "A", "B", "D", "H"};
    for (size_t i = 1; i < ports.size(); ++i)
        EXPECT_LT(edge(map, "X", ports[i - 1]).srcPort.y, edge(map, "X", ports[i]).srcPort.y) << ports[i];
}

// Later passes walk the sorted wire list, not member order: two far returns
// of equal reach take their lanes in sorted order, so the heavier F → D (its
// cycle carries two channels per wire) gets lane 0 although C → A comes
// first in member order.
TEST(MapLayout, WireOrderOfLaterPassesIsTheSortedList) {
    PresetIndex index{rig({"A", "B", "C", "D", "E", "F"}, {{"A", "B"},
                                                           {"B", "C"},
                                                           {"C", "A"},
                                                           {"A", "E"},
                                                           {"D", "E", 2},
                                                           {"E", "F", 2},
                                                           {"F", "D", 2}})};
    MapLayout map(index, MapMetrics::screen);
    const MapEdge& ca = edge(map, "C", "A");
    const MapEdge& fd = edge(map, "F", "D");
    ASSERT_TRUE(ca.isBack);
    ASSERT_TRUE(fd.isBack);
    ASSERT_EQ(map.node("A")->layer, 0);
    ASSERT_EQ(map.node("D")->layer, 0);
    ASSERT_EQ(map.node("C")->layer, 2);
    ASSERT_EQ(map.node("F")->layer, 2);
    EXPECT_EQ(fd.lane, 0);
    EXPECT_EQ(ca.lane, 1);
    // A far return dips under the block: its lowest point is below every box.
    double lowestBox = 0;
    for (const MapNode& n : map.nodes()) lowestBox = std::max(lowestBox, n.frame.maxY());
    for (const MapEdge* e : {&ca, &fd}) {
        auto path = map.path(*e);
        EXPECT_TRUE(orthogonal(path));
        double low = 0;
        for (MapPoint p : path) low = std::max(low, p.y);
        EXPECT_GT(low, lowestBox);
        EXPECT_EQ(e->srcPort.y, map.node(e->src)->frame.maxY());  // leaves through the bottom edge
    }
}

TEST(MapLayout, PackingOnScreen) {
    auto sheet = MapLayout::placeSheet({{100, 100}, {100, 100}, {100, 100}, {100, 100}}, 0, MapMetrics::screen, 0);
    ASSERT_EQ(sheet.origins.size(), 4u);
    EXPECT_EQ(sheet.origins[0], (MapPoint{28, 28}));
    EXPECT_EQ(sheet.origins[1], (MapPoint{192, 28}));
    EXPECT_EQ(sheet.origins[2], (MapPoint{28, 192}));
    EXPECT_EQ(sheet.origins[3], (MapPoint{192, 192}));
    EXPECT_EQ(sheet.size, (MapSize{320, 356}));
    EXPECT_EQ(sheet.noteTop, 310);

    sheet = MapLayout::placeSheet({{400, 300}, {200, 100}}, 0, MapMetrics::screen, 0);
    EXPECT_EQ(sheet.origins[0], (MapPoint{28, 28}));
    EXPECT_EQ(sheet.origins[1], (MapPoint{28, 392}));
    EXPECT_EQ(sheet.size, (MapSize{456, 556}));
    EXPECT_EQ(sheet.noteTop, 510);
}

TEST(MapLayout, PrintStacksBlocksInOneColumn) {
    auto sheet = MapLayout::placeSheet({{100, 50}, {80, 40}, {60, 30}}, 0, MapMetrics::print, 0);
    EXPECT_EQ(sheet.origins[0], (MapPoint{8, 8}));
    EXPECT_EQ(sheet.origins[1], (MapPoint{8, 94}));
    EXPECT_EQ(sheet.origins[2], (MapPoint{8, 170}));
    auto one = MapLayout::placeSheet({{100, 50}}, 0, MapMetrics::print, 0);
    EXPECT_EQ(one.noteTop, 0);
    EXPECT_EQ(one.size.height, 58 + 8);
}

TEST(MapLayout, NestTable) {
    struct Case {
        Extents extents;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{{0, 10}}, {0}},
        {{{0, 10}, {20, 30}, {40, 45}}, {0, 1, 2}},
        {{{0, 50}, {0, 100}}, {1, 0}},
        {{{0, 100}, {50, 100}}, {1, 0}},
        {{{0, 100}, {20, 80}}, {0, 1}},
        {{{0, 100}, {0.4, 99.6}}, {0, 1}},  // touching within 0.5 is no crossing
    };
    for (const Case& c : cases) EXPECT_EQ(MapLayout::nest(c.extents), c.order);
}

TEST(MapLayout, NestMatchesSlowReference) {
    std::mt19937 rng(7);
    // 61 runs take the two-pass limit.
    for (int n : {2, 3, 5, 8, 13, 21, 30, 61}) {
        for (int round = 0; round < (n > 30 ? 1 : 15); ++round) {
            Extents ex;
            std::uniform_int_distribution<int> y(0, 40);
            for (int i = 0; i < n; ++i) ex.push_back({y(rng) * 6.0, y(rng) * 6.0});
            ASSERT_EQ(MapLayout::nest(ex), slowNest(ex)) << "n=" << n << " round " << round;
        }
    }
}

// Heights on a half-point lattice put many ends exactly on, or 0.5 from,
// another run's end, where the crossing test is most easily got wrong; fans
// (each run a little longer and lower than the one before, as from a hub)
// interleave nearly every pair.
TEST(MapLayout, NestMatchesSlowReferenceOnTiesAndFans) {
    std::mt19937 rng(11);
    for (int n = 2; n <= 12; ++n)
        for (int round = 0; round < 20; ++round) {
            Extents ex;
            std::uniform_int_distribution<int> y(0, 12);
            for (int i = 0; i < n; ++i) ex.push_back({y(rng) * 0.5, y(rng) * 0.5});
            ASSERT_EQ(MapLayout::nest(ex), slowNest(ex)) << "n=" << n << " round " << round;
        }
    for (int n : {9, 24, 40}) {
        for (int round = 0; round < 3; ++round) {
            Extents ex;
            std::uniform_int_distribution<int> jitter(-2, 2);
            for (int i = 0; i < n; ++i) {
                double port = 15.0 * i + jitter(rng), far = 26.0 * (i - n / 2) + 15.0 * n / 2 + 6 * jitter(rng);
                ex.push_back(round == 1 ? std::pair{far, port} : std::pair{port, far});
            }
            if (round == 2) std::shuffle(ex.begin(), ex.end(), rng);
            ASSERT_EQ(MapLayout::nest(ex), slowNest(ex)) << "fan n=" << n << " round " << round;
        }
    }
}

// 60 runs get six passes and 61 only two: on these runs the order after six
// passes differs from that after two, so the limit shows in the result.
TEST(MapLayout, NestPassLimitAt61Runs) {
    for (int n : {60, 61}) {
        unsigned state = 1;
        auto height = [&] {
            state = state * 1103515245u + 12345u;
            return static_cast<double>((state >> 16) % 41) * 6;
        };
        Extents ex;
        for (int i = 0; i < n; ++i) {
            double first = height();
            ex.push_back({first, height()});
        }
        std::vector<int> two = slowNest(ex, 2), six = slowNest(ex, 6);
        ASSERT_NE(two, six) << n;
        EXPECT_EQ(MapLayout::nest(ex), n == 60 ? six : two) << n;
    }
}

// Small gaps are searched run by run and large ones with a tree: forced onto
// each, both agree with the plain reference on small gaps, and with each other
// on gaps too large for it (random runs, hub fans, and heights on a half-point
// lattice where ends meet), on both sides of the pass limit.
TEST(MapLayout, NestScanAndTreeAgree) {
    constexpr int treeOnly = 0, scanOnly = 1 << 30;
    std::mt19937 rng(13);
    for (int n : {2, 3, 7, 12, 30, 61}) {
        for (int round = 0; round < (n > 30 ? 1 : 10); ++round) {
            Extents ex;
            std::uniform_int_distribution<int> y(0, round % 2 == 0 ? 40 : 12);
            const double step = round % 2 == 0 ? 6.0 : 0.5;
            for (int i = 0; i < n; ++i) ex.push_back({y(rng) * step, y(rng) * step});
            const std::vector<int> slow = slowNest(ex);
            ASSERT_EQ(MapLayout::nest(ex, treeOnly), slow) << "n=" << n << " round " << round;
            ASSERT_EQ(MapLayout::nest(ex, scanOnly), slow) << "n=" << n << " round " << round;
        }
    }
    for (int n : {100, 600}) {
        for (int round = 0; round < 3; ++round) {
            Extents ex;
            std::uniform_int_distribution<int> y(0, 400), jitter(-2, 2);
            for (int i = 0; i < n; ++i) {
                if (round == 0) {
                    ex.push_back({y(rng) * 1.5, y(rng) * 1.5});
                } else {
                    double port = 15.0 * i + jitter(rng), far = 26.0 * (i - n / 2) + 15.0 * n / 2 + 6 * jitter(rng);
                    ex.push_back(round == 1 ? std::pair{far, port} : std::pair{port, far});
                }
            }
            if (round == 2) std::shuffle(ex.begin(), ex.end(), rng);
            const std::vector<int> tree = MapLayout::nest(ex, treeOnly);
            EXPECT_EQ(MapLayout::nest(ex, scanOnly), tree) << "n=" << n << " round " << round;
            EXPECT_EQ(MapLayout::nest(ex), tree) << "n=" << n << " round " << round;
        }
    }
}

// Lanes as first described: each run in turn compared with every run placed
// before it.
std::vector<int> slowLanes(const Extents& ex, const std::vector<int>& order, double gap) {
    std::vector<int> lanes(ex.size(), 0);
    std::vector<int> placed;
    for (int u : order) {
        auto [lo, hi] = std::minmax(ex[u].first, ex[u].second);
        int lane = 0;
        for (int j : placed) {
            auto [jlo, jhi] = std::minmax(ex[j].first, ex[j].second);
            if (lo - 0.5 * gap < jhi + 0.5 * gap && jlo - 0.5 * gap < hi + 0.5 * gap) lane = std::max(lane, lanes[j] + 1);
        }
        lanes[u] = lane;
        placed.push_back(u);
    }
    return lanes;
}

TEST(MapLayout, StackLanesMatchSlowReference) {
    // Runs 18 apart just touch once widened by half of an 18 gap each side: no overlap.
    EXPECT_EQ(MapLayout::stackLanes({{0, 10}, {28, 40}, {27.9, 30}}, {0, 1, 2}, 18), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(MapLayout::stackLanes({}, {}, 18), std::vector<int>{});
    std::mt19937 rng(5);
    for (double gap : {18.0, 11.0})
        for (int n : {1, 2, 5, 17, 60})
            for (int round = 0; round < 10; ++round) {
                Extents ex;
                std::uniform_int_distribution<int> y(0, 60);
                for (int i = 0; i < n; ++i) ex.push_back({y(rng) * 4.5, y(rng) * 4.5});
                std::vector<int> order(static_cast<size_t>(n));
                std::iota(order.begin(), order.end(), 0);
                std::shuffle(order.begin(), order.end(), rng);
                ASSERT_EQ(MapLayout::stackLanes(ex, order, gap), slowLanes(ex, order, gap)) << n << " " << round;
            }
}

TEST(MapLayout, TidyTable) {
    struct Case {
        std::vector<MapPoint> path;
        std::vector<MapPoint> corners;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {10, 0}}, {}},
        {{{0, 0}, {10, 0}, {10, 10}}, {{10, 0}}},
        {{{0, 0}, {5, 0}, {5, 10}, {20, 10}}, {{5, 0}, {5, 10}}},
        {{{0, 0}, {0.005, 0.005}, {10, 0}, {10, 10}}, {{10, 0}}},
        {{{0, 0}, {0, 5}, {0, 9}, {0, 20}}, {}},
        {{{0, 0}, {3, 0}, {6, 0}, {9, 0}, {9, 4}}, {{9, 0}}},
        {{{0, 0}, {5, 5}, {10, 10}}, {{5, 5}}},  // slanted points stay
    };
    for (const Case& c : cases) EXPECT_EQ(MapLayout::tidy(c.path), c.corners);
}

TEST(MapLayout, NodeTooltips) {
    MapNode present;
    present.name = "Desk";
    present.makerModel = "Maker · Model";
    present.subsIn = 3;
    present.feedsOut = 12;
    EXPECT_EQ(present.tooltip(), "Desk · Maker · Model · 3 in · 12 out");
    MapNode absent;
    absent.name = "Ghost";
    absent.inFile = false;
    absent.feedsOut = 2;
    EXPECT_EQ(absent.tooltip(), "Ghost · absent when this preset was saved — Dante Controller saves only the devices it "
                                "can see; 2 subscriptions still name it and connect when it appears");
}

// A wire lists at most 24 subscriptions: 24 give 25 lines and no remainder,
// 25 give 26 lines, the last of them the remainder.
TEST(MapLayout, EdgeTooltipLineLimit) {
    for (int count : {24, 25}) {
        MapEdge e;
        e.src = "A";
        e.dst = "B";
        for (int i = 1; i <= count; ++i) e.subs.push_back({"B", i, "", "A", "Out", SubscriptionStatus::ok, ""});
        std::string t = e.tooltip();
        EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), count == 24 ? 24 : 25) << count;
        EXPECT_EQ(t.find("… and") != std::string::npos, count == 25) << count;
        EXPECT_EQ(t.substr(t.rfind('\n') + 1), count == 24 ? "Out → 24" : "… and 1 more");
    }
}

TEST(MapLayout, EdgeTooltips) {
    MapEdge e;
    e.id = "A\x1F" "B";
    e.src = "A";
    e.dst = "B";
    e.srcName = "A";
    e.dstName = "B";
    e.subs.push_back({"B", 1, "", "A", "Out 1", SubscriptionStatus::ok, ""});
    EXPECT_EQ(e.tooltip(), "A → B · 1 channel\nOut 1 → 1");
    for (int i = 2; i <= 25; ++i)
        e.subs.push_back({"B", i, "In", "A", "Out", i == 2 ? SubscriptionStatus::deviceMissing : SubscriptionStatus::ok, ""});
    std::string t = e.tooltip();
    EXPECT_EQ(t.substr(0, t.find('\n')), "A → B · 25 channels · 1 need attention");
    EXPECT_NE(t.find("Out → In  (Transmitter absent when saved)"), std::string::npos);
    EXPECT_EQ(t.substr(t.rfind('\n') + 1), "… and 1 more");
    EXPECT_FALSE(e.allBroken());
}

// A generated festival rig: every wire is orthogonal and starts and ends at
// its boxes, no two boxes of a group overlap, everything lies inside its
// group frame, and the dump is the same bytes on a second build.
TEST(MapLayout, FestivalRigGeometryAndDump) {
    presetfixture::RigOptions options;
    options.devices = 40;
    options.channels = 16;
    std::string xml = presetfixture::makePreset(options);
    PresetIndex index{PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt)};
    for (const MapMetrics* metrics : {&MapMetrics::screen, &MapMetrics::print}) {
        MapLayout map(index, *metrics);
        ASSERT_FALSE(map.groups().empty());
        for (const MapEdge& e : map.edges()) {
            auto path = map.path(e);
            EXPECT_TRUE(orthogonal(path)) << e.id;
            const MapRect& s = map.node(e.src)->frame;
            const MapRect& d = map.node(e.dst)->frame;
            if (!e.isBack) {
                EXPECT_EQ(e.srcPort.x, s.maxX()) << e.id;
                EXPECT_EQ(e.dstPort.x, d.minX()) << e.id;
                EXPECT_GT(e.srcPort.y, s.minY());
                EXPECT_LT(e.srcPort.y, s.maxY());
            }
        }
        for (const MapGroup& g : map.groups()) {
            for (size_t i = 0; i < g.members.size(); ++i) {
                const MapRect& a = map.nodes()[g.members[i]].frame;
                EXPECT_GE(a.minX(), g.frame.minX());
                EXPECT_LE(a.maxX(), g.frame.maxX());
                EXPECT_GE(a.minY(), g.frame.minY());
                EXPECT_LE(a.maxY(), g.frame.maxY());
                for (size_t j = i + 1; j < g.members.size(); ++j) {
                    const MapRect& b = map.nodes()[g.members[j]].frame;
                    bool apart = a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() ||
                                 b.maxY() <= a.minY();
                    EXPECT_TRUE(apart) << g.members[i] << " " << g.members[j];
                }
            }
        }
        EXPECT_LE(map.groups().back().frame.maxY(), map.size().height);
        std::string dump = CanonicalJson::write(map.toJson());
        MapLayout again(index, *metrics);
        EXPECT_EQ(CanonicalJson::write(again.toJson()), dump);
        auto j = nlohmann::json::parse(dump);
        EXPECT_EQ(j["nodes"].size(), map.nodes().size());
        EXPECT_EQ(j["edges"].size(), map.edges().size());
        EXPECT_TRUE(j.contains("groups") && j.contains("layers") && j.contains("size"));
    }
}

// The smallest dense rig the generator makes (65 devices, every receive channel
// hearing another device: 4,160 wires, with loops, corridors and folded
// layers) laid out on screen and in print, its canonical dump pinned by a
// 64-bit FNV-1a of its bytes and length: the layout's work may get faster,
// its result may not move.
TEST(MapLayout, SmallDenseRigDumpIsPinned) {
    presetfixture::RigOptions options;
    options.devices = 65;
    options.hears = 64;
    const std::string xml = presetfixture::makePreset(options);
    PresetIndex index{PresetParser::parse(std::string_view(xml), "dense.xml", std::nullopt)};
    auto fnv = [](const std::string& bytes) {
        uint64_t h = 0xcbf29ce484222325ULL;
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 0x100000001b3ULL;
        }
        return h;
    };
    struct Case {
        const MapMetrics* metrics;
        size_t length;
        uint64_t hash;
    };
    for (const Case& c : {Case{&MapMetrics::screen, 2429093, 0x3740e296e9848c32ULL},
                          Case{&MapMetrics::print, 2424402, 0xfc44e942c328e907ULL}}) {
        const MapLayout map(index, *c.metrics);
        ASSERT_EQ(map.edges().size(), 4160u);
        const std::string dump = CanonicalJson::write(map.toJson());
        EXPECT_EQ(dump.size(), c.length);
        EXPECT_EQ(fnv(dump), c.hash);
    }
}

// A report lays the map out as one of its steps: asked to stop (Cancel, a
// quit), it stops in the layout too, which takes seconds on a large rig.
TEST(MapLayout, TheLayoutHearsAStop) {
    const PresetIndex index{rig({"A", "B", "C", "D"}, {{"A", "B"}, {"B", "C"}, {"A", "D", 2}})};
    WorkProgress stopped;
    stopped.cancel();
    WorkProgress::Scope reporting(stopped);
    EXPECT_THROW(MapLayout layout(index, MapMetrics::print), WorkCancelled);
}
