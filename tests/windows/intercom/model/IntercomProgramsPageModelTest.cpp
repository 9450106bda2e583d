/*
 * Checks the programs page: its table of program sources, its table of program keys, and the third
 * table that appears only when live stations from a snapshot are passed in. programSystem gives
 * the saved side and liveStations the stations that go with it. Both feed the page together with a
 * search query, and the tests compare whole cells, notes and counts. The search narrows the rows,
 * while the counts line keeps speaking for the whole save.
 */
#include <gtest/gtest.h>

#include "IntercomModelData.h"
#include "windows/intercom/model/IntercomProgramsPageModel.h"

using namespace rigmere;
using namespace rigmere::testing;

namespace {

// Two HelixNet stations with program inputs (one on, one off), both sent to
// channel 1, which a third station holds on a key; a base program port on no
// channel that nobody hears; two program keys.
IntercomSystem programSystem() {
    IntercomSystem system;
    system.channels = {channel(1, "Band"), channel(2, "Stage")};
    IntercomRole on = role(1, "SND Mix", "HBP-2X", {programKey(1)});
    // The values are whether the input is on, its name, and the channels it is sent to. The second
    // input below has no name, so its row has to make one from the role: "SND Booth program
    // input".
    on.program = IntercomRoleProgram{true, "Band feed", {1}, {}};
    IntercomRole off = role(2, "SND Booth", "HRM-4X", {programKey(2)});
    off.program = IntercomRoleProgram{false, "", {1}, {}};
    IntercomRole listener = role(3, "SND Monitor", "HKB-2X", {channelKey(1)});
    system.roles = {on, off, listener};
    IntercomHardwarePort port;
    port.kind = "PGM";
    port.name = "PGM-1";
    system.hardwarePorts = {port};
    return system;
}

// Builds live stations in which units 7 and 8 both report role 3, "SND Monitor". Unit 7 has a name
// of its own and unit 8 is named like the role, which gives the listener texts their two forms.
// The units go into a copy, so the caller's system stays as it was.
IntercomStations liveStations(const IntercomSystem& system, std::vector<IntercomLiveProgram> programs) {
    IntercomUnit unit;
    unit.number = 7;
    unit.name = "Mon station";
    IntercomUnit same = unit;
    same.number = 8;
    same.name = "SND Monitor";
    IntercomSystem withUnits = system;
    withUnits.units = {unit, same};
    std::vector<IntercomLiveUnit> live{{7, "HKB-2X", true, 3, "", false}, {8, "HKB-2X", true, 3, "", false}};
    return IntercomStations(live, {}, {}, std::move(programs), withUnits);
}

}  // namespace

TEST(IntercomProgramsPageModel, SourcesKeysAndCountsFromASave) {
    const IntercomIndex index(programSystem());
    const IntercomProgramsPageModel page(index, Query(), nullptr);
    EXPECT_EQ(page.subtitle, IntercomProgramsPageModel::saveSubtitle);
    // The input that is off still counts as sent to a channel, hence 2 sent but 1 on. The base
    // port is in neither figure, though it fills the third row of the sources table.
    EXPECT_EQ(page.counts, "2 station inputs \u00B7 1 on \u00B7 2 sent to a channel \u00B7 2 program keys");
    EXPECT_FALSE(page.snapshot);
    EXPECT_EQ(page.tables().size(), 2u);
    EXPECT_TRUE(page.sources.wraps);
    ASSERT_EQ(page.sources.rows.size(), 3u);
    // In the index's role order: the remote station before the beltpack.
    const auto& rows = page.sources.rows;
    EXPECT_EQ(rows[1][0], "Band feed");
    EXPECT_EQ(rows[1][1], "SND Mix's rear program input");
    EXPECT_EQ(rows[1][2], "On");
    EXPECT_EQ(rows[1][3], "Band");
    EXPECT_EQ(rows[1][4], "SND Monitor");
    // An input that is off is heard by nobody, whatever the channel holds.
    EXPECT_EQ(rows[0][0], "SND Booth program input");
    EXPECT_EQ(rows[0][2], "Off");
    EXPECT_EQ(rows[0][3], "Band");
    EXPECT_EQ(rows[0][4], "Nobody: the input is off");
    // A base port: no on cell, no channel, nobody.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"PGM-1", "The base station's PGM-1 port", "", "No channel", "Nobody"}));
    // Ten characters reach just past the plural and its space; the rest of the note is left open
    // here.
    EXPECT_EQ(page.sources.note.text().substr(0, 10), "3 sources ");
    EXPECT_EQ(page.keys.note, "2 keys \u00B7 what a role's unit listens to as program");
    // The key reads "CH 2" even though the system names channel 2 "Stage".
    EXPECT_EQ(page.keys.rows[0], (std::vector<std::string>{"SND Booth", "HRM-4X Remote Station", "Program", "CH 2"}));
}

