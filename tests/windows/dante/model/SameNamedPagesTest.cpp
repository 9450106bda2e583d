// Two devices of one name on the Dante window's pages: each page shows its
// own device's facts, the map's double-click opens the box's own device, and
// the trail tells the two apart by model.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "../../../fixtures/live/SameNamedDevices.h"
#include "diagrams/layout/FlowLayout.h"
#include "diagrams/layout/MapLayout.h"
#include "live/SupportParser.h"
#include "preset/PresetXmlReader.h"
#include "EventLog.h"
#include "windows/dante/model/AttentionListModel.h"
#include "windows/dante/model/ComparePageModel.h"
#include "windows/dante/model/DanteSidebarModel.h"
#include "windows/dante/model/DeviceTableModel.h"
#include "windows/dante/model/EventsPageModel.h"
#include "windows/dante/model/PatchPageModel.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/DevicePageModel.h"
#include "windows/dante/model/FlowSheetRules.h"
#include "windows/dante/model/MapSheetRules.h"
#include "windows/dante/model/OverviewModel.h"
#include "windows/dante/model/SearchHits.h"
#include "windows/dante/model/SearchTable.h"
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
        if (f.label.text() == label) return f.value.text();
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
        EXPECT_EQ(page.countText().text(), c.counts);
        EXPECT_EQ(page.problemsText().text(), c.attention);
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
        EXPECT_EQ(group.title.text(), group.rx + " · " + device->modelName);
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

// A rename that leaves this save two devices of one name, and a device of
// that name only the other save holds. Each row opens the device it is about
// in the window's own save, found by its place there, or nothing.
TEST(SameNamedPages, CompareRowsOpenTheDeviceAtTheirPlace) {
    Preset older = PresetXmlReader::read(samenamed::presetXml());
    older.fileName = "monday.xml";
    older.devices[0].deviceId = "0001";
    older.devices[2].deviceId = "0002";
    older.devices[2].name = "Stage-Rack-B";
    Preset newer = older;
    newer.fileName = "tuesday.xml";
    newer.devices[2].name = "Stage-Rack-A";
    Device spare = newer.devices[0];
    spare.deviceId.clear();
    spare.modelName = "SB-8";
    spare.rxChannels.clear();
    newer.devices.push_back(std::move(spare));

    struct Case {
        bool otherIsOlder;
        std::vector<std::string> rows;  // kind, device: what it opens and its menu item
        std::vector<std::string> deviceColumn;
    };
    for (const Case& c : std::vector<Case>{
             {true,
              {"Added Stage-Rack-A: SB-8 #2 | Show Stage-Rack-A · SB-8",
               "Renamed Stage-Rack-A: SB-16 #1 | Show Stage-Rack-A · SB-16"},
              {"Stage-Rack-A · SB-8", "Stage-Rack-A · SB-16"}},
             // The window holds the older save: the rename's device is its
             // Stage-Rack-B, and the added rack is not in it.
             {false,
              {"Added Stage-Rack-A: (opens nothing) | (no item)", "Renamed Stage-Rack-A: SB-16 #0 | Show Stage-Rack-B"},
              {"Stage-Rack-A · SB-8", "Stage-Rack-B"}},
         }) {
        SCOPED_TRACE(c.otherIsOlder ? "the window holds the newer save" : "the window holds the older save");
        const Preset& self = c.otherIsOlder ? newer : older;
        const Preset& other = c.otherIsOlder ? older : newer;
        CompareModel compare(std::make_shared<const PresetIndex>(self), [other](const std::string&) { return other; });
        compare.setOtherIsOlder(c.otherIsOlder);
        compare.load("other");
        ComparePageModel page(compare);
        page.setCategory(ChangeCategory::device);
        std::vector<std::string> rows, deviceColumn;
        for (size_t at = 0; at < page.rowCount(); ++at) {
            deviceColumn.push_back(page.cellText(at, ComparePageModel::Column::device));
            const Change& change = page.row(at);
            std::string text = std::string(rawValue(change.kind)) + " " + change.device + ": ";
            const auto item = page.deviceAt(at);
            if (item) text += modelOpened(compare.self(), item) + " #" + std::to_string(item->ordinal);
            else text += "(opens nothing)";
            text += " | " + page.menuItem(at).value_or("(no item)");
            rows.push_back(text);
        }
        EXPECT_EQ(rows, c.rows);
        // The Device column names each rack as the window's save does, as
        // its Show item does; the added rack, which only the newer save
        // holds, as that save tells it apart.
        EXPECT_EQ(deviceColumn, c.deviceColumn);
    }
}

