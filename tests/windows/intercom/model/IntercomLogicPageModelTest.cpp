/*
 * Checks the logic page: the base station's inputs and outputs, its logic events, the inputs and
 * relays of station roles, and the logic inputs of beltpack roles. Each test fills an
 * IntercomSystem, builds an index from it and constructs a page with a query; the tables are then
 * read as members. The page's counts always describe the whole save, while the notes differ: the
 * one for events follows the search, and those for the two GPIO tables do not.
 */
#include <gtest/gtest.h>

#include "IntercomModelData.h"
#include "windows/intercom/model/IntercomLogicPageModel.h"

using namespace rigmere;
using namespace rigmere::testing;

namespace {

std::vector<std::string> column(const StripedTable& table, size_t c) {
    std::vector<std::string> out;
    for (const auto& row : table.rows) out.push_back(row[c].text());
    return out;
}

// The does texts say what is tied to the entry; an empty list means that it is not in use. A
// missing offDelay differs from one of 0.
IntercomGPIO entry(bool output, int64_t number, std::string label, std::vector<std::string> does,
                   std::optional<int64_t> offDelay = std::nullopt) {
    IntercomGPIO g;
    g.output = output;
    g.number = number;
    g.label = std::move(label);
    g.does = std::move(does);
    g.offDelay = offDelay;
    return g;
}

}  // namespace

TEST(IntercomLogicPageModel, AnEmptySave) {
    const IntercomIndex index{IntercomSystem{}};
    const IntercomLogicPageModel page(index, Query());
    // With nothing in the save, counts and notes still appear with zeros and plural nouns.
    EXPECT_EQ(page.counts, "0 of 0 in use \u00B7 0 logic events \u00B7 0 station inputs");
    EXPECT_EQ(page.gpio.note, "0 inputs, 0 outputs \u00B7 0 with something tied to it");
    EXPECT_TRUE(page.gpio.rows.empty());
    EXPECT_EQ(page.gpio.empty, "The save holds no input or output for the base station.");
    EXPECT_EQ(page.events.note, "0 events \u00B7 a role, an action, and the port it acts on");
    EXPECT_EQ(page.stationGPIO.note, "0 assigned \u00B7 0 station roles have inputs or relays");
    EXPECT_EQ(page.stationGPIO.empty, "No station role has anything assigned to an input or a relay.");
    EXPECT_EQ(page.logicInputs.note, "0 inputs set");
    EXPECT_EQ(page.logicInputs.empty, "No beltpack role has a logic input set.");
}

TEST(IntercomLogicPageModel, BaseStationEntries) {
    IntercomSystem system;
    // One input and two outputs. The lamp has nothing tied to it but an off delay of 0, and the
    // last output has no label.
    system.gpio = {entry(false, 3, "Door", {"Call LX Desk", "Open relay"}), entry(true, 1, "Output lamp", {}, 0),
                   entry(true, 2, "", {"Flash"})};
    const IntercomIndex index(std::move(system));
    const IntercomLogicPageModel page(index, Query());
    // Two of the three entries have something tied to them; the lamp is the one not in use.
    EXPECT_EQ(page.counts, "2 of 3 in use \u00B7 0 logic events \u00B7 0 station inputs");
    EXPECT_EQ(page.gpio.note, "1 input, 2 outputs \u00B7 2 with something tied to it");
    ASSERT_EQ(page.gpio.rows.size(), 3u);
    EXPECT_EQ(page.gpio.rows[0], (StripedTable::Row{"GPI 3", "Door", "Input", "Call LX Desk; Open relay", ""}));
    // An off delay of 0 is printed as 0, while the missing one in the row above gives an empty
    // cell. An entry that does nothing says so in words.
    EXPECT_EQ(page.gpio.rows[1], (StripedTable::Row{"GPO 1", "Output lamp", "Output", "Nothing", "0"}));

    struct Case {
        const char* query;
        std::vector<std::string> names;
    };
    // The search reads other text than the cells show. The cell joins the does texts with a
    // semicolon, so Desk; Open is visible there and still finds nothing.
    for (const Case& c : std::vector<Case>{
             {"GPO", {"GPO 1", "GPO 2"}},
             {"Output", {"GPO 1"}},  // through the label only, never the kind
             {"Input", {}},
             {"Desk Open", {"GPI 3"}},  // the does texts joined by a blank
             {"Desk; Open", {}},
         }) {
        const IntercomLogicPageModel searched(index, Query(c.query));
        EXPECT_EQ(column(searched.gpio, 0), c.names) << c.query;
        EXPECT_EQ(searched.gpio.note, page.gpio.note) << c.query;
        EXPECT_EQ(searched.counts, page.counts) << c.query;
    }
}