TEST(IntercomProgramsPageModel, SearchKeepsCountsAndNamesItsEmptyTexts) {
    const IntercomIndex index(programSystem());
    const IntercomProgramsPageModel page(index, Query("SND Monitor"), nullptr);
    // Found through who hears it, not through the off input's channel.
    ASSERT_EQ(page.sources.rows.size(), 1u);
    EXPECT_EQ(page.sources.rows[0][0], "Band feed");
    // The space after "source" matters: it fails on "1 sources".
    EXPECT_EQ(page.sources.note.text().substr(0, 9), "1 source ");
    EXPECT_EQ(page.counts, "2 station inputs \u00B7 1 on \u00B7 2 sent to a channel \u00B7 2 program keys");
    const IntercomProgramsPageModel none(index, Query("zzz"), nullptr);
    EXPECT_TRUE(none.sources.rows.empty());
    EXPECT_EQ(none.sources.empty, "The save sets up no program input.");
    EXPECT_EQ(none.keys.empty, "No role has a program key.");
    // The note of the keys table follows the search down to 0, unlike the counts line above.
    EXPECT_EQ(none.keys.note, "0 keys \u00B7 what a role's unit listens to as program");

    const IntercomIndex empty{IntercomSystem{}};
    EXPECT_EQ(IntercomProgramsPageModel(empty, Query(), nullptr).counts,
              "0 station inputs \u00B7 0 on \u00B7 0 sent to a channel \u00B7 0 program keys");
}

TEST(IntercomProgramsPageModel, TheSnapshotTable) {
    const IntercomSystem system = programSystem();
    // The braces are needed: with round brackets C++ would read this line as the declaration of a
    // function taking a parameter called system.
    const IntercomIndex index{IntercomSystem(system)};

    // Stations without any program still bring the third table, which then explains itself through
    // its empty text. Only a null pointer leaves the table out.
    const IntercomStations bare = liveStations(system, {});
    const IntercomProgramsPageModel withoutTable(index, Query(), &bare);
    EXPECT_EQ(withoutTable.subtitle, IntercomProgramsPageModel::liveSubtitle);
    ASSERT_TRUE(withoutTable.snapshot);
    EXPECT_EQ(withoutTable.tables().size(), 3u);
    EXPECT_EQ(withoutTable.snapshot->empty, "This snapshot holds no I.V. Router presence table.");

    // Each listener is a station name and a level. "Mon station" is unit 7, so its role can be
    // named; "Elsewhere" matches no unit and gets its level alone. Level 0 is spelled out for
    // both, while the level 3 of "SND Monitor" does not show in its cell.
    IntercomLiveProgram band{"Band", "p1", {{"Mon station", 0}, {"Elsewhere", 0}}};
    IntercomLiveProgram quiet{"Quiet", "p2", {}};
    IntercomLiveProgram talk{"Talk", "p3", {{"SND Monitor", 3}}};
    const IntercomStations live = liveStations(system, {band, quiet, talk});
    const IntercomProgramsPageModel page(index, Query(), &live);
    ASSERT_EQ(page.snapshot->rows.size(), 3u);
    EXPECT_EQ(page.snapshot->rows[0][1], "Mon station (SND Monitor, level 0), Elsewhere (level 0)");
    EXPECT_EQ(page.snapshot->rows[1][1], "Nobody");
    // A station holding a role of its own name shows the bare name.
    EXPECT_EQ(page.snapshot->rows[2][1], "SND Monitor");
    EXPECT_EQ(page.snapshot->note,
              "3 programs the I.V. Router was sending, and the stations listening to each, from its presence table");

    // The role named in parentheses is not searched; the listener's own name is.
    const IntercomProgramsPageModel byRole(index, Query("Monitor"), &live);
    ASSERT_EQ(byRole.snapshot->rows.size(), 1u);
    EXPECT_EQ(byRole.snapshot->rows[0][0], "Talk");
    // The word "level" is added when the cell is written and belongs to no name, so it finds
    // nothing. The empty text then speaks of the search, not of a missing presence table.
    const IntercomProgramsPageModel hidden(index, Query("level"), &live);
    EXPECT_TRUE(hidden.snapshot->rows.empty());
    EXPECT_EQ(hidden.snapshot->empty, "No program matches.");
}