// Where only a device's name would show, two devices of one name carry their
// models; a name no other device shares stays as it is.
TEST(SameNamedPages, NamesShownAloneCarryTheModel) {
    const PresetIndex amps = supportIndex();
    Preset racksPreset = PresetXmlReader::read(samenamed::presetXml());
    // The desk also asks the first rack for a channel it does not have.
    racksPreset.devices[1].rxChannels.emplace_back(2, "audio", "Talk", "Stage-Rack-A", "Nope");
    const PresetIndex racks(std::move(racksPreset));

    std::vector<std::string> labels;
    auto add = [&](const std::string& where, const std::string& text) { labels.push_back(where + ": " + text); };

    for (const DeviceRow& row : DeviceTableModel::rows(amps, Query(), DeviceTableModel::initialOrder()))
        add("overview menu", DeviceTableModel::showItem(row));

    PatchPageModel patch(racks);
    for (size_t at = 0; at < patch.rowCount(); ++at) {
        const PatchRow row = patch.row(at);
        std::string menu;
        for (const auto& item : patch.menu(at)) menu += " [" + item.title + "]";
        add("patch", row.rxTitle.text() + " " + row.rxName + " < " + row.txTitle.text() + menu);
    }

    const SearchTable ampsTable(amps), racksTable(racks);
    for (const auto& hit : SearchHits::find(ampsTable, Query("Left")).rxHits) add("search rx", SearchHits::rxPlace(hit).text());
    for (const auto& hit : SearchHits::find(ampsTable, Query("Out 1")).txHits)
        add("search tx", (SearchHits::txPlace(hit) + " " + SearchHits::destinations(hit)).text());
    for (const auto& hit : SearchHits::find(racksTable, Query("Main")).txHits) add("search tx", SearchHits::txPlace(hit).text());
    for (const auto& hit : SearchHits::find(racksTable, Query("Return")).rxHits) add("search rx", SearchHits::rxSource(hit).text());

    for (const SourceRow& row : SourcesPageModel::rows(racks, Query("Main"), true)) add("sources", row.title + " > " + row.to);
    SourceFlowModel desk(SourcesPageModel::rows(amps, Query("Desk"), true), true);
    desk.select(PresetIndex::key("Desk", "1"));
    add("sources", desk.current()->to);
    for (const DestRow& row : desk.dests()) add("destinations", row.rxTitle + " " + row.rxName);

    const DevicePageModel deskPage(racks, *racks.device("Desk"), Query());
    for (const RxRow& row : deskPage.rxRows()) add("receive", row.name + " < " + row.fromTitle.text());
    for (const auto& group : AttentionListModel::build(racks.problems(), racks).groups)
        for (const auto& tx : group.txGroups) add("attention", group.title.text() + " < " + tx.title.text() + " (" + tx.tooltip.text() + ")");

    EXPECT_EQ(labels, (std::vector<std::string>{
                          "overview menu: Show Amp 10 · D 20:4L",
                          "overview menu: Show Amp 10 · D 80:4L",
                          "overview menu: Show Desk",
                          "patch: Desk Return < Stage-Rack-A · SB-32 [Show Desk] [Show Stage-Rack-A · SB-32]",
                          "patch: Desk Talk < Stage-Rack-A · SB-32 [Show Desk] [Show Stage-Rack-A · SB-32]",
                          "patch: Stage-Rack-A · SB-32 Vox < Desk [Show Stage-Rack-A · SB-32] [Show Desk]",
                          "patch: Stage-Rack-A · SB-32 Gtr < Desk [Show Stage-Rack-A · SB-32] [Show Desk]",
                          "patch: Stage-Rack-A · SB-16 Spare < Ghost [Show Stage-Rack-A · SB-16]",
                          "search rx: @ Amp 10 · D 80:4L · rx 1",
                          "search tx: @ Desk · tx 1 → Amp 10 · D 20:4L In 1; Amp 10 · D 80:4L Left",
                          "search tx: @ Stage-Rack-A · SB-32 · tx 1",
                          "search tx: @ Stage-Rack-A · SB-16 · tx 1",
                          "search rx: ← Main @ Stage-Rack-A · SB-32",
                          "sources: Stage-Rack-A · SB-32 > Return@Desk",
                          "sources: In 1@Amp 10 · D 20:4L, Left@Amp 10 · D 80:4L",
                          "destinations: Amp 10 · D 20:4L In 1",
                          "destinations: Amp 10 · D 80:4L Left",
                          "receive: Return < Stage-Rack-A · SB-32",
                          "receive: Talk < Stage-Rack-A · SB-32",
                          "attention: Desk < Stage-Rack-A · SB-32 (Open Stage-Rack-A · SB-32)",
                          "attention: Stage-Rack-A · SB-16 < Ghost (Ghost was absent when this preset was saved)",
                      }));
}

