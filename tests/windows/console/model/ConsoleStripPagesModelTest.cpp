/*
 * Checks how a console session turns into the strip tables of the channels and outputs pages:
 * which strips are listed, in what order, and what the cells say. Most tests build one shared
 * session, wrap it in a ConsoleIndex and hand that to a page model together with a search and a
 * show-unused switch. Strips are compared by id, because two channels share a number and some have
 * no name. Expected ids, counts and chip texts follow from that fixture, so changing a strip there
 * shifts expectations in several tests.
 */
#include <gtest/gtest.h>

#include "windows/console/model/ConsoleStripPagesModel.h"

using namespace rigmere;
using Cell = ConsoleStripTableModel::Cell;
using Chip = ConsoleStripTableModel::Chip;

namespace {

// In these fixtures the high byte of a strip's id matches its section's number: 0x0105 sits in
// section 1, 0x0602 in section 6.
DigicoStrip strip(int64_t id, int64_t number, std::string name) {
    DigicoStrip s;
    s.id = id;
    s.number = number;
    s.name = std::move(name);
    return s;
}

// A rack with two inputs and an output; four input channels, two of them
// numbered 2 (session order decides), one with only an insert patched; an
// aux nobody uses and a named group.
ConsoleIndex session() {
    DigicoSession s;
    // The socket ids carry the device's two numbers in their high byte: 30 is 0x1E for the inputs,
    // 80 is 0x50 for the output.
    s.devices.push_back({"Rack", 30, 80, {{0x1E01, 1, "In 1"}, {0x1E02, 2, "In 2"}}, {{0x5001, 1, "Out 1"}}});
    DigicoStrip kick = strip(0x0105, 5, "Kick");
    kick.main = 0x1E01;
    // An insert pairs the socket it sends to with the one it returns from, here the rack's output
    // and its second input. insertIn holds one switch state per insert with A at index 0, so the
    // single false below gives A a state and B none.
    kick.insertA = {0x5001, 0x1E02};
    kick.insertIn = std::vector<bool>{false};
    kick.safes = {0xC01, 0x100};
    // The Safe chip is later expected to say "1 of its 2" and "2 of its 3"; those totals are the
    // sizes of safes and safeParams.
    kick.safeParams = {0xC01, 0xC02, 0x100};
    DigicoStrip vox = strip(0x0103, 2, "Dnt");
    vox.stereo = true;
    vox.main = 0x1E02;
    vox.eq.sd = DigicoEQ{true, {{0, 1, 1000, 1, 3}}};
    DigicoStrip insertOnly = strip(0x0104, 1, "");
    insertOnly.insertB = {0x5001, std::nullopt};
    insertOnly.insertIn = std::vector<bool>{true, true};
    // Number 5 goes in first and number 1 last, so a listing that skipped the sort would show. The
    // unnamed 0x0102 stands before 0x0103 to settle the tie at number 2.
    s.sections.push_back({1, "Input Channels", {kick, strip(0x0102, 2, ""), vox, insertOnly}});
    s.sections.push_back({5, "Aux Outputs", {strip(0x0501, 1, "")}});
    s.sections.push_back({6, "Group Outputs", {strip(0x0602, 2, "Drums"), strip(0x0601, 1, "Keys")}});
    return ConsoleIndex(std::move(s));
}

std::vector<int64_t> ids(const std::vector<const DigicoStrip*>& strips) {
    std::vector<int64_t> out;
    for (const auto* s : strips) out.push_back(s->id);
    return out;
}

std::vector<int64_t> ids(const ConsoleStripTableModel& table) {
    std::vector<int64_t> out;
    for (const auto& row : table.rows) out.push_back(row.stripId);
    return out;
}

}  // namespace

TEST(ConsoleStripRows, StableByNumberInUseOrAllAndSearched) {
    const ConsoleIndex index = session();
    const struct {
        bool showUnused;
        const char* search;
        std::vector<int64_t> expected;
    } cases[] = {
        {false, "", {0x0103, 0x0105}},
        // Equal numbers keep their session order; an insert alone is no use.
        {true, "", {0x0104, 0x0102, 0x0103, 0x0105}},
        {false, "kick", {0x0105}},
        // The recall-safe chip's word finds the strip.
        {false, "safe", {0x0105}},
        {true, "zzz", {}},
    };
    // With unused strips shown the numbers run 1, 2, 2, 5. Without them 0x0102 drops out for
    // having neither name nor patch, and 0x0104 because its insert B does not count.
    for (const auto& c : cases)
        EXPECT_EQ(ids(consoleStripRows(index, ConsoleWords::channels, c.showUnused, Query(c.search))), c.expected)
            << c.showUnused << " " << c.search;
    // The session has no such section, so the result is an empty list even when unused strips are
    // asked for.
    EXPECT_TRUE(consoleStripRows(index, ConsoleWords::matrixIn, true, Query()).empty());
}

