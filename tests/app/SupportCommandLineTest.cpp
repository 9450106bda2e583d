/*
 * Runs the command line on a Dante Controller support export, as a zip and as its bare device
 * list, and holds exit codes, messages and written lists to expected text. The golden files
 * describe the shipped example, so the first test holds that example to its generator. The other
 * inputs are built in the tests: damaged or foreign files that must fail with one exact sentence,
 * and two devices sharing a name that must keep their own rows, counts and switch ports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "../fixtures/live/SameNamedDevices.h"
#include "../fixtures/live/SupportExportGenerator.h"
#include "../fixtures/zip/ZipBuilder.h"
#include "app/CommandLine.h"
#include "CliRun.h"

namespace fs = std::filesystem;
using rigmere::ziptest::Entry;
using rigmere::ziptest::ZipBuilder;

namespace rigmere {
namespace {

const std::string golden = std::string(RIGMERE_FIXTURES) + "/live/golden/";
const std::string example = std::string(RIGMERE_EXAMPLES) + "/DanteControllerSupport-20240305-140709.zip";

using clitest::readFile;

using clitest::Result;
using clitest::runCli;

class SupportCommandLineTest : public clitest::CliTest {};

TEST_F(SupportCommandLineTest, TheShippedExampleIsTheGeneratorsOutput) {
    // Compared byte for byte, so a change in what the generator makes by default fails here until
    // the shipped zip is made again.
    EXPECT_EQ(readFile(example), supportfixture::supportZip(supportfixture::ExportOptions{}))
        << "regenerate with: make_support_export 12 examples/DanteControllerSupport-20240305-140709.zip";
}

TEST_F(SupportCommandLineTest, EventsListIsMergedSortedAndRenumbered) {
    // Tests run with TZ=Europe/Berlin, which the golden file's local times assume.
    Result r = runCli({"--csv", "events", example, path("events.csv")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "wrote " + path("events.csv") + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(path("events.csv")), readFile(golden + "support.events.csv"));

    // The live statuses decide the patch list's dangling subscriptions.
    r = runCli({"--csv", "patch", example, path("patch.csv")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(readFile(path("patch.csv")), readFile(golden + "support.patch.csv"));
}

TEST_F(SupportCommandLineTest, DumpPrintsThePresetWithoutTheSnapshot) {
    Result r = runCli({"--dump", example});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, readFile(golden + "support.dump.json"));
    EXPECT_EQ(r.err, "");
    // A golden file regenerated with this text in it would satisfy the comparison above, but not
    // this check.
    EXPECT_EQ(r.out.find("Wireless-Rack lost clock sync"), std::string::npos);

    // The bare device list reads the same devices.
    std::string list = write("devices.json", supportfixture::devicesJson(supportfixture::ExportOptions{}));
    Result bare = runCli({"--dump", list});
    EXPECT_EQ(bare.code, 0);
    // The bare list's dump may differ from the zip's in this one piece, which is cut out first. If
    // it were absent, find would give npos and replace would throw. size() counts bytes, as
    // replace needs: the middle dot takes two in UTF-8.
    EXPECT_EQ(bare.out, r.out.replace(r.out.find(" \u00B7 foh-macbook"), std::string(" \u00B7 foh-macbook").size(), ""));
}

TEST_F(SupportCommandLineTest, BrokenArchivesPrintTheirSentence) {
    // A well-formed list of one device, so that in the zip64 and damaged cases it is the archive
    // that fails.
    const std::string oneDevice = R"([{"name":"Rack","media":{}}])";
    struct Case {
        std::string name;
        std::string bytes;
        std::string sentence;
    };
    // Each sentence shows how far reading got. A zip signature, PK 03 04, with nothing behind it
    // is a damaged archive, while PK 05 05 is no zip at all. object.zip keeps its list in a
    // subfolder, and it is found there, since the complaint is about the JSON. 0xFFFF is the entry
    // count by which a zip points to zip64. damaged.zip states 1 << 20 = 1,048,576 compressed
    // bytes for an entry that has far fewer.
    const Case cases[] = {
        {"cut.zip", "PK\x03\x04 and nothing of an archive",
         "The zip archive is damaged: its central directory end record is missing."},
        {"junk.zip", "PK\x05\x05 and nothing of an archive", "This is not a zip archive."},
        {"logs-only.zip", ZipBuilder().stored("logs/dc-events-1.log", "1\t1\tI\td\tm\n").build(),
         "This zip holds no devices.json \u2014 it is not a Dante Controller support-data export."},
        {"object.zip", ZipBuilder().stored("export/devices.json", "{\"devices\":[]}").build(),
         "This JSON is not the device list from a Dante Controller support-data export."},
        {"object.json", "  {\"devices\":[]}", "This JSON is not the device list from a Dante Controller support-data export."},
        {"zip64.zip", ZipBuilder().stored("devices.json", oneDevice).statedCount(0xFFFF).build(),
         "The zip archive uses zip64, which Rigmere does not read."},
        {"damaged.zip",
         ZipBuilder().stored("devices.json", oneDevice).add(Entry("logs/a-events-1.log", "x", 8).statingCompressed(1 << 20)).build(),
         "The zip archive is damaged: data of logs/a-events-1.log."},
        {"deep.json", std::string(100000, '[') + std::string(100000, ']'),
         "This file is not readable JSON. It is nested deeper than 512 levels."},
    };
    // The list and the dump must fail alike: code 1, nothing on standard output, and one error
    // line that starts with the input's path.
    for (const auto& c : cases) {
        std::string input = write(c.name, c.bytes);
        for (auto args : std::vector<std::vector<std::string>>{{"--csv", "events", input, path("out.csv")},
                                                                {"--dump", input}}) {
            Result r = runCli(args);
            EXPECT_EQ(r.code, 1) << c.name;
            EXPECT_EQ(r.out, "") << c.name;
            EXPECT_EQ(r.err, "error: " + input + ": " + c.sentence + "\n") << c.name;
        }
        EXPECT_FALSE(fs::exists(path("out.csv")));
    }
}

// Two amplifiers named "Amp 10": each list row carries its own device's counts and model.
TEST_F(SupportCommandLineTest, ListsKeepTwoDevicesOfOneNameApart) {
    const std::string list = write("devices.json", samenamed::supportDevices());
    // Returns the list's lines, header first, without their endings: getline takes the LF and
    // substr the CR before it. The exit code is checked with EXPECT because ASSERT needs a
    // function returning void.
    auto rowsOf = [&](const char* kind) {
        Result r = runCli({"--csv", kind, list, path(std::string(kind) + ".csv")});
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<std::string> rows;
        std::istringstream in(readFile(path(std::string(kind) + ".csv")));
        for (std::string line; std::getline(in, line);) rows.push_back(line.substr(0, line.size() - 1));  // CR
        return rows;
    };
    // Device, maker, model, … then the tx and rx channel counts, subscriptions in, feeds out, problems.
    auto counts = [](const std::string& row) {
        // Splits at each comma and ignores quotes, so it suits rows whose cells hold no comma. For
        // the first amplifier, cells 2, 23 and 25 give "D 20:4L 4/1". A row of 25 cells or fewer
        // comes back whole, so that a failed comparison prints it.
        std::vector<std::string> cells;
        std::istringstream in(row);
        for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
        return cells.size() > 25 ? cells[2] + " " + cells[23] + "/" + cells[25] : row;
    };
    const auto devices = rowsOf("devices");
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(counts(devices[1]), "D 20:4L 4/1");
    EXPECT_EQ(counts(devices[2]), "D 80:4L 2/0");

    const auto patch = rowsOf("patch");
    ASSERT_EQ(patch.size(), 7u);
    for (size_t r = 1; r < patch.size(); ++r) {
        // The channel label tells the amplifiers apart where the device name cannot: Left and
        // Right belong to the D 80:4L, other rows to the D 20:4L. The commas on both sides make
        // the search match a whole cell.
        const bool big = patch[r].find(",Left,") != std::string::npos || patch[r].find(",Right,") != std::string::npos;
        EXPECT_NE(patch[r].find(big ? ",Kestrel D 80:4L," : ",Kestrel D 20:4L,"), std::string::npos) << patch[r];
    }
}

// The same two amplifiers beside a network monitor's system file that holds a
// record of each: each row takes its own record's switch, port and speed.
TEST_F(SupportCommandLineTest, DevicesListPlacesTwoDevicesOfOneNameOnTheirOwnPorts) {
    const std::string list = write("devices.json", samenamed::supportDevices());
    struct Case {
        const char* what;
        bool d20Secondary;
        std::string d20, d80;  // Switch, Port, Link speed, Live IP of each "Amp 10"
    } cases[] = {
        {"a record for each", false, "STAGE-SW1|14|1G|192.168.20.31", "FOH-SW1|15|100M|192.168.20.32"},
        {"the D 20:4L's second interface first in port order", true, "FOH-SW1|3|1G|192.168.20.31",
         "FOH-SW1|15|100M|192.168.20.32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string suffix = c.d20Secondary ? "-2" : "-1";
        const std::string system = write("system" + suffix + ".json", samenamed::ampsSystemJson(true, c.d20Secondary));
        Result r = runCli({"--csv", "devices", list, path("d" + suffix + ".csv"), "--network", system});
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::vector<std::string>> rows;
        std::istringstream in(readFile(path("d" + suffix + ".csv")));
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> cells;
            std::istringstream cellsIn(line.substr(0, line.size() - 1));  // CR
            for (std::string cell; std::getline(cellsIn, cell, ',');) cells.push_back(cell);
            rows.push_back(cells);
        }
        ASSERT_EQ(rows.size(), 4u);
        const auto& header = rows[0];
        // Looked up by heading, so columns added ahead of it do no harm. Without the heading, at
        // becomes header.size() and the assertion below stops the test.
        const size_t at = static_cast<size_t>(std::find(header.begin(), header.end(), "Switch") - header.begin());
        ASSERT_LT(at + 3, header.size());
        // Joins four cells in the form of the expected strings. getline yields no cell after a
        // trailing comma, so a row can be shorter than the header; it then gives a marker instead
        // of a read past its end.
        auto placement = [&](const std::vector<std::string>& row) {
            return row.size() <= at + 3 ? std::string("<short row>")
                                        : row[at] + "|" + row[at + 1] + "|" + row[at + 2] + "|" + row[at + 3];
        };
        // The model shows which amplifier the row is before its placement is compared. Between the
        // cases only the D 20:4L moves, from STAGE-SW1 port 14 to FOH-SW1 port 3.
        EXPECT_EQ(rows[1][2], "D 20:4L");
        EXPECT_EQ(placement(rows[1]), c.d20);
        EXPECT_EQ(rows[2][2], "D 80:4L");
        EXPECT_EQ(placement(rows[2]), c.d80);
    }
}

}  // namespace
}  // namespace rigmere