TEST(IntercomLogicPageModel, EventsByRoleInNaturalOrder) {
    IntercomSystem system;
    // The first text is the role, the second the port and the fourth the action. Role 2 comes
    // twice, and the roles are out of order.
    system.events = {{"role 10", "GPO 1", "A", "fire"},
                     {"Role 2", "GPO 2", "B", ""},
                     {"Role 2", "GPO 3", "", "2nd step"},
                     {"Role 1", "GPO 4", "C", "Open"}};
    const IntercomIndex index(std::move(system));
    const IntercomLogicPageModel page(index, Query());
    // Numbers count as numbers and case is ignored, so role 10 comes last; plain text order would
    // put Role 10 before Role 2.
    EXPECT_EQ(column(page.events, 0), (std::vector<std::string>{"Role 1", "Role 2", "Role 2", "role 10"}));
    // The two events of Role 2 stay in the order of the save, GPO 2 before GPO 3.
    EXPECT_EQ(column(page.events, 2), (std::vector<std::string>{"GPO 4", "GPO 2", "GPO 3", "GPO 1"}));
    // Only a leading letter is raised: fire becomes Fire, while the empty action and the one
    // starting with a digit stay as they are.
    EXPECT_EQ(column(page.events, 1), (std::vector<std::string>{"Open", "", "2nd step", "Fire"}));
    EXPECT_EQ(page.counts, "0 of 0 in use \u00B7 4 logic events \u00B7 0 station inputs");
    EXPECT_EQ(page.events.note, "4 events \u00B7 a role, an action, and the port it acts on");

    // The stored action is searched, before its first letter is raised.
    const IntercomLogicPageModel fire(index, Query("fire"));
    // One event is left by the search, so the note counts one and uses the singular.
    EXPECT_EQ(fire.events.note, "1 event \u00B7 a role, an action, and the port it acts on");
    const IntercomLogicPageModel none(index, Query("nothing like it"));
    EXPECT_TRUE(none.events.rows.empty());
    // A search without results shows the same text as a save without events.
    EXPECT_EQ(none.events.empty, "The save holds no logic event.");
    EXPECT_EQ(none.counts, page.counts);
}

TEST(IntercomLogicPageModel, StationGPIOAndLogicInputs) {
    IntercomRole desk = role(1, "LX Desk", "HRM-4X");
    // Two entries, but only the relay has anything tied to it, so this role gives one row.
    desk.gpio = {{"Relay 1", "relay", {"Stage door light", "Buzzer"}}, {"Input 1", "opto", {}}};
    IntercomRole quiet = role(2, "SND Quiet", "HKB-2X");
    quiet.gpio = {{"Input 2", "opto", {}}};
    IntercomRole pack = role(3, "SM Pack", "FSII-BP");
    // A beltpack role takes its logic inputs from its settings, not from a gpio list as the
    // stations do.
    pack.settings = {setting("logicInput1", "talk")};
    IntercomSystem system;
    system.roles = {desk, quiet, pack};
    const IntercomIndex index(std::move(system));
    const IntercomLogicPageModel page(index, Query());
    // A role whose entries tie nothing adds no row but counts among the roles.
    EXPECT_EQ(page.stationGPIO.note, "1 assigned \u00B7 2 station roles have inputs or relays");
    ASSERT_EQ(page.stationGPIO.rows.size(), 1u);
    // One row for each entry rather than each does text, which are joined in the last cell. The
    // stored kind relay is shown with a capital.
    EXPECT_EQ(page.stationGPIO.rows[0], (StripedTable::Row{"LX Desk", "HRM-4X Remote Station", "Relay 1", "Relay",
                                                                  "Stage door light; Buzzer"}));
    EXPECT_EQ(page.counts, "0 of 0 in use \u00B7 0 logic events \u00B7 1 station input");
    ASSERT_EQ(page.logicInputs.rows.size(), 1u);
    EXPECT_EQ(page.logicInputs.note, "1 input set");
    // The cells are the role, the device title and a readable name for the setting logicInput1.
    EXPECT_EQ(page.logicInputs.rows[0][0], "SM Pack");
    EXPECT_EQ(page.logicInputs.rows[0][1], "FreeSpeak II beltpack");
    EXPECT_EQ(page.logicInputs.rows[0][2], "Logic input 1");

    // The device title is not searched.
    const IntercomLogicPageModel byDevice(index, Query("Remote Station"));
    EXPECT_TRUE(byDevice.stationGPIO.rows.empty());
    // The query spans the end of one does text and the start of the next, so it matches only
    // because they are searched as one text joined by a blank.
    const IntercomLogicPageModel byDoes(index, Query("light Buzzer"));
    EXPECT_EQ(byDoes.stationGPIO.rows.size(), 1u);
    EXPECT_EQ(byDoes.stationGPIO.note, "1 assigned \u00B7 2 station roles have inputs or relays");
    // The query applies to the logic inputs as well, and SM Pack has no such words.
    EXPECT_TRUE(byDoes.logicInputs.rows.empty());
}
