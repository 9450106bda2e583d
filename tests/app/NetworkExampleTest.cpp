/*
 * Checks that the shipped network example fits the shipped preset. One test compares the system
 * file with what its generator produces now. The other exports the device and patch lists through
 * the command line, parses the CSV back into rows keyed by column name, and checks the placement
 * of each row. Looking cells up by name keeps the checks independent of column order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

#include "../fixtures/network/PortolanGenerator.h"
#include "CliRun.h"
#include "app/CommandLine.h"

namespace fs = std::filesystem;

namespace rigmere {
namespace {

using clitest::readFile;
using clitest::Result;
using clitest::runCli;

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";
const std::string systemFile = examples + "festival-stage-network.json";
const std::string preset = examples + "festival-stage.xml";

// The lists' rows as column name → cell (byte-order mark, CRLF and quoted
// cells undone).
std::vector<std::map<std::string, std::string>> rowsOf(std::string text) {
    // The mark is three bytes long. Left in place, it would become part of the first column's name
    // and lookups of that column would fail.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // Starts with one empty line so that there is always a last line to add cells to.
    std::vector<std::vector<std::string>> lines(1);
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the extra step skips its twin. The
            // cell "a ""b"", c" comes out as a "b", c with its comma kept as text.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') cell += '"', ++i;
            else if (c == '"') quoted = false;
            else cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            lines.back().push_back(std::move(cell));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // cell.
            cell.clear();
        } else if (c == '\r') {
        } else if (c == '\n') {
            // The line break completes the last cell of a row, so the text has to end with one. A
            // blank line still yields a row with one empty cell.
            lines.back().push_back(std::move(cell));
            cell.clear();
            lines.emplace_back();
        } else {
            cell += c;
        }
    }
    // Drops the line opened by the final line break. For an empty text nothing is left, and the
    // loop below then makes no rows and never touches a header.
    if (lines.back().empty()) lines.pop_back();
    std::vector<std::map<std::string, std::string>> rows;
    for (size_t r = 1; r < lines.size(); ++r) {
        std::map<std::string, std::string> row;
        // Stops at the shorter of header and row. A column missing from a short row is absent from
        // the map, so asking for it with at() throws instead of reading as empty.
        for (size_t c = 0; c < lines[0].size() && c < lines[r].size(); ++c) row[lines[0][c]] = lines[r][c];
        rows.push_back(std::move(row));
    }
    return rows;
}

class NetworkExampleTest : public clitest::CliTest {};

// Regenerate with examples/make_network_example.cpp when the generator changes.
TEST_F(NetworkExampleTest, TheShippedSystemFileIsTheGeneratorsOutput) {
    // Compares with == inside EXPECT_TRUE, so a mismatch reports a plain false and does not print
    // both files in full.
    EXPECT_TRUE(readFile(systemFile) == portolanfixture::systemFile(portolanfixture::festivalStage()));
}

TEST_F(NetworkExampleTest, TheShippedSystemPlacesEveryDeviceOfTheShippedPreset) {
    std::string devices = out("devices.csv");
    Result r = runCli({"--network", systemFile, "--csv", "devices", preset, devices});
    ASSERT_EQ(r.code, 0) << r.err;
    auto rows = rowsOf(readFile(devices));
    // Fixes the number of devices, since the loop below would pass without checking anything if
    // the list were empty.
    ASSERT_EQ(rows.size(), 36u);
    std::map<std::string, std::map<std::string, std::string>> byName;
    for (const auto& row : rows) {
        EXPECT_FALSE(row.at("Switch").empty()) << row.at("Device");
        EXPECT_FALSE(row.at("Port").empty()) << row.at("Device");
        EXPECT_FALSE(row.at("Link speed").empty()) << row.at("Device");
        // The address found on the network must be the one the preset gives for the primary
        // interface.
        EXPECT_EQ(row.at("Live IP"), row.at("Primary IP")) << row.at("Device");
        byName[row.at("Device")] = row;
    }
    // The primary interface is the device's placement, not its secondary one.
    EXPECT_EQ(byName["FOH-Console"].at("Switch"), "FOH-Core");
    // A device missing from the list would give an empty row here, and at() would then throw and
    // fail the test.
    EXPECT_EQ(byName["FOH-Console"].at("Port"), "1");
    EXPECT_EQ(byName["MON-Console"].at("Switch"), "Stage-L");
    EXPECT_EQ(byName["Stage-Box-1"].at("Switch"), "Stage-L");
    EXPECT_EQ(byName["Stage-Box-2"].at("Switch"), "Stage-R");
    // The two amplifiers differ in speed, so a constant in that column could not satisfy both
    // checks.
    EXPECT_EQ(byName["Amp-R2"].at("Link speed"), "100M");
    EXPECT_EQ(byName["Amp-L1"].at("Link speed"), "1G");

    std::string patch = out("patch.csv");
    r = runCli({"--csv", "patch", preset, patch, "--network", systemFile});
    ASSERT_EQ(r.code, 0) << r.err;
    // Both counters show that the example contains the interesting cases. Without them, a patch
    // list lacking such rows would pass unnoticed.
    size_t crossing = 0, gone = 0;
    for (const auto& row : rowsOf(readFile(patch))) {
        EXPECT_FALSE(row.at("Receiver switch").empty()) << row.at("Receiver");
        EXPECT_FALSE(row.at("Receiver port").empty()) << row.at("Receiver");
        if (row.at("Transmitter") == "Old-Stage-Box") {
            // A device the preset still names but the rig no longer holds.
            EXPECT_EQ(row.at("Transmitter switch"), "");
            ++gone;
            // Skipped before the comparison below, where its empty switch would count as crossing
            // from one switch to another.
            continue;
        }
        // A receiver without a source has no transmitter to place, though its own switch and port
        // were checked above.
        if (row.at("Transmitter").empty()) continue;
        EXPECT_FALSE(row.at("Transmitter switch").empty()) << row.at("Transmitter");
        EXPECT_FALSE(row.at("Transmitter port").empty()) << row.at("Transmitter");
        // Counts patches whose two ends sit on different switches, such as one between FOH-Console
        // on FOH-Core and Stage-Box-1 on Stage-L.
        if (row.at("Transmitter switch") != row.at("Receiver switch")) ++crossing;
    }
    EXPECT_GT(crossing, 0u);
    EXPECT_GT(gone, 0u);

    // Both options are given, and --no-network wins over the pinned file. The column has to be
    // absent altogether, not just empty.
    r = runCli({"--csv", "devices", preset, devices, "--network", systemFile, "--no-network"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const auto& row : rowsOf(readFile(devices))) EXPECT_EQ(row.count("Switch"), 0u);
}

}  // namespace
}  // namespace rigmere
