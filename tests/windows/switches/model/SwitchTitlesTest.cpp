// Two switches of one host name: where a page shows only a switch's name, it
// adds the model, and where the model is shared too, which of them it is.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "SwitchModelData.h"
#include "../../../fixtures/switches/TwinRig.h"
#include "switches/SwitchCsv.h"
#include "switches/SwitchTitles.h"
#include "windows/switches/model/SwitchLinksModel.h"
#include "windows/switches/model/SwitchManagementModel.h"
#include "windows/switches/model/SwitchVLANsModel.h"
#include "windows/switches/model/SwitchCompareModel.h"
#include "windows/switches/model/SwitchComparePageModel.h"
#include "windows/switches/model/SwitchMulticastModel.h"
#include "windows/switches/model/SwitchOverviewModel.h"
#include "windows/switches/model/SwitchSidebarModel.h"

namespace rigmere {
namespace {

SwitchConfig foh(const std::string& file, const std::string& model, const std::string& firmware = "1.0") {
    SwitchConfig sw = switchtest::named("FOH", file);
    sw.model = model;
    sw.firmware = firmware;
    return sw;
}

// FOH (GS724TP), FOH (M4250), FOH (GS724TP) and Stage.
std::shared_ptr<const SwitchRig> rig(const std::string& firstFirmware = "1.0", bool third = true) {
    std::vector<SwitchConfig> switches{foh("foh-a.cfg", "GS724TP", firstFirmware), foh("foh-b.cfg", "M4250")};
    if (third) switches.push_back(foh("foh-c.cfg", "GS724TP"));
    switches.push_back(switchtest::named("Stage", "stage.cfg"));
    return switchtest::rigOf(std::move(switches));
}

const std::vector<std::string> titles{"FOH · GS724TP · 1 of 2", "FOH · M4250", "FOH · GS724TP · 2 of 2", "Stage"};

TEST(SwitchTitles, SidebarAndSpanningTreeRowsTellSwitchesOfOneNameApart) {
    const auto stage = rig();
    std::vector<std::string> sidebar;
    std::vector<bool> keepsEnd;
    const SwitchSidebarModel model(*stage, Query());
    for (const auto& row : model.sections.back().rows) {
        sidebar.push_back(row.title.text.text());
        keepsEnd.push_back(row.tellsAtEnd);
    }
    EXPECT_EQ(sidebar, titles);
    EXPECT_EQ(keepsEnd, (std::vector<bool>{true, true, true, false})) << "a cut row keeps what tells it apart";

    std::vector<std::string> spanningTree;
    const SwitchMulticastRows rows(*stage);
    for (const auto& row : rows.spanningTree()) spanningTree.push_back(row.at(0).text());
    EXPECT_EQ(spanningTree, titles);
}

// Compare rows name a switch as the window's rig (here the newer) does; a
// removed switch, which only the older rig holds, as that rig does, and say
// so.
TEST(SwitchTitles, CompareRowsNameTheSwitchAsItsRigDoes) {
    struct Case {
        const char* what;
        std::shared_ptr<const SwitchRig> older, newer;
        std::vector<std::string> rows;  // switch | change | what
    } cases[] = {
        {"the first GS724TP's firmware", rig(), rig("1.1"), {"FOH · GS724TP · 1 of 2|Changed|Firmware"}},
        {"the second GS724TP removed", rig(), rig("1.0", false), {"FOH · GS724TP · 2 of 2 in the other save|Removed|FOH"}},
        {"the second GS724TP added", rig("1.0", false), rig(), {"FOH · GS724TP · 2 of 2|Added|FOH"}},
        {"a rig compared with itself", rig(), rig(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwitchCompareModel compare(c.newer);
        compare.set(c.older, true);
        const SwitchComparePageModel page(compare, Query());
        ASSERT_TRUE(page.changes);
        std::vector<std::string> rows;
        for (const auto& row : page.changes->rows) rows.push_back(row.at(0).text() + "|" + row.at(3).text() + "|" + row.at(2).text());
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace
}  // namespace rigmere

namespace rigmere {
namespace {

// FOH-SW1-main.cfg, its spare's copy and STAGE-SW1.cfg, with Engage's drawing.
std::shared_ptr<const SwitchRig> twinRig(const fixtures::TwinFiles& names = {}) {
    std::vector<SwitchFile::FolderFile> files;
    for (const auto& file : fixtures::twinSwitches(false, fixtures::twins::plainHost, names))
        files.push_back({file.name, file.text, std::nullopt});
    SwitchRig folder = SwitchFile::rigFromFolder(files, "FOH", {});
    const std::string bytes = engagetest::twinTechSupport();
    const SwitchRig drawing = SwitchFile::rigFromEngage(
        ZipReader(std::as_bytes(std::span(bytes.data(), bytes.size()))), "FOH-techsupport.zip");
    return std::make_shared<const SwitchRig>(folder.with(drawing.engage()));
}

const StripedTable& tableTitled(const SwitchLinksModel& page, const std::string& title) {
    for (const auto& table : page.tables)
        if (table.title.text() == title) return table;
    throw std::runtime_error("no table " + title);
}

std::vector<std::string> cells(const std::vector<StripedTable::Row>& rows, std::vector<size_t> columns) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < columns.size(); ++i) line += (i ? "|" : "") + row.at(columns[i]).text();
        out.push_back(line);
    }
    return out;
}

// The first `count` fields of a CSV line, as written (a comma inside quotes
// is no separator).
std::string leadingFields(const std::string& line, size_t count) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ',' && !quoted && --count == 0) return line.substr(0, i);
    }
    return line;
}

const std::string first = "FOH-SW1 \u00B7 M4250-26G4F-PoE+ \u00B7 1 of 2";
const std::string spare = "FOH-SW1 \u00B7 M4250-26G4F-PoE+ \u00B7 2 of 2";

// A link is about the switch whose configuration holds the port: the spare's
// 1/0/12 and its LAG are its own, checked against the ports Engage drew at
// it (none: the drawing's FOH-SW1 is the first of the name), with its own
// LAG members; every row that names one of the two says which.
TEST(SwitchTitles, LinksRowsAreAboutTheSwitchThatHoldsThePort) {
    const auto rig = twinRig();
    ASSERT_EQ(rig->switches().size(), 3u);
    const SwitchTopologyModel topology(rig);
    ASSERT_TRUE(topology.comparison());
    const SwitchLinksModel page(*rig, topology, Query());

    struct Case {
        const char* table;
        std::vector<size_t> columns;
        std::vector<std::string> rows;
    } cases[] = {
        {"Named in the configurations, not drawn",
         {0, 1, 2, 3},
         {first + "|1/0/24|STAGE-SW1|Engage drew no cable on 1/0/24.",
          spare + "|1/0/12|STAGE-SW1|Engage drew no cable on 1/0/12.",
          spare + "|lag 1|STAGE-SW1|Engage drew no cable on 1/0/27 or 1/0/28."}},
        {"Links the configurations name",
         {0, 1, 2, 3},
         {first + "|1/0/22|STAGE-SW1|1/0/1", first + "|1/0/24|STAGE-SW1|1/0/1", first + "|lag 1|STAGE-SW1|1/0/1",
          spare + "|1/0/12|STAGE-SW1|1/0/1", spare + "|lag 1|STAGE-SW1|1/0/1",
          "STAGE-SW1|1/0/1|" + first + "|1/0/22"}},
        {"Links Engage drew", {1, 2, 4, 5}, {first + "|1/0/22|STAGE-SW1|1/0/1", first + "|1/0/25|STAGE-SW1|1/0/2"}},
        {"Switches", {0, 3}, {"FOH-SW1|" + first, "STAGE-SW1|STAGE-SW1", "|" + spare}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(cells(tableTitled(page, c.table).rows, c.columns), c.rows);
    }

    // A note names the end by its switch's title too, its port set apart
    // from the place that ends the title.
    EXPECT_EQ(tableTitled(page, "Links Engage drew").rows.at(1).at(9).text(),
              "The cable from " + first + " \u00B7 1/0/25 to STAGE-SW1 1/0/2 carries different VLANs at its two ends: 10, "
              "20, 30, 99 and 10. STAGE-SW1 1/0/2 is named \"Stage box A\".");

    // The topology list keeps the host names as the files give them, but
    // its rows are the same ones.
    std::vector<std::string> notDrawn;
    for (const auto& entry : topology.comparison()->notDrawn) notDrawn.push_back(entry.switchName + "|" + entry.port);
    EXPECT_EQ(notDrawn, (std::vector<std::string>{"FOH-SW1|1/0/24", "FOH-SW1|1/0/12", "FOH-SW1|lag 1"}));
}

// The drawn FOH-SW1 is checked against the main's configuration whatever
// the files are called: the spare's file may come first in the folder (its
// name sorts first), and Engage's own file names carry the serial number
// the drawing gives. The Links page and the topology list say the same.
TEST(SwitchTitles, TheDrawnSwitchIsCheckedAgainstItsOwnConfiguration) {
    const std::string mainBySerial = "StartupConfig-M4250-" + engagetest::twinMainSerial + ".cfg";
    struct Case {
        const char* what;
        fixtures::TwinFiles files;
        bool spareFirst;
    } cases[] = {
        {"the main's file first", {}, false},
        {"the spare's file first", {"FOH-SW1.cfg", "FOH-SW1-spare.cfg"}, true},
        {"renamed, the main's first", {"a-main.cfg", "b-spare.cfg"}, false},
        {"Engage's file names, the spare's first", {mainBySerial, "StartupConfig-M4250-5LM2025A0042.cfg"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rig = twinRig(c.files);
        const SwitchTopologyModel topology(rig);
        ASSERT_TRUE(topology.comparison());
        const SwitchLinksModel page(*rig, topology, Query());
        // As the pages name the two; what the main names that Engage did
        // not draw, and what its spare names, in the folder's order.
        const std::string& main = c.spareFirst ? spare : first;
        const std::string& other = c.spareFirst ? first : spare;
        std::vector<std::string> notDrawn{main + "|1/0/24"};
        notDrawn.insert(c.spareFirst ? notDrawn.begin() : notDrawn.end(), {other + "|1/0/12", other + "|lag 1"});

        EXPECT_EQ(cells(tableTitled(page, "Links Engage drew").rows, {0, 1, 2, 4, 5}),
                  (std::vector<std::string>{"Agrees|" + main + "|1/0/22|STAGE-SW1|1/0/1",
                                            "Differs|" + main + "|1/0/25|STAGE-SW1|1/0/2"}));
        EXPECT_EQ(cells(tableTitled(page, "Named in the configurations, not drawn").rows, {0, 1}), notDrawn);
        EXPECT_EQ(cells(tableTitled(page, "Switches").rows, {0, 3, 4}),
                  (std::vector<std::string>{"FOH-SW1|" + main + "|In both", "STAGE-SW1|STAGE-SW1|In both",
                                            "|" + other + "|Not in Engage's drawing"}));
        for (const auto& table : page.tables) EXPECT_NE(table.title, "Not the same switches");

        // The topology list: each drawn link's ends, cables and verdict, then
        // the ports named and not drawn, as the page has them.
        std::vector<std::string> listed;
        const std::string list = CSV::switches(SwitchCSVKind::topology, *rig);
        for (size_t at = list.find("\r\n"); at != std::string::npos && at + 2 < list.size();
             at = list.find("\r\n", at + 2))
            listed.push_back(leadingFields(list.substr(at + 2, list.find("\r\n", at + 2) - at - 2), 7));
        std::vector<std::string> expected{"FOH-SW1,1/0/22,STAGE-SW1,1/0/1,1,purple,Agrees",
                                          "FOH-SW1,1/0/25,STAGE-SW1,1/0/2,1,purple,Differs"};
        for (const std::string& row : notDrawn)
            expected.push_back("FOH-SW1," + row.substr(row.find('|') + 1) + ",STAGE-SW1,,,,\"Named, not drawn\"");
        EXPECT_EQ(listed, expected);
    }
}

// The overview's Switches table names the two as the Checks table below it
// and the sidebar do.
TEST(SwitchTitles, OverviewRowsTellSwitchesOfOneNameApart) {
    const auto rig = twinRig();
    const SwitchOverviewModel overview(*rig, Query());
    EXPECT_EQ(cells(overview.switches.rows, {0}), (std::vector<std::string>{first, spare, "STAGE-SW1"}));
}

// A title and a port: after a blank, or, where the title ends in what tells
// the switch apart, after the title's own separator.
TEST(SwitchTitles, APortIsSetApartFromWhatTellsTheSwitchApart) {
    const struct {
        const char* what;
        std::string title;
        bool tells;
        std::string shown;
    } cases[] = {
        {"a name of its own", "STAGE-SW1", false, "STAGE-SW1 1/0/5"},
        {"a name and its place", first, true, first + " \u00B7 1/0/5"},
        {"a name and its model", "FOH \u00B7 GS724TP", true, "FOH \u00B7 GS724TP \u00B7 1/0/5"},
    };
    for (const auto& c : cases) EXPECT_EQ(SwitchTitles::withPort(c.title, "1/0/5", c.tells), c.shown) << c.what;
}

// The other pages that name a switch in a row of their own.
TEST(SwitchTitles, SettingRowsNameTheSwitchTheyAreAbout) {
    const auto rig = twinRig();
    const SwitchMulticastRows multicast(*rig);
    std::set<std::string> igmp;
    for (const auto& row : multicast.igmp()) igmp.insert(row.at(1).text());
    EXPECT_EQ(igmp, (std::set<std::string>{first, spare, "STAGE-SW1"}));
    EXPECT_EQ(cells(multicast.switchWide(), {0}), (std::vector<std::string>{first, spare, "STAGE-SW1"}));

    const SwitchVLANRows vlans(*rig);
    std::vector<std::string> routed;
    for (const auto& row : vlans.rows())
        if (!row.back().empty()) routed.push_back(row.front().text() + "|" + row.back().text());
    EXPECT_EQ(routed, (std::vector<std::string>{"99|" + first + ": 10.99.0.10 255.255.255.0; " + spare +
                                                ": 10.99.0.10 255.255.255.0"}));

    const SwitchManagementModel management(*rig, Query());
    EXPECT_EQ(cells(management.network.rows, {0, 2}),
              (std::vector<std::string>{first + "|10.99.0.10 255.255.255.0 10.99.0.1",
                                        spare + "|10.99.0.10 255.255.255.0 10.99.0.1",
                                        "STAGE-SW1|10.99.0.11 255.255.255.0 10.99.0.1"}));
}

}  // namespace
}  // namespace rigmere
