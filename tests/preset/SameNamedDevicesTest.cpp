// Two devices of one name: each keeps its own facts, counts and list rows,
// and a subscription naming that transmitter resolves to the first of them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../fixtures/live/SameNamedDevices.h"
#include "../fixtures/preset/TwinPreset.h"
#include "diagrams/layout/FlowLayout.h"
#include "diagrams/layout/NetMapLayout.h"
#include "preset/DeviceTitle.h"
#include "diagrams/layout/MapLayout.h"
#include "live/SupportParser.h"
#include "network/NetworkMatch.h"
#include "preset/PresetCsv.h"
#include "preset/PresetIndex.h"
#include "preset/PresetXmlReader.h"

namespace rigmere {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The fixtures' lists hold no quotes, commas or line breaks in a cell.
Rows cells(const std::string& document) {
    Rows rows;
    std::string_view rest(document);
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    while (!rest.empty()) {
        const size_t end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        std::vector<std::string> row;
        size_t start = 0;
        for (size_t comma; (comma = line.find(',', start)) != std::string_view::npos; start = comma + 1)
            row.emplace_back(line.substr(start, comma - start));
        row.emplace_back(line.substr(start));
        rows.push_back(std::move(row));
    }
    return rows;
}

size_t column(const Rows& rows, std::string_view title) {
    for (size_t c = 0; c < rows.front().size(); ++c)
        if (rows.front()[c] == title) return c;
    ADD_FAILURE() << "no column " << title;
    return 0;
}

PresetIndex supportIndex() {
    const std::string json = samenamed::supportDevices();
    return PresetIndex(SupportParser::parseDevices(std::as_bytes(std::span<const char>(json.data(), json.size())),
                                                   "devices.json", std::nullopt));
}

// What one device of the pair shows of itself.
struct Own {
    size_t place;  // in the file
    std::string model;
    DeviceStats stats;
    std::string mac;
    std::string link;
    std::vector<std::string> statuses;  // of its subscriptions, in channel order
};

void expectOwnFacts(const PresetIndex& index, const std::vector<Own>& cases) {
    for (const Own& c : cases) {
        const Device& device = index.preset().devices[c.place];
        SCOPED_TRACE(device.name + " · " + c.model);
        EXPECT_EQ(device.modelName, c.model);
        EXPECT_EQ(index.stats(device), c.stats);
        const LiveDevice* live = index.liveDevice(device);
        if (c.mac.empty()) {
            EXPECT_EQ(live, nullptr);
        } else {
            ASSERT_NE(live, nullptr);
            ASSERT_EQ(live->interfaces.size(), 1u);
            EXPECT_EQ(live->interfaces[0].mac, c.mac);
            EXPECT_EQ(live->interfaces[0].linkText(), c.link);
        }
        std::vector<std::string> statuses;
        for (const Subscription& s : index.subscriptions(device)) {
            EXPECT_EQ(&index.receiver(s), &device);
            statuses.push_back(s.statusLabel());
        }
        EXPECT_EQ(statuses, c.statuses);
    }
}

TEST(SameNamedDevices, EachSupportExportDeviceHasItsOwnFacts) {
    const PresetIndex index = supportIndex();
    ASSERT_EQ(index.preset().devices.size(), 3u);
    expectOwnFacts(index, {
        {0, "D 20:4L", {.subscriptionsIn = 4, .problems = 1}, "00:1D:C1:00:00:10", "1G",
         {"", "Not connected at capture", "", ""}},
        {2, "D 80:4L", {.subscriptionsIn = 2}, "00:1D:C1:00:00:11", "100M", {"", ""}},
        {1, "Desk 64", {.feedsOut = 5, .txChannelsInUse = 4}, "00:1D:C1:00:00:01", "1G", {}},
    });
    // The name resolves to the first of it in the file.
    EXPECT_EQ(index.device("Amp 10"), &index.preset().devices[0]);
    // The capture's own views keep both records.
    ASSERT_EQ(index.live()->slowLinks().size(), 1u);
    EXPECT_EQ(index.live()->slowLinks()[0].speed, 100);
    EXPECT_EQ(index.stats().problems, 1);
    EXPECT_EQ(index.stats().subscriptions, 6);
}

TEST(SameNamedDevices, EachPresetDeviceHasItsOwnFactsAndTheNameResolvesToTheFirst) {
    const PresetIndex index(PresetXmlReader::read(samenamed::presetXml()));
    ASSERT_EQ(index.preset().devices.size(), 3u);
    expectOwnFacts(index, {
        {0, "SB-32", {.subscriptionsIn = 2, .feedsOut = 1, .txChannelsInUse = 1}, "", "", {"", ""}},
        {2, "SB-16", {.subscriptionsIn = 1, .problems = 1}, "", "", {"Transmitter absent when saved"}},
        {1, "Desk 64", {.subscriptionsIn = 1, .feedsOut = 2, .txChannelsInUse = 2}, "", "", {""}},
    });
    const Device& first = index.preset().devices[0];
    const Device& second = index.preset().devices[2];
    EXPECT_EQ(index.feeds(first, "Main").size(), 1u);
    EXPECT_TRUE(index.feeds(second, "Main").empty()) << "a subscription names the first of its transmitter's name";
}

// Each list row of a device carries that device's own facts.
TEST(SameNamedDevices, ListRowsAreEachDevicesOwn) {
    const PresetIndex index = supportIndex();

    const Rows devices = cells(CSV::devices(index));
    ASSERT_EQ(devices.size(), 4u);
    const size_t model = column(devices, "Model"), in = column(devices, "Subscriptions in"),
                 problems = column(devices, "Problems"), out = column(devices, "Feeds out");
    struct DeviceRow {
        size_t row;
        std::string model, in, problems, out;
    };
    for (const DeviceRow& c : std::vector<DeviceRow>{{1, "D 20:4L", "4", "1", "0"}, {2, "D 80:4L", "2", "0", "0"},
                                                     {3, "Desk 64", "0", "0", "5"}}) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(devices[c.row][model], c.model);
        EXPECT_EQ(devices[c.row][in], c.in);
        EXPECT_EQ(devices[c.row][problems], c.problems);
        EXPECT_EQ(devices[c.row][out], c.out);
    }

