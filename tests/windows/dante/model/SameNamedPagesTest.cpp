// Two devices of one name on the Dante window's pages: each page shows its
// own device's facts, the map's double-click opens the box's own device, and
// the trail tells the two apart by model.
#include <gtest/gtest.h>

#include <set>

#include "../../../fixtures/live/SameNamedDevices.h"
#include "diagrams/layout/FlowLayout.h"
#include "diagrams/layout/MapLayout.h"
#include "live/SupportParser.h"
#include "preset/PresetXmlReader.h"
#include "windows/dante/model/AttentionListModel.h"
#include "windows/dante/model/DeviceTableModel.h"
#include "windows/dante/model/PatchPageModel.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/DevicePageModel.h"
#include "windows/dante/model/FlowSheetRules.h"
#include "windows/dante/model/MapSheetRules.h"
#include "windows/dante/model/RowRecords.h"
#include "windows/dante/model/SourceFlowModel.h"
#include "windows/dante/model/SourcesPageModel.h"
#include "windows/dante/model/TrailStripModel.h"

namespace rigmere {
namespace {

PresetIndex supportIndex() {
    const std::string json = samenamed::supportDevices();
    return PresetIndex(SupportParser::parseDevices(std::as_bytes(std::span<const char>(json.data(), json.size())),
                                                   "devices.json", std::nullopt));
}

std::string valueOf(const std::vector<Fact>& facts, const std::string& label) {
    for (const Fact& f : facts)
        if (f.label == label) return f.value;
    return "<none>";
}

TEST(SameNamedPages, EachDevicePageShowsItsOwnDevice) {
    const PresetIndex index = supportIndex();
    struct Case {
        size_t ordinal;
        std::string model, mac, links, counts, attention;
        std::vector<std::string> rxStatuses;
    };
    for (const Case& c : std::vector<Case>{
             {0, "D 20:4L", "00:1D:C1:00:00:10", "Pri 1G", "4 in · 0 out", "1 need attention",
              {"", "Not connected at capture", "", ""}},
             {1, "D 80:4L", "00:1D:C1:00:00:11", "Pri 100M", "2 in · 0 out", "0 need attention", {"", ""}},
         }) {
        SCOPED_TRACE(c.model);
        const Device* device = DanteWindowModel::deviceOf(index, SidebarItem::device("Amp 10", c.ordinal));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->modelName, c.model);
        DevicePageModel page(index, *device, Query());
        const auto facts = page.facts();
        EXPECT_EQ(valueOf(facts, "MAC"), c.mac);
        EXPECT_EQ(valueOf(facts, "Links"), c.links);
        EXPECT_EQ(page.countText(), c.counts);
        EXPECT_EQ(page.problemsText(), c.attention);
        std::vector<std::string> statuses;
        for (const RxRow& row : page.rxRows()) statuses.push_back(row.note);
        EXPECT_EQ(statuses, c.rxStatuses);
    }
}

// A double-click on a box opens that box's device; on the wire from a
// same-named transmitter it opens the first of that name.
TEST(SameNamedPages, MapDoubleClickOpensTheBoxesOwnDevice) {
    for (const bool preset : {false, true}) {
        const PresetIndex index = preset ? PresetIndex(PresetXmlReader::read(samenamed::presetXml())) : supportIndex();
        const std::string name = preset ? "Stage-Rack-A" : "Amp 10";
        SCOPED_TRACE(name);
        const MapLayout layout(index, MapMetrics::screen);
        std::vector<std::string> models;
        for (const std::string& box : {name, name + '\x1F' + "1"}) {
            const auto opened = MapSheetRules::opens(layout, box, std::nullopt);
            ASSERT_TRUE(opened);
            const MapNode* node = layout.node(*opened);
            ASSERT_NE(node, nullptr);
            const Device* device = DanteWindowModel::deviceOf(index, SidebarItem::device(node->name, node->ordinal));
            ASSERT_NE(device, nullptr);
            models.push_back(device->modelName);
        }
        EXPECT_EQ(models, preset ? (std::vector<std::string>{"SB-32", "SB-16"})
                                 : (std::vector<std::string>{"D 20:4L", "D 80:4L"}));
        if (preset) {
            EXPECT_EQ(MapSheetRules::opens(layout, std::nullopt, name), name) << "a wire's transmitter is the first";
        }
    }
}

// Rows that stand for one device open that device's own page: the devices
// table, the patch list's receivers and the attention list's receivers.
TEST(SameNamedPages, RowsOpenTheirOwnDevice) {
    const PresetIndex index = supportIndex();
    auto modelOf = [&](const SidebarItem& item) {
        const Device* device = DanteWindowModel::deviceOf(index, item);
        return device ? device->modelName : "<none: " + item.name + ">";
    };

    std::vector<std::string> table;
    for (const DeviceRow& row : DeviceTableModel::rows(index, Query(), DeviceTableModel::initialOrder()))
        table.push_back(row.makerModel + " > " + modelOf(row.item));
    EXPECT_EQ(table, (std::vector<std::string>{"Kestrel D 20:4L > D 20:4L", "Kestrel D 80:4L > D 80:4L",
                                               "Halden Desk 64 > Desk 64"}));

    PatchPageModel patch(index);
    std::vector<std::string> receivers;
    for (size_t at = 0; at < patch.rowCount(); ++at) {
        const auto item = patch.activate(at);
        ASSERT_TRUE(item);
        const auto menu = patch.menu(at);
        ASSERT_FALSE(menu.empty());
        EXPECT_EQ(SidebarItem::device(menu[0].device, menu[0].ordinal), *item);
        receivers.push_back(patch.row(at).rxName + " > " + modelOf(*item));
    }
    std::sort(receivers.begin(), receivers.end());
    EXPECT_EQ(receivers, (std::vector<std::string>{"In 1 > D 20:4L", "In 2 > D 20:4L", "In 3 > D 20:4L",
                                                   "In 4 > D 20:4L", "Left > D 80:4L", "Right > D 80:4L"}));

    // Each receiver with problems is a group of its own, told apart by model.
    const PresetIndex racks(PresetXmlReader::read(samenamed::presetXml()));
    for (const PresetIndex* rig : {&index, &racks}) {
        const auto attention = AttentionListModel::build(rig->problems(), *rig);
        ASSERT_EQ(attention.groups.size(), 1u);
        const auto& group = attention.groups[0];
        const Device* device = DanteWindowModel::deviceOf(*rig, group.item);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(group.title, group.rx + " · " + device->modelName);
        EXPECT_EQ(rig->stats(*device).problems, 1);
    }
}

// On a transmitter's flow diagram each same-named receiver keeps its own
// rows, caption and model, and a double-click on a row or a box opens that
// receiver; the receiver's own diagram names itself with its place.
TEST(SameNamedPages, FlowDiagramKeepsSameNamedReceiversApart) {
    const PresetIndex index = supportIndex();
    const FlowLayout desk(*index.device("Desk"), index, false);
    std::vector<std::string> groups;
    for (const FlowGroup& g : desk.destGroups())
        groups.push_back(g.device + " #" + std::to_string(g.ordinal) + " " + g.makerModel + " x" +
                         std::to_string(g.rows.size()));
    // Lane by lane: Out 1 and Out 2 feed both, Out 3 and Out 4 the first only.
    EXPECT_EQ(groups, (std::vector<std::string>{"Amp 10 #0 Kestrel D 20:4L x1", "Amp 10 #1 Kestrel D 80:4L x1",
                                                "Amp 10 #0 Kestrel D 20:4L x1", "Amp 10 #1 Kestrel D 80:4L x1",
                                                "Amp 10 #0 Kestrel D 20:4L x2"}));
    std::set<std::string> ids;
    std::vector<std::string> opened;
    for (const FlowLink& link : desk.destLinks()) {
        EXPECT_TRUE(ids.insert(link.id).second) << "two rows share an id";
        const auto box = FlowSheetRules::opens(&link, std::nullopt);
        ASSERT_TRUE(box);
        const Device* device = DanteWindowModel::deviceOf(index, SidebarItem::device(box->name, box->ordinal));
        ASSERT_NE(device, nullptr);
        opened.push_back(link.otherChannel + " > " + device->modelName);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"In 1 > D 20:4L", "Left > D 80:4L", "In 2 > D 20:4L",
                                                "Right > D 80:4L", "In 3 > D 20:4L", "In 4 > D 20:4L"}));

    const Device* second = DanteWindowModel::deviceOf(index, SidebarItem::device("Amp 10", 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FlowLayout(*second, index, false).centre(), (FlowDevice{"Amp 10", 1}));
    EXPECT_EQ(index.ordinal(*second), 1u);
    EXPECT_EQ(index.device("Amp 10", 2), nullptr);
}

