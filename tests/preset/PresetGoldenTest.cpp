#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SmallRig.h"
#include "preset/Dump.h"
#include "preset/PresetCsv.h"
#include "preset/PresetDiff.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"

// The small-rig fixture's dump and lists, read from its file, byte for byte. The golden files are
// what the command line prints (the dump with its final line feed), so its
// tests can reuse them. RIGMERE_UPDATE_GOLDEN=1 rewrites them; review the diff.

using namespace rigmere;

namespace {

const std::string goldenDir = std::string(RIGMERE_FIXTURES) + "/preset/golden/";

Preset readFixture(const std::string& fileName) {
    std::ifstream in(std::string(RIGMERE_FIXTURES) + "/preset/" + fileName, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return PresetParser::parse(bytes.str(), fileName, std::nullopt);
}

Preset readSmallRig() { return readFixture("small-rig.xml"); }

void expectGolden(const std::string& fileName, const std::string& actual) {
    std::string path = goldenDir + fileName;
    if (const char* update = std::getenv("RIGMERE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << fileName;
}

}  // namespace

// The value the other tests build in code is what the reader makes of the file.
TEST(PresetGolden, FixtureValueMatchesTheFile) {
    Preset read = readSmallRig();
    Preset built = fixtures::smallRig();
    EXPECT_EQ(read.name, built.name);
    EXPECT_EQ(read.description, built.description);
    EXPECT_EQ(read.version, built.version);
    ASSERT_EQ(read.devices.size(), built.devices.size());
    for (size_t i = 0; i < read.devices.size(); ++i) EXPECT_TRUE(read.devices[i] == built.devices[i]) << built.devices[i].name;
}

TEST(PresetGolden, DumpAndLists) {
    Preset rig = readSmallRig();
    expectGolden("small-rig.dump.json", Dump::json(rig) + "\n");
    PresetIndex index{rig};
    for (CSVKind kind : allCSVKinds) {
        if (kind == CSVKind::compare) {
            // What changed since the soundcheck save: a rename by device id,
            // repatches, a relabel with a line break, settings, an address, a flow.
            PresetDiff diff = PresetDiff::compare(readFixture("small-rig-before.xml"), rig);
            expectGolden("small-rig.compare.csv", CSV::compare(diff));
            continue;
        }
        expectGolden("small-rig." + std::string(rawValue(kind)) + ".csv", *CSV::list(kind, index));
    }
}