    // Patch rows by receiver, sources rows by transmitter: the receiver's make
    // and model is always that of the device the row's channel belongs to.
    const Rows patch = cells(CSV::patchList(index));
    ASSERT_EQ(patch.size(), 7u);
    const size_t rxName = column(patch, "Rx channel"), rxModel = column(patch, "Receiver make/model");
    const Rows sources = cells(CSV::sources(index));
    ASSERT_EQ(sources.size(), 7u);
    const size_t sourceRx = column(sources, "Rx channel"), sourceModel = column(sources, "Receiver make/model");
    for (const Rows* list : {&patch, &sources}) {
        const size_t name = list == &patch ? rxName : sourceRx, maker = list == &patch ? rxModel : sourceModel;
        for (size_t r = 1; r < list->size(); ++r) {
            const std::string& channel = (*list)[r][name];
            const bool bigAmp = channel == "Left" || channel == "Right";
            EXPECT_EQ((*list)[r][maker], bigAmp ? "Kestrel D 80:4L" : "Kestrel D 20:4L") << channel;
        }
    }

    // Channels: each receive row's status is its own device's.
    const Rows channels = cells(CSV::channels(index));
    std::vector<std::string> rxStatuses;
    for (const auto& row : channels)
        if (row[1] == "Rx") rxStatuses.push_back(row[3] + "=" + row[6]);
    EXPECT_EQ(rxStatuses, (std::vector<std::string>{"In 1=", "In 2=Not connected at capture", "In 3=", "In 4=",
                                                    "Left=", "Right="}));
}

