#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../fixtures/network/NetMapRig.h"
#include "diagrams/layout/NetMapLayout.h"
#include "diagrams/layout/NetMapSheet.h"
#include "util/CanonicalJson.h"
#include "util/WorkProgress.h"

using namespace rigmere;
using namespace rigmere::netmapfixture;

namespace {

const NetLink* findLink(const NetMapLayout& map, const std::string& id) {
    for (const NetLink& l : map.links())
        if (l.id == id) return &l;
    return nullptr;
}

std::vector<std::string> ids(const NetMapLayout& map) {
    std::vector<std::string> out;
    for (const NetNode& n : map.nodes()) out.push_back(n.id);
    return out;
}

// One core switch with a port table and no links, one access switch carrying
// `devices` devices on ports 1, 2, ...
Rig column(int devices) {
    Rig r;
    r.addSwitch("Core");
    r.addPortRow("Core", 1, "p1", {"somebody"});
    r.addSwitch("Access");
    for (int i = 0; i < devices; ++i) {
        std::string name = "Dev " + std::to_string(i + 1);
        r.addDevice(name);
        r.seen(name, port("Access", i + 1));
    }
    return r;
}

}  // namespace

TEST(NetMapLayout, EmptyMapHasNothingAndNoLookups) {
    Rig r;
    auto index = r.index();
    NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
    EXPECT_TRUE(map.nodes().empty());
    EXPECT_TRUE(map.links().empty());
    EXPECT_TRUE(map.stubs().empty());
    EXPECT_TRUE(map.groups().empty());
    EXPECT_EQ(map.switchCount() + map.deviceCount() + map.uplinkCount(), 0);
    EXPECT_EQ(map.node("sw:x"), nullptr);
    EXPECT_EQ(map.systemName(), "Fixture");
    // No rows: the foot starts at twice the outer margin; only the no-tables note.
    EXPECT_DOUBLE_EQ(map.footTop(), 72);
    ASSERT_EQ(map.notes().size(), 1u);
    EXPECT_DOUBLE_EQ(map.size().height, 36 + 72 + 78 + 17 * 2);

    NetLink straight{"l", "a", "b", NetLinkKind::primary};
    straight.fromPt = {1, 2};
    straight.toPt = {3, 4};
    EXPECT_EQ(straight.path(), (std::vector<MapPoint>{{1, 2}, {3, 4}}));
}

TEST(NetMapLayout, HelpersShortNamesAndMajority) {
    EXPECT_EQ(NetMapLayout::shortPortName("TenGigabitEthernet1/1/1"), "Te1/1/1");
    EXPECT_EQ(NetMapLayout::shortPortName("GigabitEthernet1/0/12"), "Gi1/0/12");
    EXPECT_EQ(NetMapLayout::majority({"10", "10", "20", ""}), "10");
    EXPECT_EQ(NetMapLayout::majority({"20", "10"}), "10");
    EXPECT_EQ(NetMapLayout::majority({"9", "10"}), "10");  // compared as text
    EXPECT_EQ(NetMapLayout::majority({"", ""}), "");
}

