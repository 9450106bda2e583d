/*
 * Compares the shipped example files with the fixtures that generate them, and then their CSV
 * lists and JSON dumps with stored golden files. A change in the output shows up as a difference,
 * and RIGMERE_UPDATE_GOLDEN accepts it by rewriting the stored files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../fixtures/console/ConsoleExamples.h"
#include "console/ConsoleCsv.h"
#include "console/ConsoleDump.h"

using namespace rigmere;

// The shipped console examples, every list and the dump of each, against
// golden files. RIGMERE_UPDATE_GOLDEN=1 rewrites the golden files.
namespace {

const std::string examples = std::string(RIGMERE_FIXTURES) + "/../../examples/";
const std::string golden = std::string(RIGMERE_FIXTURES) + "/console/golden/";

// Binary mode keeps the CRLF line ends as they are. A file that cannot be opened reads as empty
// text, so a missing golden file fails the comparison.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void check(const std::string& name, const std::string& actual) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // slurp reads it back.
    if (std::getenv("RIGMERE_UPDATE_GOLDEN")) std::ofstream(golden + name, std::ios::binary) << actual;
    EXPECT_EQ(actual, slurp(golden + name)) << name;
}

}  // namespace

TEST(ConsoleGolden, ExamplesMatchTheirGenerator) {
    using namespace rigmere::fixtures;
    Bytes session = exampleSession();
    EXPECT_EQ(slurp(examples + "tour-show.ses"), std::string(session.begin(), session.end()));
    EXPECT_EQ(slurp(examples + "Log.txt"), exampleLog());
    Bytes report = exampleReport();
    EXPECT_EQ(slurp(examples + "engine-a_20240315_091500.ddr"), std::string(report.begin(), report.end()));
}

TEST(ConsoleGolden, ListsAndDumps) {
    for (const std::string name : {"tour-show.ses", "Log.txt", "engine-a_20240315_091500.ddr"}) {
        std::string bytes = slurp(examples + name);
        ConsoleFile file(ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), name, std::nullopt);
        for (ConsoleCSVKind kind : ConsoleCSVKinds::allCases) {
            // Kinds the file has no data for get no golden file; the others are named like
            // Log.txt.loads.csv.
            if (CSV::consoleMissing(kind, file)) continue;
            check(name + "." + ConsoleCSVKinds::rawValue(kind) + ".csv", CSV::console(kind, file));
        }
        check(name + ".json", ConsoleDump::json(file));
    }
}

TEST(ConsoleGolden, ReportEngine) {
    std::string bytes = slurp(examples + "engine-a_20240315_091500.ddr");
    ConsoleFile file(ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                     "engine-a_20240315_091500.ddr", std::nullopt);
    ASSERT_TRUE(file.engine());
    const ConsoleEngine& e = *file.engine();
    EXPECT_EQ(e.engineLetter(), "A");
    EXPECT_EQ(e.serial, "SD7Q-00417");
    EXPECT_EQ(e.settings.at("RemotePassword"), "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(e.hostName, "SD7Q-ENGINE-A");
    EXPECT_EQ(e.adapters.at(0).address, "192.168.1.20");
    EXPECT_EQ(e.neighbours.size(), 2u);
    EXPECT_EQ(file.reportMoment(), "2024-03-15 09:15:00");
    EXPECT_EQ(file.session()->devices.size(), 3u);
}
