/*
 * Checks how the event log model turns a parsed CSV export into tiles, a unit list, filtered rows
 * and display text. The tests build a log from literal CSV, construct the model on it and compare
 * what the model reports. Rows are identified by their zero-based position in the log. The
 * filtered results come from the last apply call, while the tiles describe the log as a whole.
 */
#include <gtest/gtest.h>

#include "windows/intercom/model/IntercomEventLogModel.h"

using namespace rigmere;
using Model = IntercomEventLogModel;

namespace {

// Levels 0, 1, 2, 3 and 0 give one warning and two errors. The units are Pack 3, named twice, Pack
// 30 and 16777216, so three in all. The last row has no readable stamp and names no unit. Changing
// a row here shifts the expected indices and counts in the tests below.
IntercomEventLog exampleLog() {
    return IntercomEventLog("Event Log Export - 2024-05-01\r\n"
                            "timestamp,level,eventCode,description\r\n"
                            "2024-05-01T12:00:00.000Z,0,100,Beltpack Pack 3 online\r\n"
                            "2024-05-01T12:01:00.000Z,1,205,Beltpack Pack 30 offline\r\n"
                            "2024-05-01T12:02:00.500Z,2,301,Transceiver 16777216 PTP is unlocked\r\n"
                            "2024-05-01T12:03:00.000Z,3,410,Beltpack Pack 3 error\r\n"
                            "no clock,0,411,Config saved\r\n");
}

// Applies before reading, because shown() holds the result of the latest apply.
std::vector<size_t> shown(Model& model, Model::Filters filters, const char* query = "") {
    model.apply(filters, Query(query));
    return model.shown();
}

}  // namespace

TEST(IntercomEventLogModel, TilesDescribeTheWholeLog) {
    const IntercomEventLog log = exampleLog();
    Model model(log);
    EXPECT_EQ(model.subtitle(), "Exported 2024-05-01 \u00B7 times are the unit's own clock, in UTC, and only as right "
                                "as that clock was set");
    const std::vector<Model::Tile> tiles = {
        {"5", "Events", false}, {"1", "Warnings", true}, {"2", "Errors", true}, {"3", "Units named", false}};
    EXPECT_EQ(model.tiles(), tiles);
    ASSERT_EQ(model.unitItems().size(), 4u);
    EXPECT_EQ(model.unitItems()[0], (Model::UnitItem{"Every unit", ""}));
    EXPECT_EQ(model.unitItems()[1].unit, "16777216");
    // Narrows the rows on purpose, to prove that the tiles ignore floor, unit and search.
    shown(model, {2, "Pack 3", true}, "x");
    EXPECT_EQ(model.tiles(), tiles);

    // A log with headings but no events, and no date on its first line.
    const IntercomEventLog empty("Event Log Export\r\ntimestamp,level,eventCode,description\r\n");
    Model none(empty);
    EXPECT_EQ(none.tiles()[0].value, "0");
    EXPECT_FALSE(none.tiles()[1].warn);
    EXPECT_EQ(none.countText(), "0 of 0");
    EXPECT_TRUE(none.shown().empty());
}

TEST(IntercomEventLogModel, FloorsUnitsSearchAndOrderCombine) {
    const IntercomEventLog log = exampleLog();
    Model model(log);
    const struct {
        Model::Filters filters;
        const char* query;
        std::vector<size_t> shown;
    } cases[] = {
        {{0, "", false}, "", {0, 1, 2, 3, 4}},
        {{0, "", true}, "", {4, 3, 2, 1, 0}},
        {{1, "", false}, "", {1, 2, 3}},  // warnings and errors
        {{2, "", false}, "", {2, 3}},     // level 3 is an error too
        {{0, "Pack 3", false}, "", {0, 3}},  // exactly that unit, not Pack 30
        {{0, "pack 3", false}, "", {}},      // case-sensitive
        {{0, "", false}, "unlocked", {2}},
        {{0, "", false}, "12:03", {3}},      // the stamp as stored
        {{0, "", false}, "01T12", {0, 1, 2, 3}},  // its T can match
        {{1, "Pack 3", true}, "error", {3}},
    };
    // The cases share one model, so each apply must fully replace the filters of the case before.
    for (const auto& c : cases) {
        EXPECT_EQ(shown(model, c.filters, c.query), c.shown) << c.query << " floor " << c.filters.floor;
        EXPECT_EQ(model.countText(), std::to_string(c.shown.size()) + " of 5");
    }
}

TEST(IntercomEventLogModel, ClockAndBadges) {
    EXPECT_EQ(Model::clock("2024-05-01T12:00:00.000Z"), "2024-05-01  12:00:00.000");
    EXPECT_EQ(Model::clock("no clock"), "no clock");
    // Each T becomes two blanks and the Z is dropped, so two Ts give four blanks.
    EXPECT_EQ(Model::clock("TZT"), "    ");
    EXPECT_EQ(Model::badge(0), Model::Badge::none);
    EXPECT_EQ(Model::badge(1), Model::Badge::warning);
    EXPECT_EQ(Model::badge(2), Model::Badge::error);
    EXPECT_EQ(Model::badge(3), Model::Badge::error);
}

// The export's date and the units named in its events, with a bell each, as
// the page shows them: the bell as U+FFFD; the filter keeps the unit as written.
TEST(IntercomEventLogModel, TheExportsOwnTextsShowABellAsAReplacement) {
    const IntercomEventLog log("Event Log Export - 2024\a-05-01\r\n"
                               "timestamp,level,eventCode,description\r\n"
                               "2024-05-01T12:00:00.000Z,0,100,Beltpack Pack\a3 online\r\n");
    const Model model(log);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(model.subtitle().text().rfind("Exported 2024\uFFFD-05-01 \u00B7 ", 0), 0u) << model.subtitle();
    ASSERT_EQ(model.unitItems().size(), 2u);
    EXPECT_EQ(model.unitItems()[1], (Model::UnitItem{"Pack\uFFFD3", "Pack\a3"}));
}