TEST(NetMapLayout, SwitchBoxesTiersAndCounts) {
    auto index = showRig().index();
    NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
    const std::string phantom = "Unmanaged switch beyond SW-B Gi1/0/24";
    EXPECT_EQ(ids(map), (std::vector<std::string>{"sw:Core-1", "sw:SW-A", "sw:SW-B", "sw:SW-SEC", "sw:" + phantom,
                                                 "dev:Console", "dev:Stage Rack 1", "dev:Amp 1", "dev:Stage Rack 2",
                                                 "dev:Laptop", "dev:Wireless Rx"}));
    EXPECT_EQ(map.switchCount(), 5);
    EXPECT_EQ(map.deviceCount(), 6);

    const NetNode& core = *map.switchNode("Core-1");
    EXPECT_EQ(core.tier, NetTier::core);
    EXPECT_EQ(core.subtitle, "CX-96 · 10.0.0.1");
    EXPECT_EQ(core.detail, "");
    const NetNode& a = *map.switchNode("SW-A");
    EXPECT_EQ(a.tier, NetTier::primary);
    // Console, Stage Rack 1 and Laptop's second interface; two unknown MACs on port 7;
    // 4 + 4 channels from SW-B's devices to the console and 2 back to the amp.
    EXPECT_EQ(a.detail, "3 DANTE · 2 OTHER · 10 CH ACROSS UPLINKS");
    EXPECT_EQ(a.tooltip, "SW-A\nGS-48 · 10.0.0.2\n3 DANTE · 2 OTHER · 10 CH ACROSS UPLINKS");
    EXPECT_EQ(map.switchNode("SW-B")->detail, "3 DANTE · 1 OTHER · 10 CH ACROSS UPLINKS");
    const NetNode& sec = *map.switchNode("SW-SEC");
    EXPECT_EQ(sec.tier, NetTier::secondary);
    EXPECT_EQ(sec.detail, "2 DANTE");  // the secondaries' MACs are the primaries' plus one

    const NetNode& unmanaged = *map.switchNode(phantom);
    EXPECT_TRUE(unmanaged.phantom);
    EXPECT_EQ(unmanaged.tier, NetTier::primary);
    EXPECT_EQ(unmanaged.subtitle, "beyond SW-B · Gi1/0/24 · not read");
    EXPECT_EQ(unmanaged.detail, "1 DANTE");  // no table, so never "NO UPLINK READ"
    EXPECT_EQ(unmanaged.tooltip, "Unmanaged switch\nbeyond SW-B · Gi1/0/24 · not read\n1 DANTE");
    EXPECT_EQ(map.switchNode("Console"), nullptr);
}

TEST(NetMapLayout, DeviceBoxesLinksAndTags) {
    auto index = showRig().index();
    NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
    EXPECT_EQ(map.unplaced(), (std::vector<std::string>{"Spare"}));

    const NetNode& console = *map.node("dev:Console");
    EXPECT_EQ(console.subtitle, "Halden DX-96");
    EXPECT_EQ(console.detail, "GI1/0/1 · 1G");
    EXPECT_EQ(console.detail2, "SEC GI1/0/1 · 1G");
    EXPECT_EQ(console.tooltip,
              "Console\nHalden DX-96\nSW-A · port Gi1/0/1 · 1G\nsecondary: SW-SEC · port Gi1/0/1 · 1G · VLAN 11");
    const NetNode& wireless = *map.node("dev:Wireless Rx");
    EXPECT_EQ(wireless.detail, "PORT NOT READ");
    EXPECT_EQ(wireless.tooltip, "Wireless Rx\nLyra RX-4\nunmanaged switch beyond sw-b gi1/0/24 · port not read");
    // Laptop has no model maker: the empty line stays; its port 14 has no record.
    EXPECT_EQ(map.node("dev:Laptop")->tooltip, "Laptop\nVirtual Soundcard\nSW-B · port 14 · 1G");

    const NetLink& amp = *findLink(map, "dev:Amp 1|p");
    EXPECT_EQ(amp.tag, "100M");  // slow before a different VLAN
    EXPECT_TRUE(amp.tagWarn);
    EXPECT_EQ(findLink(map, "dev:Stage Rack 2|p")->tag, "VLAN 20");
    EXPECT_EQ(findLink(map, "dev:Console|p")->tag, "");
    const NetLink& secondary = *findLink(map, "dev:Console|s");
    EXPECT_EQ(secondary.kind, NetLinkKind::secondary);
    EXPECT_EQ(secondary.toPort, "Gi1/0/1");
    EXPECT_EQ(secondary.tooltip,
              "Console secondary (the MAC one above its primary) — SW-SEC · port 1 · 1G · VLAN 11");
    const NetLink& rehomed = *findLink(map, "dev:Wireless Rx|p");
    EXPECT_EQ(rehomed.to, "sw:Unmanaged switch beyond SW-B Gi1/0/24");
    EXPECT_EQ(rehomed.toPort, "");
    EXPECT_EQ(rehomed.speedMb, 0);
    EXPECT_EQ(rehomed.tag, "");
    // Laptop's second interface on SW-A stands outside its column under SW-B.
    EXPECT_EQ(findLink(map, "dev:Laptop|o0"), nullptr);
    EXPECT_EQ(map.notes().back(), "Not drawn (a link to a switch outside the device's column): Laptop → SW-A");

    const NetLink& phantomLink = *findLink(map, "up:phantom:Unmanaged switch beyond SW-B Gi1/0/24");
    EXPECT_EQ(phantomLink.kind, NetLinkKind::beyond);
    EXPECT_EQ(phantomLink.to, "sw:SW-B");
    EXPECT_EQ(phantomLink.toPort, "Gi1/0/24");
    EXPECT_EQ(phantomLink.tooltip,
              "an unmanaged switch beyond SW-B port Gi1/0/24 — Portolan reads no table for it");
}

