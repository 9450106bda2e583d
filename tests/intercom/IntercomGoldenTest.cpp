#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "IntercomExample.h"
#include "intercom/IntercomCsv.h"
#include "intercom/IntercomDump.h"

// The example configuration's six lists, its dump and the changes between
// its two saves, byte for byte, with and without notes. The dump's golden
// file is what the command line prints, final line feed included.
// RIGMERE_UPDATE_GOLDEN=1 rewrites them; review the diff.

namespace rigmere {
namespace {

const std::string goldenDir = std::string(RIGMERE_FIXTURES) + "/intercom/golden/";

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

FileNotes exampleNotes() {
    FileNotes notes;
    notes.showName = "Summer Tour";
    notes.set("channel", 1, "Stage manager, all calls");
    notes.set("channel", 12, "Band \"board\" mix");
    return notes;
}

TEST(IntercomGolden, ListsWithAndWithoutNotes) {
    IntercomIndex index(testing::exampleSystem());
    for (IntercomCSVKind kind : allIntercomCSVKinds) {
        std::string name(rawValue(kind));
        expectGolden(name + ".csv", CSV::intercom(kind, index, FileNotes{}, nullptr));
        std::string withNotes = CSV::intercom(kind, index, exampleNotes(), nullptr);
        if (kind == IntercomCSVKind::channels)
            expectGolden(name + "-notes.csv", withNotes);
        else  // only the channel list reads the notes
            EXPECT_EQ(withNotes, CSV::intercom(kind, index, FileNotes{}, nullptr)) << name;
    }
}

TEST(IntercomGolden, Dump) {
    IntercomSystem system = testing::exampleSystem();
    std::string dump = IntercomDump::json(system);
    expectGolden("dump.json", dump + "\n");
    EXPECT_EQ(dump, IntercomDump::json(system));
    system.fileName = "elsewhere.cca";
    system.saved = Instant::fromSeconds(1.7e9);
    EXPECT_EQ(dump, IntercomDump::json(system));
}

TEST(IntercomGolden, Changes) {
    auto older = std::make_shared<const IntercomIndex>(testing::exampleSystem());
    auto newer = std::make_shared<const IntercomIndex>(testing::exampleSystemLater());
    auto diff = IntercomDiff::compare(older, newer);
    expectGolden("changes.csv", CSV::intercomChanges(diff));
    IntercomDiffSummary expected{1, 0, 3, 1, 1, 2, 8};
    EXPECT_EQ(diff.summary, expected);
    auto same = IntercomDiff::compare(older, older);
    EXPECT_EQ(CSV::intercomChanges(same), "\xEF\xBB\xBF" "Area,Change,Department,What,Field,Before,After\r\n");
}

}  // namespace
}  // namespace rigmere
