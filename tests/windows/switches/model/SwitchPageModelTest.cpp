/*
 * Checks the texts that the switch window's pages show, by building page models from a
 * SwitchConfig and a Query and comparing their cells, notes and headings. Most tests start from
 * lagSwitch, a small switch whose ports, LAGs and VLANs each bring out one display rule, so a
 * change to it moves the expected texts of several tests. The last test builds the checks, links,
 * compare and switch pages over whole rigs, gathers their texts through addTexts and searches them
 * for secrets.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SwitchModelData.h"
#include "switches/SwitchConfigParser.h"
#include "windows/switches/model/SwitchChecksModel.h"
#include "windows/switches/model/SwitchComparePageModel.h"
#include "windows/switches/model/SwitchLinksModel.h"
#include "windows/switches/model/SwitchPageModel.h"

using namespace rigmere;

namespace {

// Sets the id alone, so each test states just the settings it is about.
SwitchPort port(const std::string& id) {
    SwitchPort p;
    p.id = id;
    return p;
}

// Four ports, three of them in two LAGs; LAG 3 has neither members nor a
// name, LAG 4 a name and no members.
SwitchConfig lagSwitch() {
    // The order of the VLANs and ports below matters: the tests pick rows by index, and vlans[1]
    // has to be VLAN 10.
    SwitchConfig sw = switchtest::named("Stage Left", "sl.cfg");
    sw.model = "M4250-26G4F";
    sw.modelWords = "24x1G PoE+";
    sw.firmware = "13.0.4.26";
    sw.location = "Rack SL2";
    sw.serial = "4XN1234567AB";
    // Spelling out std::pair in the first entry gives the list its element type; the braces after
    // it convert to the same type.
    for (auto [id, name] : {std::pair{1, "default"}, {10, "Dante"}, {20, "Dante Sec"}, {30, "Control"}}) {
        SwitchVLAN vlan;
        vlan.id = id;
        vlan.name = name;
        sw.vlans.push_back(vlan);
    }
    sw.vlans[1].querier = true;
    sw.vlans[1].querierAddress = "10.10.0.2";
    sw.vlans[1].querierElection = false;
    sw.vlans[1].igmpPlus = true;
    sw.vlans[1].profile = SwitchAVProfile{"Dante", "Audio", "", {}};

    // In no LAG and with no native VLAN set, this port shows VLAN 1 as its untagged one. Its speed
    // and IGMP setting share the last cell, parted by a semicolon.
    SwitchPort stage = port("1/0/1");
    stage.description = "Stage box";
    stage.mode = "trunk";  // no allowed list: every VLAN
    stage.speed = "1000 full-duplex";
    stage.igmp = {"fast-leave"};
    // The two members of LAG 1 each have a different flag of their own, storm control off here and
    // STP off on the next, so a flag taken from the LAG or from the other member would show up in
    // the wrong row.
    SwitchPort a = port("1/0/2");
    a.description = "To FOH a";
    a.lag = 1;
    a.stormBroadcastOff = true;
    SwitchPort b = port("1/0/3");
    b.lag = 1;
    b.stpOff = true;
    SwitchPort c = port("1/0/4");
    c.lag = 2;
    SwitchPort lag1 = port("lag 1");
    lag1.mode = "trunk";
    // VLAN 10 is both allowed and native. It must be listed once, as untagged, which leaves 20 as
    // the only tagged VLAN.
    lag1.allowed = std::vector<int64_t>{10, 20};
    lag1.nativeVLAN = 10;
    lag1.ptpTransparent = true;
    lag1.lagStatic = true;
    // Port 1/0/4 sets no VLAN itself; the 30 in its row comes from this interface.
    SwitchPort lag2 = port("lag 2");
    lag2.mode = "access";
    lag2.accessVLAN = 30;
    // LAGs 3 and 4 have bare interfaces here; the name given to LAG 4 on the next line is what
    // earns it a row.
    sw.ports = {stage, a, b, c, lag1, lag2, port("lag 3"), port("lag 4")};
    sw.lagNames = {{1, "To FOH"}, {4, "Spare"}};
    sw.other = {"line console", "serial timeout 0"};
    return sw;
}

// Reads one column down the whole table. at() throws on an index past the row's end, so a missing
// column fails the test instead of reading stray memory.
std::vector<std::string> column(const StripedTable& table, size_t index) {
    std::vector<std::string> out;
    for (const auto& row : table.rows) out.push_back(row.at(index).text());
    return out;
}

// Reads in binary so that line endings reach the parser as they are in the file. A file that
// cannot be opened gives an empty string, not an error.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(RIGMERE_FIXTURES) + "/switches/" + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Both forms append to the same list, so one search at the end covers headings and tables alike.
void addTexts(std::vector<std::string>& out, const SwitchHeading& heading) {
    out.insert(out.end(), {heading.title.text(), heading.subtitle.text(), heading.facts.text()});
}

void addTexts(std::vector<std::string>& out, const StripedTable& table) {
    out.push_back(table.note.text());
    for (const auto& row : table.rows)
        for (const auto& cell : row) out.push_back(cell.text());
}

}  // namespace

TEST(SwitchPageModel, LagLabels) {
    const SwitchConfig sw = lagSwitch();
    const struct {
        const char* port;
        const char* label;
    } cases[] = {
        {"1/0/1", ""},             // in no LAG
        {"1/0/2", "lag 1 To FOH"},  // a member of a named LAG
        {"1/0/4", "lag 2"},         // of a LAG without a name
        {"lag 1", "To FOH"},        // a LAG interface goes by its name alone
        {"lag 2", ""},
    };
    // The port is looked up by id and dereferenced at once, so each id in the table must exist in
    // lagSwitch.
    for (const auto& c : cases) EXPECT_EQ(SwitchPageModel::lagLabel(sw, *sw.port(c.port)).text(), c.label) << c.port;
    // An id that begins like a LAG but has no number gets an empty label.
    EXPECT_EQ(SwitchPageModel::lagLabel(sw, port("lag x")), "");
}

TEST(SwitchPageModel, PortsCarryTheirLAGsVLANsAndKeepTheirOwnFlags) {
    const SwitchPageModel page(lagSwitch(), Query());
    const auto& rows = page.ports.rows;
    // Seven rows from eight ports: lag 3 has nothing set and is left out, while lag 4 stays
    // because of its name.
    EXPECT_EQ(column(page.ports, 0),
              (std::vector<std::string>{"1/0/1", "1/0/2", "1/0/3", "1/0/4", "lag 1", "lag 2", "lag 4"}));
    // Cells 3 and 4 hold the untagged and the tagged VLANs. A trunk without an allowed list says
    // so in words instead of listing VLANs.
    EXPECT_EQ(switchtest::plain(rows[0]), (std::vector<std::string>{"1/0/1", "Stage box", "", "1", "All (no allowed list)", "1", "", "",
                                                 "", "1000 full-duplex; IGMP fast-leave"}));
    // A member shows its LAG's PTP state but its own storm and STP flags.
    EXPECT_EQ(switchtest::plain(rows[1]), (std::vector<std::string>{"1/0/2", "To FOH a", "lag 1 To FOH", "10", "20", "10", "On", "Off",
                                                 "", ""}));
    EXPECT_EQ(switchtest::plain(rows[2]), (std::vector<std::string>{"1/0/3", "", "lag 1 To FOH", "10", "20", "10", "On", "", "Off", ""}));
    EXPECT_EQ(rows[3].at(3).text(), "30");
    EXPECT_EQ(rows[4].at(2).text(), "To FOH");
    EXPECT_EQ(rows[4].at(9).text(), "static LAG");
    EXPECT_EQ(page.ports.note,
              "7 ports with something set \u00B7 a LAG's member ports carry the LAG's VLANs; a port left at its "
              "default is not listed");

    // The carriers are named by interface, so ports 1/0/2 and 1/0/3 appear only as lag 1. That LAG
    // carries VLAN 10 untagged and 1/0/1 carries it tagged.
    EXPECT_EQ(switchtest::plain(page.vlans.rows[1]), (std::vector<std::string>{"10", "Dante", "Dante (Audio)", "", "On", "",
                                                            "on, 10.10.0.2, no election", "lag 1", "1/0/1"}));
    EXPECT_EQ(column(page.vlans, 7), (std::vector<std::string>{"1/0/1", "lag 1", "", "lag 2"}));
    // VLAN 1 is empty here because it is native on 1/0/1 and so belongs in the untagged column.
    // VLAN 20 is tagged on both trunks.
    EXPECT_EQ(column(page.vlans, 8), (std::vector<std::string>{"", "1/0/1", "1/0/1, lag 1", "1/0/1"}));
    EXPECT_EQ(page.vlans.note, "4 VLANs");

    // LAG 3 has neither members nor a name, so it has no row and no count.
    EXPECT_EQ(switchtest::plain(page.lags.rows), (std::vector<std::vector<std::string>>{{"lag 1", "To FOH", "1/0/2, 1/0/3", "Static", "10, 20"},
                                                                     {"lag 2", "", "1/0/4", "", "30"},
                                                                     {"lag 4", "Spare", "", "", "1"}}));
    EXPECT_EQ(page.lags.note, "3 LAGs with members or a name");
    // The four physical ports are counted; the LAG interfaces are not among them, though the ports
    // table's own note counts 7 rows.
    EXPECT_EQ(page.heading.facts, "4 ports \u00B7 4 VLANs \u00B7 3 LAGs");
    EXPECT_EQ(page.other.note,
              "2 lines this reader does not interpret, as the file writes them (any secret masked)");
}

TEST(SwitchPageModel, SearchThinsAllButTheLAGsAndTheCounts) {
    const SwitchConfig sw = lagSwitch();
    const SwitchPageModel whole(sw, Query());
    const SwitchPageModel foh(sw, Query("foh"));
    // Matching ignores case. Port 1/0/3 has no description and is kept by its LAG label, "lag 1 To
    // FOH".
    EXPECT_EQ(column(foh.ports, 0), (std::vector<std::string>{"1/0/2", "1/0/3", "lag 1"}));
    // VLAN rows name their carriers as "lag 1", without the LAG's name, so "foh" matches none of
    // them.
    EXPECT_TRUE(foh.vlans.rows.empty());
    EXPECT_TRUE(foh.other.rows.empty());
    // The LAG table and the heading come from the whole switch whatever is searched for, so the
    // counts do not change while typing.
    EXPECT_EQ(foh.lags.rows, whole.lags.rows);
    EXPECT_EQ(foh.heading, whole.heading);
    EXPECT_EQ(foh.ports.query, Query("foh"));

    // A VLAN row is kept by any of its cells, its carriers included.
    EXPECT_EQ(column(SwitchPageModel(sw, Query("lag 2")).vlans, 0), (std::vector<std::string>{"30"}));
    EXPECT_EQ(column(SwitchPageModel(sw, Query("no election")).vlans, 0), (std::vector<std::string>{"10"}));
    EXPECT_EQ(column(SwitchPageModel(sw, Query("timeout")).other, 0), (std::vector<std::string>{"serial timeout 0"}));
}

TEST(SwitchPageModel, HeadingSaysWhatKindOfFile) {
    SwitchConfig sw = lagSwitch();
    EXPECT_EQ(SwitchPageModel(sw, Query()).heading.subtitle,
              "NETGEAR M4250-26G4F, 24x1G PoE+ \u00B7 firmware 13.0.4.26 \u00B7 Rack SL2\nsl.cfg \u00B7 a running "
              "configuration \u00B7 serial number 4XN1234567AB");
    // The same switch is altered step by step, and each heading builds on the changes before it.
    // Without a model the subtitle falls back to "NETGEAR switch", and an empty serial number
    // drops its words and separator.
    sw.hasAVUI = true;
    sw.serial.clear();
    sw.model.clear();
    sw.modelWords.clear();
    sw.upTime = "12 days";
    sw.systemTime = "Jun 14 17:42:03 2026";
    EXPECT_EQ(SwitchPageModel(sw, Query()).heading.subtitle,
              "NETGEAR switch \u00B7 firmware 13.0.4.26 \u00B7 up 12 days \u00B7 its clock read Jun 14 17:42:03 2026 "
              "\u00B7 Rack SL2\nsl.cfg \u00B7 a startup configuration with AV profiles");
    // hasAVUI is still set, so this also shows that the smart switch wording takes precedence.
    sw.smart = true;
    EXPECT_TRUE(SwitchPageModel(sw, Query()).heading.subtitle.text().ends_with("\nsl.cfg \u00B7 a smart switch's saved configuration"));

    // With no uninterpreted lines left, the table gives a message in place of rows, while its note
    // still counts "0 lines".
    sw.other.clear();
    const SwitchPageModel read(sw, Query());
    EXPECT_EQ(read.other.empty, "Every line was read.");
    EXPECT_TRUE(read.other.note.text().starts_with("0 lines "));
}

// Thousands of VLANs on many trunks: every VLAN lists every trunk that
// carries it, the native VLAN untagged.
TEST(SwitchPageModel, ManyVLANsOnTrunksThatAllowEveryVLAN) {
    SwitchConfig sw = switchtest::named("Core", "core.cfg");
    // Every VLAN id that 802.1Q allows, 1 to 4094, so row i holds VLAN i + 1 and the last index is
    // 4093.
    for (int64_t id = 1; id <= 4094; ++id) {
        SwitchVLAN vlan;
        vlan.id = id;
        sw.vlans.push_back(vlan);
    }
    // Neither an allowed list nor a native VLAN is set, so each trunk carries all 4094 VLANs with
    // VLAN 1 untagged. Four trunks make 16376 pairs of trunk and VLAN to place.
    for (int p = 1; p <= 4; ++p) {
        SwitchPort trunk = port("1/0/" + std::to_string(p));
        trunk.mode = "trunk";
        sw.ports.push_back(trunk);
    }
    const SwitchPageModel page(sw, Query());
    ASSERT_EQ(page.vlans.rows.size(), 4094u);
    const std::string all = "1/0/1, 1/0/2, 1/0/3, 1/0/4";
    // The first row has the trunks in the untagged column and none in the tagged one; the last row
    // has it the other way round.
    EXPECT_EQ(page.vlans.rows[0].at(7).text(), all);
    EXPECT_EQ(page.vlans.rows[0].at(8).text(), "");
    EXPECT_EQ(page.vlans.rows[4093].at(7).text(), "");
    EXPECT_EQ(page.vlans.rows[4093].at(8).text(), all);
    EXPECT_EQ(page.ports.rows[0].at(4).text(), "All (no allowed list)");
}

// Every page of this helper's over the shipped rig (a drawing attached, a
// comparison made) and over the planted-secrets files: no secret in any text.
TEST(SwitchRigPages, ShowNoSecret) {
    // Attaching the drawing gives the links page something to compare with the configurations. The
    // result has the same pointer type as plantedRig, which the braced list in the loop below
    // needs.
    auto after = std::make_shared<const SwitchRig>(switchtest::riverside()->with(*switchtest::engageAlone()->engage()));
    std::vector<SwitchConfig> planted;
    for (const char* name : {"planted-secrets.cfg", "planted-secrets-smart.cfg"})
        planted.push_back(SwitchConfigParser::parse(fixture(name), name, std::nullopt));
    auto plantedRig = switchtest::rigOf(planted);

    std::vector<std::string> texts;
    for (const auto& rig : {after, plantedRig}) {
        const SwitchChecksModel checks(*rig, Query());
        addTexts(texts, checks.heading);
        addTexts(texts, checks.table);
        SwitchTopologyModel topology(rig);
        const SwitchLinksModel links(*rig, topology, Query());
        addTexts(texts, links.heading);
        for (const auto& table : links.tables) addTexts(texts, table);
        SwitchCompareModel compare(rig);
        // The shipped rig is compared with its earlier state, the planted one with a rig of no
        // switches. The other side must be set before the page is built, because changes is
        // dereferenced right after.
        compare.set(rig == after ? switchtest::riverside(false) : switchtest::rigOf({}), true);
        const SwitchComparePageModel changes(compare, Query());
        addTexts(texts, *changes.changes);
        for (const auto& sw : rig->switches()) {
            const SwitchPageModel page(sw, Query());
            addTexts(texts, page.heading);
            for (const auto* table : {&page.ports, &page.vlans, &page.lags, &page.other}) addTexts(texts, *table);
        }
    }
    // Without enough texts the search below would pass having looked at nothing.
    ASSERT_GT(texts.size(), 100u);
    std::vector<std::string> secrets = fixtures::plantedSecrets();
    // find() is case-sensitive, so hex strings are listed in capitals and in small letters.
    secrets.insert(secrets.end(), {"Zq", "0123456789ABCDEF0123456789ABCDEF", "00112233445566778899AABBCCDDEEFF",
                                   "00112233445566778899aabbccddeeff00"});
    for (const auto& text : texts)
        for (const auto& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << text;
}