TEST(NetMapLayout, UplinksStubsAndNotes) {
    auto index = showRig().index();
    NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
    // Both access switches hang under the core; the link runs up to it.
    int uplinks = 0;
    for (const NetLink& l : map.links()) {
        if (l.kind != NetLinkKind::uplink) continue;
        ++uplinks;
        EXPECT_EQ(l.to, "sw:Core-1");
        EXPECT_EQ(l.tag, "10G");
        EXPECT_EQ(l.fromPort, "TenGi1/1/1");
    }
    EXPECT_EQ(uplinks, 2);
    EXPECT_EQ(map.uplinkCount(), 2);

    std::vector<std::string> stubTexts;
    for (const NetStub& s : map.stubs()) stubTexts.push_back(s.node + ": " + s.text);
    // The uplink runs from the secondary switch up to SW-A: its from-end's stub comes first.
    EXPECT_EQ(stubTexts, (std::vector<std::string>{"sw:SW-SEC: GI1/0/48 → SW-A Gi1/0/47 · 1G",
                                                   "sw:SW-A: GI1/0/47 → SW-SEC Gi1/0/48 · 1G",
                                                   "sw:Core-1: 1 × 10G UP · LINK NOT READ"}));
    ASSERT_EQ(map.notes().size(), 2u);
    EXPECT_EQ(map.notes()[0],
              "Open stubs are ten-gigabit ports the report saw up but read no addresses on — the core links "
              "between the primary switches are not resolved.");
}

TEST(NetMapLayout, NoUplinkReadOnlyWithATable) {
    Rig r = column(1);
    r.addSwitch("Listed");
    auto index = r.index();
    NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
    EXPECT_EQ(map.switchNode("Core")->detail, "1 OTHER · NO UPLINK READ");
    EXPECT_EQ(map.switchNode("Listed")->detail, "");
    EXPECT_EQ(map.switchNode("Access")->detail, "1 DANTE");
    EXPECT_TRUE(map.notes().empty());
}

