#include <gtest/gtest.h>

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
    for (const auto& row : page.rows) out.push_back(row.number);
    return out;
}

}  // namespace

TEST(ConsoleCuesModel, GroupPickerCountsWithoutTheQuery) {
    const ConsoleIndex index = session({"Band", "Speech"});
    const ConsoleCuesModel page(index, Query("opening"), 0);
    EXPECT_EQ(page.groupItems, (std::vector<ConsoleCuesModel::GroupItem>{
                                   {"Every group", 0}, {"Band  (3)", 1}, {"Speech  (0)", 2}}));
    EXPECT_EQ(page.subtitle.substr(0, 8), "5 cues (");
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
    EXPECT_EQ(page.subtitle.substr(0, 8), "0 cues (");
}
