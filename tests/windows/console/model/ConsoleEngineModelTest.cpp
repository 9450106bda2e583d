/*
 * Checks the five tables and the title a ConsoleEngineModel makes from a log file and a
 * ConsoleEngine. The log gives the engine's letter and its last started software version, the
 * ConsoleEngine the serial, settings, network and hardware, so each test pairs a one-line log with
 * an engine filled in by hand. The first test covers a full engine, the second one that gives
 * almost nothing, where the tables must still stand in their places with words for being empty.
 */
#include <gtest/gtest.h>

#include "ConsoleModelData.h"
#include "windows/console/model/ConsoleEngineModel.h"

using namespace rigmere;

namespace {

using Rows = std::vector<std::vector<std::string>>;

ConsoleEngine engine() {
    ConsoleEngine e;
    e.serial = "SD7Q-1234";
    e.hostName = "ENGINE-A";
    e.manufacturer = "Advantech";
    e.hostVersion = 12;
    e.hostTemperature = 48;
    e.fpgas = {{1, true, "2021-03-01", 55}, {2, false, "", std::nullopt}};
    e.sharcs = {{1, true, "2021-03-02", 60}};
    e.dmiSlots = {{1, true}, {2, false}};
    e.loops = {{"A", true, "2.5G", 96000}, {"B", true, "1G", std::nullopt}, {"C", false, "", std::nullopt}};
    // The version here, 1440, differs from the log's 1445 on purpose of telling the two sources
    // apart, and Unshown is a key the page has no row for.
    e.settings = {{"NetworkID", "1"}, {"SoftwareVersion", "1440"}, {"Unshown", "x"}, {"AutoSave", "1"},
                  {"SessionFileName", "D:\\Show.ses"}};
    e.adapters = {{"eth0", "", "00:11", "10.0.0.2", "255.0.0.0", "10.0.0.1", "no"},
                  {"eth1", "Intel LAN", "00:22", "192.168.1.2", "255.255.255.0", "", "yes"}};
    e.neighbours = {{"10.0.0.9", "aa:bb"}};
    return e;
}

}  // namespace

TEST(ConsoleEngineModel, TitleTablesAndTheSettingsOrder) {
    auto file = test::logFileOf(test::logLine("14/03/2024", "08:00:00", "starting software version 1445 on Engine B"));
    const ConsoleEngineModel page(*file, engine());
    EXPECT_EQ(page.title, "Engine B \u00B7 SD7Q-1234");
    // A lone log has no moment of a report.
    EXPECT_EQ(page.subtitle, "the engine's own report (report.json), its settings (SD7Q.INI) and its network "
                             "(network.txt), as written when the report was made");
    ASSERT_EQ(page.tables.size(), 5u);
    const auto& identity = page.tables[0].rows;
    // The log's last start wins over the setting.
    EXPECT_EQ(identity[2], (std::vector<std::string>{"Software", "1445"}));
    // The letter in brackets needs a log that names the engine; without one, as in the next test,
    // the row holds the bare number.
    EXPECT_EQ(identity[3], (std::vector<std::string>{"NetworkID", "1 (engine B)"}));
    // A setting the engine lacks keeps its row with an empty value, so the rows after it do not
    // shift.
    EXPECT_EQ(identity[4], (std::vector<std::string>{"OptocoreID", ""}));
    // An adapter with no second name goes by its first, eth0, while the other shows as Intel LAN
    // instead of eth1.
    EXPECT_EQ(page.tables[1].rows, (Rows{{"eth0", "10.0.0.2", "255.0.0.0", "00:11", "no"},
                                         {"Intel LAN", "192.168.1.2", "255.255.255.0", "00:22", "yes"}}));
    EXPECT_EQ(page.tables[2].rows, (Rows{{"10.0.0.9", "aa:bb"}}));
    // A missing temperature gives an empty cell, not 0. A loop joins speed and rate with a dot,
    // and loop B, which has no rate, shows its speed without the dot.
    EXPECT_EQ(page.tables[3].rows, (Rows{{"IMX host (version 12)", "", "", "48"},
                                         {"FPGA 1", "yes", "2021-03-01", "55"},
                                         {"FPGA 2", "no", "", ""},
                                         {"SHARC 1", "yes", "2021-03-02", ""},
                                         {"DMI slot 1", "yes", "", ""},
                                         {"DMI slot 2", "no", "", ""},
                                         {"Optocore loop A", "yes", "2.5G \u00B7 96000 Hz", ""},
                                         {"Optocore loop B", "yes", "1G", ""},
                                         {"Optocore loop C", "no", "", ""}}));
    // The order is the page's own: SessionFileName was given last and comes first. Keys already in
    // the identity table are not repeated, and Unshown is dropped.
    EXPECT_EQ(page.tables[4].rows, (Rows{{"SessionFileName", "D:\\Show.ses"}, {"AutoSave", "1"}}));
}

TEST(ConsoleEngineModel, NoLetterNoNetworkNoSettings) {
    auto file = test::logFileOf(test::logLine("14/03/2024", "08:00:00", "fan ok"));
    ConsoleEngine e;
    e.serial = "X";
    e.settings = {{"NetworkID", "2"}};
    const ConsoleEngineModel page(*file, e);
    EXPECT_EQ(page.title, "Engine \u00B7 X");
    // Neither a start in the log nor a SoftwareVersion setting: the row stays, with no value.
    EXPECT_EQ(page.tables[0].rows[2], (std::vector<std::string>{"Software", ""}));
    EXPECT_EQ(page.tables[0].rows[3], (std::vector<std::string>{"NetworkID", "2"}));
    EXPECT_TRUE(page.tables[1].rows.empty());
    EXPECT_EQ(page.tables[1].empty, "No adapter in the report.");
    EXPECT_EQ(page.tables[2].empty, "None.");
    EXPECT_TRUE(page.tables[4].rows.empty());
    EXPECT_EQ(page.tables[4].empty, "None.");
}