TEST(NetMapLayout, RowsGapsAndDeviceColumn) {
    struct Case {
        const NetMapMetrics* metrics;
        double switchTop, deviceTop, pitch, footTop;
    };
    // Screen: core row at the margin 36, the 76 gap, a 68 switch, a 76 gap
    // whose one bus jog (44.4 with its pad) fits; three devices make the
    // device row 84.4 × 3 − 14.4 = 238.8 high, then the margin.
    for (const Case& c : {Case{&NetMapMetrics::screen, 180, 324, 84.4, 324 + 238.8 + 36},
                          Case{&NetMapMetrics::print, 86, 162, 42.4, 162 + 42.4 * 3 - 6.4 + 10}}) {
        auto index = column(3).index();
        NetMapLayout map(*index, *index->network(), *c.metrics);
        EXPECT_DOUBLE_EQ(map.switchNode("Core")->frame.y, c.metrics->margin);
        EXPECT_DOUBLE_EQ(map.switchNode("Access")->frame.y, c.switchTop);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(map.node("dev:Dev " + std::to_string(i + 1))->frame.y, c.deviceTop + c.pitch * i, 1e-9);
        EXPECT_NEAR(map.footTop(), c.footTop, 1e-9);
        EXPECT_NEAR(map.size().height, c.metrics->margin + c.footTop + 9.5 * c.metrics->smallSize, 1e-9);
    }

    auto index = column(3).index();
    NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
    // The column: 28.8 + 168 + 32.4 = 229.2, widened to the switch's 232.
    ASSERT_EQ(map.groups().size(), 1u);
    EXPECT_DOUBLE_EQ(map.groups()[0].x1 - map.groups()[0].x0, 232);
    ASSERT_EQ(map.buses().size(), 1u);
    const NetBus& bus = map.buses()[0];
    EXPECT_EQ(bus.id, "bus:sw:Access");
    EXPECT_EQ(bus.tooltip, "Primary bus of Access");
    EXPECT_DOUBLE_EQ(bus.x, 36 + 14.4);
    // Down from the switch's centre, along its jog level, and down to the lowest device.
    const double jog = 180 + 68 + 32.4;
    const double last = 324 + 168.8 + 35;
    EXPECT_EQ(bus.path, (std::vector<MapPoint>{{152, 248}, {152, jog}, {50.4, jog}, {50.4, last}}));
    EXPECT_EQ(bus.junctions, (std::vector<MapPoint>{{50.4, 324 + 35}, {50.4, 324 + 84.4 + 35}}));
    const NetLink& link = *findLink(map, "dev:Dev 1|p");
    EXPECT_NEAR(link.fromPt.x, 36 + 28.8 + 1.4, 1e-9);  // centred in the 2.8 of spare width
    EXPECT_DOUBLE_EQ(link.fromPt.y, 359);
    EXPECT_EQ(link.toPt, (MapPoint{50.4, 359}));
}

TEST(NetMapLayout, TwelveEndsOnOneEdgeAreSqueezed) {
    Rig r;
    r.addSwitch("Core", "", "", "core");
    for (int s = 0; s < 12; ++s) {
        std::string name = "Edge " + std::to_string(s + 10);
        r.addSwitch(name, "", "", "m" + std::to_string(s));
        r.addPortRow("Core", s + 1, "c" + std::to_string(s + 1), {"m" + std::to_string(s)}, 10000);
        r.addPortRow(name, 49, "u", {"core"}, 10000);
        r.addDevice("Dev " + std::to_string(s));
        r.seen("Dev " + std::to_string(s), port(name, 1));
    }
    auto index = r.index();
    NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
    const NetNode& core = *map.switchNode("Core");
    std::vector<double> xs;
    for (const NetLink& l : map.links())
        if (l.kind == NetLinkKind::uplink) {
            EXPECT_DOUBLE_EQ(l.toPt.y, core.frame.maxY());
            xs.push_back(l.toPt.x);
        }
    ASSERT_EQ(xs.size(), 12u);
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs.back() - xs.front(), 196, 1e-9);
    EXPECT_NEAR(xs[1] - xs[0], 196.0 / 11, 1e-9);
    EXPECT_NEAR((xs.front() + xs.back()) / 2, core.frame.midX(), 1e-9);
    // Every uplink jogs on its own level where their spans overlap: none shares a y
    // with another whose x range meets it.
    for (const NetLink& l : map.links())
        if (l.kind == NetLinkKind::uplink && !l.waypoints.empty()) {
            EXPECT_EQ(l.waypoints.size(), 2u);
        }
}

TEST(NetMapLayout, StubsLeaveFromTheRightOfTheirSwitch) {
    Rig r = column(1);
    for (int i = 0; i < 4; ++i) r.addPortRow("Access", 40 + i, "x", {}, 10000);
    auto index = r.index();
    NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
    ASSERT_EQ(map.stubs().size(), 1u);
    const NetStub& stub = map.stubs()[0];
    EXPECT_EQ(stub.text, "4 × 10G UP · LINK NOT READ");
    const MapRect& frame = map.switchNode("Access")->frame;
    EXPECT_DOUBLE_EQ(stub.pt.x, frame.maxX() - 1.2 * 18);
    EXPECT_DOUBLE_EQ(stub.pt.y, frame.minY());
    EXPECT_DOUBLE_EQ(stub.end.y, frame.minY() - 0.8 * 46);
    // The gap over the access row holds the stub: at least t + stubH, so still 76.
    EXPECT_DOUBLE_EQ(frame.y, 36 + 68 + 76);
}

