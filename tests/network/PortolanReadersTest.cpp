/*
 * Golden-file test of the network readers: fixtures are opened through NetworkSource::open, turned
 * into text by testing::describe and compared byte for byte with stored texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "network/NetworkError.h"
#include "network/NetworkModel.h"
#include "network/PortolanReaders.h"
#include "NetworkDescribe.h"

namespace rigmere {
namespace {

const std::string fixtures = std::string(RIGMERE_FIXTURES) + "/network/";

std::string readFile(const std::string& path) {
    // A path that cannot be opened yields an empty string, so a missing golden shows up as a
    // mismatch.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Set RIGMERE_REGENERATE=1 to rewrite a golden file after a reviewed change.
void expectGolden(const std::string& actual, const std::string& goldenName) {
    std::string path = fixtures + goldenName;
    // Presence alone counts, so even a value of 0 rewrites; the new text is then read back and
    // compared with itself.
    if (std::getenv("RIGMERE_REGENERATE")) {
        std::ofstream(path, std::ios::binary) << actual;
    }
    EXPECT_EQ(actual, readFile(path)) << "golden " << goldenName;
}

std::string describeFile(const std::string& name) {
    return testing::describe(*NetworkSource::open(fixtures + name));
}

TEST(PortolanReaders, EachKindReadsIntoItsGoldenSource) {
    expectGolden(describeFile("stage-system.json"), "stage-system.expected.txt");
    expectGolden(describeFile("stage-report.html"), "stage-report.expected.txt");
    expectGolden(describeFile("stage-system-report.json"), "stage-system-report.expected.txt");
}

}  // namespace
}  // namespace rigmere