// On the map each device is a box of its own, wired to what it takes.
TEST(SameNamedDevices, MapGivesEachDeviceItsOwnBox) {
    for (const bool preset : {false, true}) {
        const PresetIndex index = preset ? PresetIndex(PresetXmlReader::read(samenamed::presetXml())) : supportIndex();
        SCOPED_TRACE(preset ? "preset" : "support export");
        const MapLayout layout(index, MapMetrics::screen);
        const std::string name = preset ? "Stage-Rack-A" : "Amp 10";
        const MapNode* first = layout.node(name);
        const MapNode* second = layout.node(name + '\x1F' + "1");
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->name, name);
        EXPECT_EQ(second->name, name);
        EXPECT_EQ(first->ordinal, 0u);
        EXPECT_EQ(second->ordinal, 1u);
        EXPECT_EQ(first->makerModel, preset ? "Northfield SB-32" : "Kestrel D 20:4L");
        EXPECT_EQ(second->makerModel, preset ? "Northfield SB-16" : "Kestrel D 80:4L");
        EXPECT_EQ(first->subsIn, preset ? 2 : 4);
        EXPECT_EQ(second->subsIn, preset ? 1 : 2);
        std::vector<std::string> wires;
        for (const MapEdge& e : layout.edges())
            wires.push_back(e.srcName + " > " + e.dstName + " " + std::to_string(e.count()) + (e.dst == second->id ? " (2nd)" : ""));
        std::sort(wires.begin(), wires.end());
        if (preset) {
            // The SB-16 takes only from the absent Ghost; Desk takes from the first rack.
            EXPECT_EQ(wires, (std::vector<std::string>{"Desk > Stage-Rack-A 2", "Ghost > Stage-Rack-A 1 (2nd)",
                                                       "Stage-Rack-A > Desk 1"}));
        } else {
            EXPECT_EQ(wires, (std::vector<std::string>{"Desk > Amp 10 2 (2nd)", "Desk > Amp 10 4"}));
            EXPECT_TRUE(layout.unpatched().empty());
        }
        EXPECT_TRUE(layout.selfPatched().empty());
    }
}

// A network record goes to the device it was found for: the SB-32, known to
// the monitor by its host name, is placed; the SB-16 of the same name, which
// only the name would find, is not, in the lists and on the map alike.
TEST(SameNamedDevices, EachDeviceReadsItsOwnNetworkRecord) {
    PresetIndex index(PresetXmlReader::read(samenamed::twinRacksWithIdsXml()));
    const std::string system = samenamed::twinRacksSystemJson();
    index.setNetwork(NetworkSource::match(NetworkSource::read(system, "system.json"), index.preset()));
    EXPECT_EQ(index.network()->unmatched, std::vector<std::string>{"Stage-Rack-A"});
    EXPECT_EQ(index.network()->summary(), "Portolan system system \u00B7 2 of 3 devices placed \u00B7 1 switches");

    const Rows devices = cells(CSV::devices(index));
    ASSERT_EQ(devices.size(), 4u);
    const size_t model = column(devices, "Model"), sw = column(devices, "Switch"), port = column(devices, "Port"),
                 ip = column(devices, "Live IP"), firmware = column(devices, "Firmware");
    std::vector<std::string> placed;
    for (size_t r = 1; r < devices.size(); ++r)
        placed.push_back(devices[r][model] + ": " + devices[r][sw] + " " + devices[r][port] + " " + devices[r][ip] + " " +
                         devices[r][firmware]);
    EXPECT_EQ(placed, (std::vector<std::string>{"Desk 64: STAGE-SW1 5 192.168.20.20 ",
                                                "SB-32: STAGE-SW1 2 192.168.20.11 4.2.1", "SB-16:    "}));

    const MapLayout layout(index, MapMetrics::screen);
    ASSERT_TRUE(layout.node("Stage-Rack-A") && layout.node(std::string("Stage-Rack-A\x1F") + "1"));
    EXPECT_EQ(layout.node("Stage-Rack-A")->network, "STAGE-SW1 \u00B7 PORT 2 \u00B7 1G");
    EXPECT_EQ(layout.node(std::string("Stage-Rack-A\x1F") + "1")->network, "NOT PLACED");
}

