/*
 * Covers the comparison of the current preset with another save: loading it, choosing which side
 * is older, and what remains after a failed read. A fake reader stands in for the disk and picks
 * its outcome by path, while the last two tests use the model's own reader. The current preset has
 * one device, C, that the fake save lacks, so the direction of a comparison shows in whether C
 * counts as added or removed.
 */
#include "windows/dante/model/CompareModel.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "../PatchRig.h"

namespace rigmere {
namespace {

// Takes the preset by value, so callers can pass a temporary and get it back with its file name
// set.
Preset named(Preset preset, const char* fileName) {
    preset.fileName = fileName;
    return preset;
}

// Reads "older.xml" as a preset without C, "bad.xml" as an error.
Preset fakeRead(const std::string& path) {
    if (path == "bad.xml") throw std::runtime_error("This XML is not a Dante Controller preset.");
    return named(patchrig::preset({"A", "B"}, {{"A", "B"}}), path.c_str());
}

// Differs from the fake save by device C and its subscription to A.
std::shared_ptr<const PresetIndex> current() {
    return std::make_shared<const PresetIndex>(
        named(patchrig::preset({"A", "B", "C"}, {{"A", "B"}, {"A", "C"}}), "now.xml"));
}

TEST(CompareModel, NewModelHasNoComparison) {
    CompareModel model(current(), fakeRead);
    EXPECT_FALSE(model.diff());
    EXPECT_EQ(model.olderName(), "");
    EXPECT_EQ(model.newerName(), "now.xml");
}

TEST(CompareModel, SwapComparesTheOtherWay) {
    CompareModel model(current(), fakeRead);
    model.load("older.xml");
    ASSERT_TRUE(model.diff());
    EXPECT_EQ(model.olderName(), "older.xml");
    EXPECT_EQ(model.newerName(), "now.xml");
    // A copy, because the swap below replaces the model's diff.
    const PresetDiff forward = *model.diff();
    EXPECT_EQ(forward.summary.devicesAdded, 1);

    model.setOtherIsOlder(false);
    EXPECT_EQ(model.olderName(), "now.xml");
    EXPECT_EQ(model.newerName(), "older.xml");
    ASSERT_TRUE(model.diff());
    // The same device C now counts as removed, since the save without it has become the newer one.
    EXPECT_EQ(model.diff()->summary.devicesRemoved, 1);
    EXPECT_EQ(model.diff()->summary.devicesAdded, 0);
}

// The other save already counts as older, so the setter changes nothing. The diff must survive it,
// and the count of one shows that the kept preset is used without a second read.
TEST(CompareModel, AssigningTheSameValueRecomputes) {
    int reads = 0;
    CompareModel model(current(), [&](const std::string& path) {
        ++reads;
        return fakeRead(path);
    });
    model.load("older.xml");
    ASSERT_TRUE(model.diff());
    model.setOtherIsOlder(true);
    EXPECT_TRUE(model.diff());
    EXPECT_EQ(reads, 1);
}

TEST(CompareModel, FailedLoadKeepsTheEarlierComparison) {
    CompareModel model(current(), fakeRead);
    model.load("older.xml");
    const PresetDiff before = *model.diff();
    // The reader throws here. The model turns the exception into its error message and leaves the
    // other save, its name and the diff as they were.
    model.load("bad.xml");
    ASSERT_TRUE(model.errorMessage());
    EXPECT_EQ(model.errorMessage()->text(), "This XML is not a Dante Controller preset.");
    ASSERT_TRUE(model.diff());
    EXPECT_EQ(model.diff()->summary, before.summary);
    EXPECT_EQ(model.olderName(), "older.xml");

    model.load("other.xml");
    EXPECT_EQ(model.olderName(), "other.xml");
    EXPECT_TRUE(model.errorMessage());  // left for the alert to clear
    model.clearError();
    EXPECT_FALSE(model.errorMessage());
}

// A preset that is already read goes in without the reader, and it takes the older side by
// default.
TEST(CompareModel, GivenAtOpeningCountsAsOlder) {
    CompareModel model(current(), fakeRead);
    model.setOther(std::make_shared<const PresetIndex>(fakeRead("given.xml")));
    EXPECT_TRUE(model.otherIsOlder());
    EXPECT_EQ(model.olderName(), "given.xml");
    EXPECT_TRUE(model.diff());
}

TEST(CompareModel, ReadsFilesWithTheReadersSentence) {
    // No reader is passed, so the model uses its own. A missing file has to end as an error
    // message and not as an exception out of load.
    CompareModel model(current());
    model.load(std::string(RIGMERE_FIXTURES) + "/no/such/file.xml");
    EXPECT_TRUE(model.errorMessage());
    EXPECT_FALSE(model.diff());
}

}  // namespace
}  // namespace rigmere

namespace rigmere {
namespace {

TEST(CompareModel, ReadsAPresetFile) {
    const std::string dir = std::string(RIGMERE_FIXTURES) + "/preset/";
    // The current side is read by the same function the model uses for the other side, so both
    // files pass through one path.
    auto self = std::make_shared<const PresetIndex>(CompareModel::readFile(dir + "small-rig.xml"));
    CompareModel model(self);
    model.load(dir + "small-rig-before.xml");
    EXPECT_FALSE(model.errorMessage());
    ASSERT_TRUE(model.diff());
    EXPECT_EQ(model.olderName(), "small-rig-before.xml");
    EXPECT_GT(model.diff()->summary.total(), 0);
}

}  // namespace
}  // namespace rigmere