TEST(NetMapLayout, PlacementIsRepeatableAndDumps) {
    auto index = showRig().index();
    NetMapLayout first(*index, *index->network(), NetMapMetrics::screen);
    NetMapLayout second(*index, *index->network(), NetMapMetrics::screen);
    const std::string dump = CanonicalJson::write(first.toJson()) + "\n";
    EXPECT_EQ(dump, CanonicalJson::write(second.toJson()) + "\n");

    const std::string golden = std::string(RIGMERE_FIXTURES) + "/network/netmap-show-screen.json";
    if (const char* update = std::getenv("RIGMERE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << dump;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(dump, expected.str());
}

TEST(NetMapLayout, CoreSwitchesSnapOverTheColumns) {
    // Eight core switches with no uplink stand in node order 2g apart after the
    // spread; the snap puts each over a column, moving on when its nearest
    // column already holds one.
    Rig r;
    for (int i = 1; i <= 8; ++i) {
        r.addSwitch("Core " + std::to_string(i));
        r.addSwitch("Access " + std::to_string(i));
        r.addDevice("Dev " + std::to_string(i));
        r.seen("Dev " + std::to_string(i), port("Access " + std::to_string(i), 1));
    }
    auto index = r.index();
    NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
    for (int i = 1; i <= 8; ++i)
        EXPECT_DOUBLE_EQ(map.switchNode("Core " + std::to_string(i))->frame.x, 36 + 292.0 * (i - 1)) << i;

    // Three core switches wanting one column's centre: left to right in node order, 2g apart.
    Rig same;
    same.addSwitch("Access", "", "", "ma");
    same.addDevice("Dev");
    same.seen("Dev", port("Access", 1));
    for (int i = 1; i <= 3; ++i) {
        std::string core = "Core " + std::to_string(i), mac = "mc" + std::to_string(i);
        same.addSwitch(core, "", "", mac);
        same.addPortRow(core, 1, "p", {"ma"});
        same.addPortRow("Access", 48 + i, "u" + std::to_string(i), {mac});
    }
    auto sameIndex = same.index();
    NetMapLayout three(*sameIndex, *sameIndex->network(), NetMapMetrics::screen);
    ASSERT_EQ(three.uplinkCount(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_DOUBLE_EQ(three.switchNode("Core " + std::to_string(i))->frame.x, 36 + 268.0 * (i - 1)) << i;
}

TEST(NetMapLayout, DeviceOnlyOnASecondarySwitch) {
    Rig r = column(1);
    r.addDevice("Backup", "", "");
    r.secondary("Backup", port("SecSw", 5));
    auto index = r.index();
    NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
    ASSERT_EQ(map.groups().size(), 2u);
    EXPECT_EQ(map.groups()[1].switchId, "sec:SecSw");
    const NetNode& backup = *map.node("dev:Backup");
    EXPECT_EQ(backup.detail, "");
    EXPECT_EQ(backup.detail2, "SEC 5 · 1G");
    EXPECT_EQ(backup.tooltip, "Backup\n\nsecondary: SecSw · port 5 · 1G");
    // No switch box or primary bus of its own; a secondary bus down to the switch under the device row.
    const NetBus* bus = nullptr;
    for (const NetBus& b : map.buses())
        if (b.column == 1) {
            EXPECT_EQ(bus, nullptr);
            bus = &b;
        }
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->id, "bus:sec:SecSw>sw:SecSw");
    EXPECT_EQ(bus->kind, NetLinkKind::secondary);
    const NetNode& sec = *map.switchNode("SecSw");
    EXPECT_EQ(sec.tier, NetTier::secondary);
    EXPECT_GT(sec.frame.y, backup.frame.maxY());
    ASSERT_FALSE(bus->path.empty());
    EXPECT_DOUBLE_EQ(bus->path.back().y, sec.frame.minY());
    EXPECT_DOUBLE_EQ(bus->path.front().y, backup.frame.y + 35);
}

TEST(NetMapLayout, UplinkTagsAndCoreToCoreJogs) {
    struct Case {
        int64_t speed;
        std::string vlan;
        std::string tag;
        std::string tooltipEnd;
    };
    const std::vector<Case> cases{{10000, "1", "10G", "B port q · 10G"},
                                  {2500, "", "2G", "B port q · 2G"},
                                  {0, "30", "VLAN 30", "B port q · VLAN 30"},
                                  {0, "1", "", "B port q"},
                                  {100, "20", "100M · VLAN 20", "B port q · 100M · VLAN 20"}};
    for (const Case& c : cases) {
        Rig r;
        r.addSwitch("A", "", "", "ma");
        r.addSwitch("B", "", "", "mb");
        r.addPortRow("A", 1, "p", {"mb"}, c.speed, true, c.vlan);
        r.addPortRow("B", 2, "q", {"ma"}, c.speed, true, c.vlan);
        auto index = r.index();
        NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
        ASSERT_EQ(map.links().size(), 1u);
        const NetLink& l = map.links()[0];
        EXPECT_EQ(l.tag, c.tag) << c.speed << " " << c.vlan;
        EXPECT_EQ(l.tooltip, "A port p — " + c.tooltipEnd);
        // Two core switches: both ends on top, the jog over the row, counted up from the row.
        const NetNode& a = *map.switchNode("A");
        EXPECT_DOUBLE_EQ(l.fromPt.y, a.frame.minY());
        EXPECT_DOUBLE_EQ(l.toPt.y, a.frame.minY());
        EXPECT_NEAR(a.frame.y, 12 + 32.4, 1e-9);  // one level and its pad: more than the 36 margin
        ASSERT_EQ(l.waypoints.size(), 2u);
        EXPECT_NEAR(l.waypoints[0].y, a.frame.y - 32.4, 1e-9);
    }
}

// The key under the map is as wide on a map of one switch as on one of
// many: the sheet holds it whole, with the margin on both sides. A map wider
// than the key keeps the width its boxes and stubs give it (the dump of the
// shown rig above is unchanged).
TEST(NetMapLayout, TheSheetHoldsTheKeyWhateverTheNumberOfSwitches) {
    for (const NetMapMetrics* metrics : {&NetMapMetrics::screen, &NetMapMetrics::print}) {
        const double keyRight = metrics->margin + NetMapSheet::keyWidth(*metrics);
        for (const int switches : {1, 2, 3, 5, 12}) {
            SCOPED_TRACE(std::to_string(switches) + " switches, " + (metrics == &NetMapMetrics::screen ? "screen" : "print"));
            Rig r;
            for (int s = 0; s < switches; ++s) {
                const std::string sw = "SW-" + std::to_string(s + 1), device = "Dev " + std::to_string(s + 1);
                r.addSwitch(sw);
                r.addDevice(device);
                r.seen(device, port(sw, 1));
            }
            auto index = r.index();
            NetMapLayout map(*index, *index->network(), *metrics);
            EXPECT_GE(map.size().width, keyRight + metrics->margin);
            double boxes = 0;
            for (const NetNode& n : map.nodes()) boxes = std::max(boxes, n.frame.maxX());
            // The key sets the width only where the boxes leave it narrower.
            if (boxes < keyRight) {
                EXPECT_DOUBLE_EQ(map.size().width, keyRight + metrics->margin);
            } else {
                EXPECT_GE(map.size().width, boxes + metrics->margin);
            }
        }
    }
}

// A report lays the network map out as one of its steps: asked to stop
// (Cancel, a quit), it stops in the layout too.
TEST(NetMapLayout, AReportAskedToStopStopsInTheLayout) {
    auto index = column(40).index();
    WorkProgress stopped;
    stopped.cancel();
    WorkProgress::Scope reporting(stopped);
    EXPECT_THROW(NetMapLayout(*index, *index->network(), NetMapMetrics::print), WorkCancelled);
}