TEST(ConsoleChannelsModel, RowsCellsAndEmptyTexts) {
    const ConsoleIndex index = session();
    const ConsoleChannelsModel page(index, Query(), false);
    // The count is of the whole section, whatever the toggle and the search.
    EXPECT_EQ(page.toggleLabel, "Show channels with no name and nothing patched (2)");
    // The two counted are 0x0102 and 0x0104. Neither the "zzz" search nor the switch may alter the
    // label, so it cannot be derived from the rows on show.
    EXPECT_EQ(ConsoleChannelsModel(index, Query("zzz"), true).toggleLabel, page.toggleLabel);
    EXPECT_EQ(page.channels.title, "Input Channels");
    EXPECT_EQ(page.channels.note, "2 shown");
    ASSERT_EQ(ids(page.channels), (std::vector<int64_t>{0x0103, 0x0105}));
    EXPECT_FALSE(page.matrixInputs);
    EXPECT_FALSE(page.talkbackInput);

    const auto& vox = page.channels.rows[0].cells;
    // Cells are read by column index below, so the row must be as long as the column set; ASSERT
    // stops the test before an index could run past the end.
    ASSERT_EQ(vox.size(), ConsoleStripTableModel::columns(ConsoleStripTableModel::Kind::channels).size());
    EXPECT_EQ(vox[0], (Cell{Cell::Kind::number, "2", std::nullopt, false}));
    EXPECT_EQ(vox[1], (Cell{Cell::Kind::name, "Dnt (stereo)", std::nullopt, false}));
    // A stereo input reads both sockets; the second is not in the session.
    EXPECT_EQ(vox[2].text, "Rack \u00B7 In 2 + port 1E03");
    EXPECT_EQ(vox[3].text, "");
    EXPECT_EQ(vox[4], (Cell{Cell::Kind::insert, "", std::nullopt, false}));
    EXPECT_EQ(vox[6].text, "");
    EXPECT_EQ(vox[7], (Cell{Cell::Kind::eq, "Open the EQ", std::nullopt, false}));

    const auto& kick = page.channels.rows[1].cells;
    EXPECT_EQ(kick[1].chip,
              (Chip{"Safe", ConsoleTone::warn, true,
                    "Safed from snapshot recall: 1 of its 2 Channel Safes, 2 of its 3 recall safes in all"}));
    // Slot 0 is insert A. The expected text comes from the index itself, so this checks that the
    // cell shares its wording, not what the wording is.
    EXPECT_EQ(kick[4].text, index.insertLabel(index.session().sections[0].strips[0], 0));
    EXPECT_EQ(kick[4].chip, (Chip{"out", ConsoleTone::warn, false, "The insert is patched and switched out"}));
    EXPECT_TRUE(kick[4].faint);
    // Patched, but no switch state stored for it: no chip.
    EXPECT_FALSE(kick[5].chip);
    // Kick leaves its EQ unset, while Dnt has a band with a gain of 3 in an EQ that is in; the
    // cell text tells the two apart.
    EXPECT_EQ(kick[7].text, "The EQ and filters are out: open to see their settings");

    const ConsoleChannelsModel all(index, Query(), true);
    // With unused strips shown, row 0 is 0x0104, which has number 1. Its insert B sits in column 5
    // and takes its state from insertIn[1].
    const auto& insertOnly = all.channels.rows[0].cells;
    EXPECT_EQ(insertOnly[1].text, "(no name)");
    EXPECT_EQ(insertOnly[5].chip, (Chip{"in", ConsoleTone::inkContext, false, "The insert is switched in"}));
    EXPECT_FALSE(insertOnly[5].faint);

    // Nothing matches: the channel table says so, the matrix table stands
    // empty although the session has none, the talkback table goes.
    const ConsoleChannelsModel none(index, Query("zzz"), false);
    EXPECT_EQ(none.channels.note, "0 shown");
    EXPECT_EQ(none.channels.empty, "No channel matches.");
    EXPECT_EQ(page.channels.empty, "No channel is set up.");
    ASSERT_TRUE(none.matrixInputs);
    EXPECT_EQ(none.matrixInputs->title, "Matrix Inputs");
    EXPECT_EQ(none.matrixInputs->empty, "No matrix input matches.");
    EXPECT_TRUE(none.matrixInputs->rows.empty());
    EXPECT_FALSE(none.talkbackInput);
}