// The model of the device a row opens, or what is missing.
std::string modelOpened(const PresetIndex& index, const std::optional<SidebarItem>& item) {
    if (!item) return "(opens nothing)";
    const Device* device = DanteWindowModel::deviceOf(index, *item);
    return device ? device->modelName : "(no such device)";
}

// The sources and their destinations keep same-named devices apart: each
// row has an id of its own and opens its own device.
TEST(SameNamedPages, SourcesAndDestinationsOpenTheirOwnDevice) {
    const PresetIndex racks(PresetXmlReader::read(samenamed::presetXml()));
    SourceFlowModel sources(SourcesPageModel::rows(racks, Query(), false), true);
    std::vector<std::string> opened;
    std::set<std::string> ids;
    for (size_t at = 0; at < sources.count(); ++at) {
        const SourceRow& row = sources.sortedRow(at);
        EXPECT_TRUE(ids.insert(row.id).second) << "two sources share an id";
        opened.push_back(row.label + " > " + modelOpened(racks, sources.sourceToOpen(row.id)));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"Mix 1 > Desk 64", "Mix 2 > Desk 64", "Main > SB-32", "Main > SB-16"}));

    const PresetIndex index = supportIndex();
    SourceFlowModel desk(SourcesPageModel::rows(index, Query("Desk"), true), true);
    desk.select(PresetIndex::key("Desk", "1"));
    std::vector<std::string> receivers;
    ids.clear();
    for (const DestRow& row : desk.dests()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "two destinations share an id";
        receivers.push_back(row.rxName + " > " + modelOpened(index, desk.destinationToOpen(row.id)));
    }
    EXPECT_EQ(receivers, (std::vector<std::string>{"In 1 > D 20:4L", "Left > D 80:4L"}));
}

TEST(SameNamedPages, TrailTellsSameNamedDevicesApartByModel) {
    const PresetIndex index(PresetXmlReader::read(samenamed::presetXml()));
    const SidebarItem first = SidebarItem::device("Stage-Rack-A", 0), second = SidebarItem::device("Stage-Rack-A", 1),
                      desk = SidebarItem::device("Desk"), ghost = SidebarItem::device("Ghost");
    using E = TrailStripModel::Entry;
    EXPECT_EQ(TrailStripModel::entries({first, desk, second, ghost}, second, index),
              (std::vector<E>{{"Stage-Rack-A · SB-32", first, false, "Back to Stage-Rack-A · SB-32"},
                              {"Desk", desk, false, "Back to Desk"},
                              {"Stage-Rack-A · SB-16", second, true, "You are here"},
                              {"Ghost", ghost, false, "Back to Ghost"}}));
}

}  // namespace
}  // namespace rigmere