// Two racks of one name and one model, the first placed by the network
// monitor: wherever a diagram or a list names one of them, it says which,
// with the place the sidebar gives ("1 of 2"); the desk and the rest keep
// their names alone.
TEST(SameNamedDevices, LikeDevicesAreToldApartInDiagramsAndLists) {
    PresetIndex index(PresetXmlReader::read(twinpreset::presetXml()));
    index.setNetwork(NetworkSource::match(NetworkSource::read(twinpreset::systemJson(), "twin-system.json"), index.preset()));
    const std::vector<Device>& held = index.preset().devices;
    const std::vector<std::string> titles = DeviceTitle::allShown(held);
    ASSERT_EQ(titles.size(), held.size());
    for (size_t place = 0; place < held.size(); ++place) EXPECT_EQ(titles[place], DeviceTitle::shown(index, held[place]));
    EXPECT_EQ(titles, (std::vector<std::string>{"Stage-Rack-A \u00B7 SB-32 \u00B7 1 of 2", "Desk",
                                                "Stage-Rack-A \u00B7 SB-32 \u00B7 2 of 2", "Spare-Box",
                                                "Talkback & Co"}));

    // The desk's flow diagram: each rack a captioned box of its own, even
    // for one row, its caption saying which.
    const FlowLayout flow(*index.device("Desk"), index, false);
    std::vector<std::string> boxes;
    for (const auto* groups : {&flow.sourceGroups(), &flow.destGroups()})
        for (const FlowGroup& group : *groups) boxes.push_back(group.device + " / " + group.makerModel);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Stage-Rack-A / Northfield SB-32 \u00B7 1 of 2",
                                               "Talkback & Co / Halden TB-4",
                                               "Stage-Rack-A / Northfield SB-32 \u00B7 1 of 2",
                                               "Talkback & Co / Halden TB-4",
                                               "Stage-Rack-A / Northfield SB-32 \u00B7 2 of 2"}));
    size_t captions = 0;
    for (const FlowSlot& slot : flow.destSlots()) captions += slot.kind == FlowSlot::Kind::header;
    EXPECT_EQ(captions, 2u) << "each rack is captioned, the talkback panel's one row is not";
    EXPECT_EQ(flow.destInline(), (std::set<size_t>{1}));
    const FlowLayout rack(held[2], index, false);
    EXPECT_EQ(rack.centreMakerModel(), "Northfield SB-32 \u00B7 2 of 2");

    const MapLayout map(index, MapMetrics::screen);
    std::vector<std::string> nodes;
    for (const MapNode& node : map.nodes()) nodes.push_back(node.name + " / " + node.makerModel);
    EXPECT_EQ(nodes, (std::vector<std::string>{"Desk / Halden Desk 64", "Spare-Box / Northfield SB-16",
                                               "Stage-Rack-A / Northfield SB-32 \u00B7 1 of 2",
                                               "Stage-Rack-A / Northfield SB-32 \u00B7 2 of 2",
                                               "Talkback & Co / Halden TB-4"}));

    // The network map: the placed rack's box, and a foot that says of each
    // device without a box whether the system knows it.
    const NetworkMatch& network = *index.network();
    const NetMapLayout netMap(index, network, NetMapMetrics::screen);
    std::vector<std::string> placed;
    for (const NetNode& node : netMap.nodes())
        if (!node.isSwitch) placed.push_back(node.name + " / " + node.subtitle);
    EXPECT_EQ(placed, (std::vector<std::string>{"Stage-Rack-A / Northfield SB-32 \u00B7 1 of 2", "Desk / Halden Desk 64"}));
    EXPECT_EQ(netMap.unplaced().size(), 3u);
    EXPECT_EQ(netMap.unplacedLines(),
              (std::vector<std::string>{"NOT PLACED IN THIS SYSTEM: Spare-Box, Stage-Rack-A \u00B7 SB-32 \u00B7 2 of 2",
                                        "IN THIS SYSTEM ON NO PORT: Talkback & Co"}));
    // The Overview's lists count the same devices.
    EXPECT_EQ(network.unplacedTitles(index),
              (std::vector<std::string>{"Stage-Rack-A \u00B7 SB-32 \u00B7 2 of 2", "Spare-Box"}));
    EXPECT_EQ(network.portlessTitles(index), std::vector<std::string>{"Talkback & Co"});
    const auto loads = network.switchLoads(index);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].devices, (std::vector<std::string>{"Desk", "Stage-Rack-A \u00B7 SB-32 \u00B7 1 of 2"}));
}

}  // namespace
}  // namespace rigmere