TEST(ConsoleChannelsModel, MatrixAndTalkbackTables) {
    DigicoSession s;
    DigicoStrip mi = strip(0x0F01, 1, "Band L");
    DigicoStrip ti = strip(0x0C01, 1, "TB");
    s.sections.push_back({15, "Matrix Inputs", {mi}});
    s.sections.push_back({12, "Talkback", {ti}});
    const ConsoleIndex index(std::move(s));
    const ConsoleChannelsModel page(index, Query(), false);
    EXPECT_EQ(page.channels.title, "Input Channels");
    // Without an input section the channels table still exists under its usual title, with no rows
    // and a count of 0 in the toggle.
    EXPECT_TRUE(page.channels.rows.empty());
    EXPECT_EQ(page.toggleLabel, "Show channels with no name and nothing patched (0)");
    ASSERT_TRUE(page.matrixInputs);
    EXPECT_EQ(page.matrixInputs->note, "1 shown");
    // The matrix and talkback tables hold plain strings instead of cells. The label joins a prefix
    // and the strip's number, as in "Mi1", and the columns these strips give no data for stay
    // empty strings.
    EXPECT_EQ(page.matrixInputs->rows, (std::vector<std::vector<std::string>>{{"Mi1", "Band L", "", ""}}));
    ASSERT_TRUE(page.talkbackInput);
    EXPECT_EQ(page.talkbackInput->title, "Talkback");
    EXPECT_EQ(page.talkbackInput->note, "");
    EXPECT_EQ(page.talkbackInput->rows, (std::vector<std::vector<std::string>>{{"Ti1", "TB", "", "", ""}}));
}

TEST(ConsoleOutputsModel, FamiliesInOrderVanishingUnderASearch) {
    const ConsoleIndex index = session();
    const ConsoleOutputsModel page(index, Query(), false);
    ASSERT_EQ(page.tables.size(), 2u);
    EXPECT_EQ(page.tables[0].title, "Aux Outputs");
    // The unnamed aux strip is hidden as unused, yet its table stays while there is no search.
    // Searching for "drums" below removes the whole family instead.
    EXPECT_EQ(page.tables[0].note, "0 shown");
    EXPECT_EQ(page.tables[0].empty, "None set up.");
    EXPECT_EQ(page.tables[1].title, "Group Outputs");
    EXPECT_EQ(ids(page.tables[1]), (std::vector<int64_t>{0x0601, 0x0602}));
    const auto& keys = page.tables[1].rows[0].cells;
    ASSERT_EQ(keys.size(), ConsoleStripTableModel::columns(ConsoleStripTableModel::Kind::outputs).size());
    EXPECT_EQ(keys[0].text, "G1");
    EXPECT_EQ(keys[4].kind, Cell::Kind::text);

    const ConsoleOutputsModel searched(index, Query("drums"), false);
    ASSERT_EQ(searched.tables.size(), 1u);
    EXPECT_EQ(ids(searched.tables[0]), (std::vector<int64_t>{0x0602}));
    EXPECT_EQ(ConsoleOutputsModel(index, Query(), true).tables[0].note, "1 shown");
}

TEST(ConsoleStripTableModel, ColumnSetsAndEQTitle) {
    using Kind = ConsoleStripTableModel::Kind;
    // The sums leave out the flexible column, which has no width: 40 + 170 + 190 + 166 + 150 + 186
    // + 84 = 986 for channels, and 50 + 200 + 176 + 176 + 84 = 686 for outputs.
    EXPECT_EQ(ConsoleStripTableModel::fixedWidth(Kind::channels), 986);
    EXPECT_EQ(ConsoleStripTableModel::fixedWidth(Kind::outputs), 686);
    EXPECT_EQ(ConsoleStripTableModel::columns(Kind::channels)[6], (ConsoleStripTableModel::Column{"Direct out", {}}));
    EXPECT_EQ(ConsoleStripTableModel::eqColumn(Kind::outputs), 5u);
    const ConsoleIndex index = session();
    // Kick is strips[0] although it sorts last by number: sorting for the tables leaves the
    // session's own order alone.
    EXPECT_EQ(consoleEQTitle(index, index.session().sections[0].strips[0]), "5 Kick \u00B7 EQ");
    EXPECT_EQ(consoleEQTitle(index, index.session().sections[0].strips[1]), "2 (no name) \u00B7 EQ");
}