// The sidebar while a search is typed, and the overview's and events page's
// lists of names, tell two devices of one name apart by model.
TEST(SameNamedPages, SidebarAndLiveListsCarryTheModel) {
    const PresetIndex amps = supportIndex();
    auto sidebar = [&](const Query& query) {
        std::vector<std::string> rows;
        for (const auto& section : DanteSidebarModel::build(amps, query, SidebarGrouping::none).sections)
            for (const auto& row : section.rows) rows.push_back(row.name.text + " / " + row.subtitle.text());
        return rows;
    };
    EXPECT_EQ(sidebar(Query()), (std::vector<std::string>{"Amp 10 / Kestrel D 20:4L", "Amp 10 / Kestrel D 80:4L",
                                                          "Desk / Halden Desk 64"}));
    EXPECT_EQ(sidebar(Query("Out 1")),
              (std::vector<std::string>{"Amp 10 · D 20:4L / 1 matching channel", "Amp 10 · D 80:4L / 1 matching channel",
                                        "Desk / 1 matching channel"}));

    const OverviewModel overview = OverviewModel::build(amps);
    std::vector<std::string> facts;
    for (const auto& fact : overview.facts)
        if (fact.caption == "Clock at capture" || fact.caption == "Links") facts.push_back(fact.value.text());
    EXPECT_EQ(facts, (std::vector<std::string>{
                         "leader unknown · out of sync: Amp 10 · D 20:4L, Amp 10 · D 80:4L, Desk",
                         "all up · at 100 Mb: Amp 10 · D 80:4L",
                     }));
    const EventsPageModel events(amps, Query());
    EXPECT_EQ(events.outOfSyncCaption(),
              "out of sync at capture · Amp 10 · D 20:4L, Amp 10 · D 80:4L, Desk");
}

