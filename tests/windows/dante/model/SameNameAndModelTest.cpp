// Devices that share both name and model: wherever only the name and model
// would show, a device also says which of them it is ("1 of 2"), counted in
// file order among the devices of that name and model alone.
#include <gtest/gtest.h>

#include "../../../fixtures/live/SameNamedDevices.h"
#include "../../../fixtures/preset/TwinPreset.h"
#include "network/NetworkMatch.h"
#include "windows/dante/model/DevicePageModel.h"
#include "windows/dante/model/OverviewModel.h"
#include "preset/PresetXmlReader.h"
#include "windows/dante/model/DanteSidebarModel.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/DeviceTableModel.h"
#include "windows/dante/model/PatchPageModel.h"
#include "windows/dante/model/TrailStripModel.h"

namespace rigmere {
namespace {

// avio-usb-1 (AVIO-USB), Desk, avio-usb-1 (AVIO-AES3), avio-usb-1 (AVIO-USB).
const PresetIndex& adapters() {
    static const PresetIndex index(PresetXmlReader::read(samenamed::twinAdaptersXml()));
    return index;
}

TEST(SameNameAndModel, TitlesSayWhichOfTheLikeDevices) {
    const PresetIndex& index = adapters();
    std::vector<std::string> titles;
    for (size_t ordinal = 0; ordinal < 3; ++ordinal)
        titles.push_back(DanteWindowModel::deviceTitle(index, SidebarItem::device("avio-usb-1", ordinal)));
    titles.push_back(DanteWindowModel::deviceTitle(index, SidebarItem::device("Desk")));
    EXPECT_EQ(titles, (std::vector<std::string>{"avio-usb-1 · AVIO-USB · 1 of 2", "avio-usb-1 · AVIO-AES3",
                                                "avio-usb-1 · AVIO-USB · 2 of 2", "Desk"}));
    EXPECT_EQ(DanteWindowModel::titleOfName(index, "avio-usb-1"), "avio-usb-1 · AVIO-USB · 1 of 2")
        << "a name resolves to the first of it";

    const SidebarItem first = SidebarItem::device("avio-usb-1", 0), second = SidebarItem::device("avio-usb-1", 2);
    using E = TrailStripModel::Entry;
    EXPECT_EQ(TrailStripModel::entries({first, second}, second, index),
              (std::vector<E>{{"avio-usb-1 · AVIO-USB · 1 of 2", first, false, "Back to avio-usb-1 · AVIO-USB · 1 of 2"},
                              {"avio-usb-1 · AVIO-USB · 2 of 2", second, true, "You are here"}}));
}

// The sidebar's rows, as listed and while a search counts channels, and the
// menu items of the device table and the patch list.
TEST(SameNameAndModel, RowsAndMenuItemsDifferForEachDevice) {
    const PresetIndex& index = adapters();
    struct Case {
        const char* search;
        std::vector<std::string> rows;  // name / subtitle
    } cases[] = {
        {"",
         {"avio-usb-1 / Audinate AVIO-USB · 1 of 2", "avio-usb-1 / Audinate AVIO-AES3",
          "avio-usb-1 / Audinate AVIO-USB · 2 of 2", "Desk / Halden Desk 64"}},
        {"Left",
         {"avio-usb-1 · AVIO-USB · 1 of 2 / 1 matching channel", "avio-usb-1 · AVIO-AES3 / 1 matching channel",
          "avio-usb-1 · AVIO-USB · 2 of 2 / 1 matching channel", "Desk / 1 matching channel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        std::vector<std::string> rows;
        for (const auto& section : DanteSidebarModel::build(index, Query(c.search), SidebarGrouping::none).sections)
            for (const auto& row : section.rows) rows.push_back(row.name.text + " / " + row.subtitle.text());
        EXPECT_EQ(rows, c.rows);
    }

    std::vector<std::string> items;
    for (const DeviceRow& row : DeviceTableModel::rows(index, Query(), DeviceTableModel::initialOrder()))
        items.push_back(DeviceTableModel::showItem(row));
    PatchPageModel patch(index);
    for (size_t at = 0; at < patch.rowCount(); ++at)
        for (const auto& item : patch.menu(at)) items.push_back("patch " + item.title);
    EXPECT_EQ(items, (std::vector<std::string>{
                         "Show avio-usb-1 · AVIO-USB · 1 of 2", "Show avio-usb-1 · AVIO-AES3",
                         "Show avio-usb-1 · AVIO-USB · 2 of 2", "Show Desk",
                         "patch Show avio-usb-1 · AVIO-USB · 2 of 2", "patch Show Desk",
                         "patch Show Desk", "patch Show avio-usb-1 · AVIO-USB · 1 of 2",
                     }));
}

// Two racks of one name and one model, the first placed by the network
// monitor: each device page's title says which rack it shows, as the
// sidebar does, and the device table's make and model too; the Overview
// names the devices without a box on the network map as its foot does.
TEST(SameNameAndModel, PageTitlesAndTheOverviewSayWhichRack) {
    PresetIndex index(PresetXmlReader::read(twinpreset::presetXml()));
    index.setNetwork(NetworkSource::match(NetworkSource::read(twinpreset::systemJson(), "twin-system.json"), index.preset()));
    std::vector<std::string> titles, tableRows;
    for (const Device& device : index.preset().devices) {
        const DevicePageModel page(index, device, Query());
        titles.push_back((page.titleName() + " / " + page.titleMakerModel()).text());
    }
    for (const DeviceRow& row : DeviceTableModel::rows(index, Query(), DeviceTableModel::initialOrder()))
        tableRows.push_back(row.name + " / " + row.makerModel);
    EXPECT_EQ(titles, (std::vector<std::string>{"Stage-Rack-A / Northfield SB-32 \u00B7 1 of 2", "Desk / Halden Desk 64",
                                                "Stage-Rack-A / Northfield SB-32 \u00B7 2 of 2",
                                                "Spare-Box / Northfield SB-16", "Talkback & Co / Halden TB-4"}));
    EXPECT_EQ(tableRows, (std::vector<std::string>{"Desk / Halden Desk 64", "Spare-Box / Northfield SB-16",
                                                   "Stage-Rack-A / Northfield SB-32 \u00B7 1 of 2",
                                                   "Stage-Rack-A / Northfield SB-32 \u00B7 2 of 2",
                                                   "Talkback & Co / Halden TB-4"}));

    const OverviewModel overview = OverviewModel::build(index);
    std::string network;
    for (const auto& fact : overview.facts)
        if (fact.caption == "Network") network = fact.value.text();
    EXPECT_EQ(network, "Portolan system twin-system \u00B7 3 of 5 devices placed \u00B7 1 switches \u00B7 not placed: "
                       "Stage-Rack-A \u00B7 SB-32 \u00B7 2 of 2, Spare-Box \u00B7 in the system on no port: Talkback & Co");
}

}  // namespace
}  // namespace rigmere
