/*
 * Checks the model behind a log window: its title, the switches for level marks, the search and
 * the text put on the clipboard. A model starts from a LogFile and reports that it is reading
 * until load hands it the lines. After that, setShown and the query given to apply decide which
 * rows are shown. The selection holds line ids and is independent of those filters.
 */
#include <gtest/gtest.h>

#include "windows/intercom/model/IntercomLogModel.h"

using namespace rigmere;
using Model = IntercomLogModel;

namespace {

LogLine line(int64_t id, std::string stamp, std::string level, std::string source, std::string text) {
    return {id, std::move(stamp), std::move(level), std::move(source), std::move(text)};
}

std::vector<LogLine> exampleLines() {
    return {line(0, "2024-05-01 12:00:00.000", "INF", "neptune", "Started"),
            line(1, "2024-05-01 12:00:01.000", "ERR", "neptune", "Port 3 lost sync"),
            line(2, "2024-05-01 12:00:02.000", "warn", "sshd", "login refused"),
            line(3, "2024-05-01 12:00:03.000", "", "", "bare text"),
            line(4, "", "", "", ""),
            line(5, "2024-05-01 12:00:05.000", "ERR", "audio", "drop"),
            line(6, "2024-05-01 12:00:06.000", "WRN", "keypanel", "slow")};
}

}  // namespace

TEST(IntercomLogModel, TitleAndReading) {
    Model firmware(LogFile{"tmp/firmwareReport.txt", 10});
    // This path has a title of its own; the other one below shows its last path component.
    EXPECT_EQ(firmware.title(), "Firmware report");
    Model other(LogFile{"var/log/neptune.log", 10});
    EXPECT_EQ(other.title(), "neptune.log");
    EXPECT_EQ(other.countText(), "reading\u2026");
    const std::vector<LogLine> none;
    other.load(none);
    EXPECT_EQ(other.countText(), "0 of 0 lines");
    EXPECT_TRUE(other.levels().empty());
    // A second load keeps the first.
    const auto lines = exampleLines();
    other.load(lines);
    EXPECT_EQ(other.countText(), "0 of 0 lines");
}

TEST(IntercomLogModel, LevelsInByteOrderAndHiding) {
    const auto lines = exampleLines();
    Model model(LogFile{"var/log/neptune.log", 1});
    model.load(lines);
    // Byte order puts capitals before small letters, so warn comes last. The two lines with an
    // empty mark add no entry, which is why the counts sum to 5 of 7.
    const std::vector<Model::Level> levels = {{"ERR", 2}, {"INF", 1}, {"WRN", 1}, {"warn", 1}};
    EXPECT_EQ(model.levels(), levels);
    EXPECT_EQ(Model::levelItem(levels[0]), "ERR  (2)");
    EXPECT_EQ(model.levelsTitle(), "Levels");
    EXPECT_EQ(model.countText(), "7 of 7 lines");

    model.setShown("ERR", false);
    model.apply(Query());
    EXPECT_EQ(model.levelsTitle(), "Levels (3 of 4)");
    EXPECT_EQ(model.shown(), (std::vector<size_t>{0, 2, 3, 4, 6}));
    model.setShown("warn", false);
    model.apply(Query());
    EXPECT_EQ(model.levelsTitle(), "Levels (2 of 4)");
    // Seven lines less two ERR and one warn leaves four.
    EXPECT_EQ(model.countText(), "4 of 7 lines");
    model.setShown("ERR", true);
    model.apply(Query());
    EXPECT_EQ(model.levelsTitle(), "Levels (3 of 4)");
    model.showEveryMark();
    model.apply(Query());
    EXPECT_EQ(model.levelsTitle(), "Levels");
    EXPECT_EQ(model.shown().size(), 7u);
}

TEST(IntercomLogModel, SearchTestsTextSourceAndStamp) {
    const auto lines = exampleLines();
    Model model(LogFile{"x", 1});
    model.load(lines);
    const struct {
        const char* query;
        std::vector<size_t> shown;
    } cases[] = {{"sync", {1}}, {"SSHD", {2}}, {"12:00:05", {5}}, {"inf", {}}, {"nothing", {}}};
    for (const auto& c : cases) {
        model.apply(Query(c.query));
        EXPECT_EQ(model.shown(), c.shown) << c.query;
    }
}

TEST(IntercomLogModel, CopyTakesSelectedLinesInLogOrderEvenWhenHidden) {
    const auto lines = exampleLines();
    Model model(LogFile{"x", 1});
    model.load(lines);
    // The ids are given out of order; the set keeps them ascending, which here is also log order.
    model.selected() = {6, 1, 3};
    model.setShown("ERR", false);
    model.apply(Query("slow"));
    ASSERT_EQ(model.shown(), (std::vector<size_t>{6}));
    EXPECT_EQ(model.text(model.selected()),
              "2024-05-01 12:00:01.000  ERR  neptune  Port 3 lost sync\n"
              "2024-05-01 12:00:03.000  bare text\n"
              "2024-05-01 12:00:06.000  WRN  keypanel  slow");
    EXPECT_EQ(model.text({4}), "");
    // The empty line still takes its place as a line break. Breaks stand only between lines, so
    // none follows the last.
    EXPECT_EQ(model.text({4, 5}), "\n2024-05-01 12:00:05.000  ERR  audio  drop");
    EXPECT_EQ(model.text({}), "");

    // A click inside the selection acts on all of it, a click on another row on that row alone,
    // and a click on no row on nothing.
    EXPECT_EQ(model.menuRows(1), model.selected());
    EXPECT_EQ(model.menuRows(0), (std::set<int64_t>{0}));
    EXPECT_TRUE(model.menuRows(std::nullopt).empty());
    EXPECT_EQ(Model::copyTitle(0), "Copy Line");
    EXPECT_EQ(Model::copyTitle(1), "Copy Line");
    EXPECT_EQ(Model::copyTitle(5), "Copy 5 Lines");
}
