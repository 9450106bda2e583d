#include <gtest/gtest.h>

#include <numeric>

#include "windows/console/model/ConsoleCuesModel.h"

using namespace rigmere;

namespace {

DigicoCue cue(int64_t number, std::string name, int64_t group, std::string note = "") {
    DigicoCue c;
    c.id = number;
    c.number = number;
    c.name = std::move(name);
    c.group = group;
    c.note = std::move(note);
    c.stored = "2024-03-14 09:00";
    return c;
}

ConsoleIndex session(std::vector<std::string> groups) {
    DigicoSession s;
    s.groups = std::move(groups);
    s.cues = {cue(100, "Opening", 1), cue(105, "", 1, "house to half"), cue(200, "Walk in", 1), cue(300, "Speech", 0),
              cue(400, "Encore", 7)};
    return ConsoleIndex(std::move(s));
}

std::vector<std::string> numbers(const ConsoleCuesModel& page) {
    std::vector<std::string> out;
    for (const auto& row : page.rows) out.push_back(row.number.text());
    return out;
}

}  // namespace

TEST(ConsoleCuesModel, GroupPickerCountsWithoutTheQuery) {
    const ConsoleIndex index = session({"Band", "Speech"});
    const ConsoleCuesModel page(index, Query("opening"), 0);
    EXPECT_EQ(page.groupItems, (std::vector<ConsoleCuesModel::GroupItem>{
                                   {"Every group", 0}, {"Band  (3)", 1}, {"Speech  (0)", 2}}));
    EXPECT_EQ(page.subtitle.text().substr(0, 8), "5 cues (");
    EXPECT_EQ(page.countText(), "1 of 5");

    const struct {
        const char* search;
        int64_t group;
        std::vector<std::string> expected;
    } cases[] = {
        {"", 0, {"1.00", "1.05", "2.00", "3.00", "4.00"}},
        // A group beyond the names, or 0, shows under every group only.
        {"", 1, {"1.00", "1.05", "2.00"}},
        {"", 2, {}},
        {"1.05", 0, {"1.05"}},
        {"band", 0, {"1.00", "1.05", "2.00"}},  // the group's name
        {"09:00", 0, {}},                        // the stored time is not searched
        {"half", 1, {"1.05"}},
    };
    for (const auto& c : cases) EXPECT_EQ(numbers(ConsoleCuesModel(index, Query(c.search), c.group)), c.expected) << c.search;

    const ConsoleCuesModel all(index, Query(), 0);
    EXPECT_TRUE(all.rows[1].unnamed);
    EXPECT_EQ(all.rows[1].name, "(no name)");
    EXPECT_EQ(all.rows[0].group, "Band");
    EXPECT_EQ(all.rows[4].group, "");
}

TEST(ConsoleCuesModel, NoGroupNamesNoPickerAndNoCues) {
    EXPECT_TRUE(ConsoleCuesModel(session({}), Query(), 0).groupItems.empty());
    const ConsoleIndex none{DigicoSession{}};
    const ConsoleCuesModel page(none, Query(), 0);
    EXPECT_EQ(page.countText(), "0 of 0");
    EXPECT_EQ(page.subtitle.text().substr(0, 8), "0 cues (");
}

// At the window's least width the page is short of the fixed columns and
// the MIDI column's least: the name, group and note columns give up room in
// proportion, down to their kept share, while the number and the stored time
// keep theirs, so every column stays in sight. With room, nothing changes.
TEST(ConsoleCuesModel, AShortTableFitsByNarrowingItsTextColumnsOnly) {
    const auto& columns = ConsoleCuesModel::columns();
    const double fixed = 70 + 250 + 190 + 190 + 128;
    const double least = ConsoleCuesModel::leastInner();
    EXPECT_DOUBLE_EQ(least, 70 + (250 + 190 + 190) * ConsoleCuesModel::keptShare + ConsoleCuesModel::leastFlexible + 128);
    struct Case {
        double inner;
        bool roomy;
    };
    // The least, the page of a window of 1184 points (888 with a scroll
    // bar), just short of the fixed widths, just enough, and a wide window.
    for (const Case c : {Case{least, false}, Case{888, false}, Case{fixed + ConsoleCuesModel::leastFlexible - 1, false},
                         Case{fixed + ConsoleCuesModel::leastFlexible, true}, Case{1400, true}}) {
        SCOPED_TRACE(c.inner);
        const auto widths = ConsoleCuesModel::columnWidths(c.inner);
        ASSERT_EQ(widths.size(), columns.size());
        EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), c.inner, 1e-6) << "every column in sight";
        EXPECT_DOUBLE_EQ(widths[0], 70);
        EXPECT_DOUBLE_EQ(widths[5], 128);
        EXPECT_GE(widths[4], ConsoleCuesModel::leastFlexible - 1e-6);
        for (size_t column : {1, 2, 3}) {
            if (c.roomy) {
                EXPECT_DOUBLE_EQ(widths[column], *columns[column].width) << columns[column].title;
            } else {
                EXPECT_LT(widths[column], *columns[column].width) << columns[column].title;
                EXPECT_GE(widths[column], *columns[column].width * ConsoleCuesModel::keptShare - 1e-6) << columns[column].title;
            }
        }
        if (c.roomy) {
            EXPECT_DOUBLE_EQ(widths[4], c.inner - fixed);
        }
    }
}