// The same rig where the second amplifier leads the clock with its link
// down, the first is out of sync, and both are preferred leaders: every list
// that names devices names each amplifier with its model, and an event of
// the shared name offers a "Show" item for each.
TEST(SameNamedPages, LeadersAndLinksDownCarryTheModel) {
    const std::string json = samenamed::supportDevices();
    Preset preset = SupportParser::parseDevices(std::as_bytes(std::span<const char>(json.data(), json.size())),
                                                "devices.json", std::nullopt);
    ASSERT_TRUE(preset.live);
    ASSERT_EQ(preset.live->devices.size(), 3u);
    for (LiveDevice& live : preset.live->devices) live.clock.grandmasterUuid = "001dc1000011";
    LivePTPPort leading;
    leading.version = 1;
    leading.state = "MASTER";
    preset.live->devices[2].clock.ports.push_back(leading);
    preset.live->devices[2].interfaces.at(0).up = false;
    preset.live->devices[1].clock.state = "DISCIPLINED";
    preset.live->devices[1].clock.servo = "SYNC";
    preset.live->events = eventlog::events({{LogEvent::Kind::info, "Amp 10", 0}, {LogEvent::Kind::info, "Desk", 1}});
    preset.devices[0].clockPriority.preferred = "true";
    preset.devices[2].clockPriority.preferred = "true";
    const PresetIndex amps(std::move(preset));

    std::vector<std::string> facts;
    for (const auto& fact : OverviewModel::build(amps).facts)
        if (fact.caption == "Preferred leader" || fact.caption == "Clock at capture" || fact.caption == "Links")
            facts.push_back(fact.caption.text() + ": " + fact.value.text());
    const EventsPageModel events(amps, Query());
    facts.push_back("events: " + events.leaderCaption().value_or("(none)").text());
    for (int64_t line : {1, 2})
        for (const auto& item : events.menu(line)) facts.push_back("event menu: " + item.title.text());
    EXPECT_EQ(facts, (std::vector<std::string>{
                         "Preferred leader: Amp 10 · D 20:4L, Amp 10 · D 80:4L",
                         "Clock at capture: leader Amp 10 · D 80:4L · out of sync: Amp 10 · D 20:4L",
                         "Links: down: Amp 10 · D 80:4L primary",
                         "events: clock leader at capture · Amp 10 · D 80:4L",
                         "event menu: Show Amp 10 · D 20:4L",
                         "event menu: Show Amp 10 · D 80:4L",
                         "event menu: Only Amp 10",
                         "event menu: Show Desk",
                         "event menu: Only Desk",
                     }));
}

// A log names a device by its name alone, so an event of a shared name does
// not pick one by file order: it offers each device of the name, with its
// model, and each item opens its own device, whichever comes first.
TEST(SameNamedPages, EventOfASharedNameOffersEachDevice) {
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "the units' order swapped" : "the units in file order");
        nlohmann::json devices = nlohmann::json::parse(samenamed::supportDevices());
        if (swapped) std::swap(devices[0], devices[2]);
        const std::string json = devices.dump();
        Preset preset = SupportParser::parseDevices(std::as_bytes(std::span<const char>(json.data(), json.size())),
                                                    "devices.json", std::nullopt);
        ASSERT_TRUE(preset.live);
        preset.live->events = eventlog::events({{LogEvent::Kind::addressMismatch, "Amp 10", 0}});
        const PresetIndex index(std::move(preset));
        const EventsPageModel events(index, Query());
        std::vector<std::string> items;
        for (const auto& item : events.menu(1)) {
            std::string text = item.title.text();
            if (item.action == EventsPageModel::MenuItem::Action::show) {
                const Device* opened = DanteWindowModel::deviceOf(index, SidebarItem::device(item.device, item.ordinal));
                text += " > " + (opened ? opened->modelName : std::string("(nothing)"));
            }
            items.push_back(text);
        }
        const std::vector<std::string> inFileOrder{"Show Amp 10 · D 20:4L > D 20:4L", "Show Amp 10 · D 80:4L > D 80:4L"};
        const std::vector<std::string> swappedOrder{"Show Amp 10 · D 80:4L > D 80:4L", "Show Amp 10 · D 20:4L > D 20:4L"};
        std::vector<std::string> expected = swapped ? swappedOrder : inFileOrder;
        expected.push_back("Only Amp 10");
        EXPECT_EQ(items, expected);
    }
}

}  // namespace
}  // namespace rigmere
