/*
 * Checks the state behind comparing an open save with another: the other save, which of the two is
 * older, their diff, and the error of a load that failed. A comparison comes in as a ready index
 * through set or as a path through load, which reads the file with a dispatch. Without a worker a
 * change has taken effect when the call returns. With one, the change is handed out as work, the
 * work returns a step, and the change shows when that step is run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "IntercomModelData.h"
#include "util/UserError.h"
#include "windows/intercom/model/IntercomCompareModel.h"

using namespace rigmere;
namespace fs = std::filesystem;

namespace {

// The saved moment and the file's time are given separately and either may be absent, so a test
// can leave a save with one of them or with none.
std::shared_ptr<const IntercomIndex> indexAt(std::optional<int64_t> savedMillis, std::optional<int64_t> fileMillis,
                                             std::string name = "Festival Stage") {
    IntercomSystem system = rigmere::testing::exampleSystem();
    system.name = std::move(name);
    system.saved = savedMillis ? std::optional(Instant::fromMillis(*savedMillis)) : std::nullopt;
    system.fileModified = fileMillis ? std::optional(Instant::fromMillis(*fileMillis)) : std::nullopt;
    return std::make_shared<const IntercomIndex>(std::move(system));
}

// The dispatch of the application in small: saves and snapshots open as
// intercom files, "*.xml" as an empty Dante preset, anything else is refused.
shell::Dispatch fakeDispatch() {
    shell::Dispatch dispatch;
    dispatch.read = [](std::string_view data, const std::string& name,
                       std::optional<Instant> modified) -> shell::Dispatch::Opened {
        // The name decides before the bytes are looked at, so any content will do for an ".xml"
        // file.
        if (name.ends_with(".xml")) return Preset{};
        if (IntercomFile::claims(data)) return std::make_shared<const IntercomFile>(data, name, modified);
        throw UserError("This is not a file Rigmere reads.");
    };
    dispatch.attachNetwork = [](PresetIndex&) {};
    return dispatch;
}

// Gives each test a folder of its own on disk, as load takes a path and not bytes.
class CompareFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("rigmere-compare-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder_ / name;
        // The unnamed stream closes at the end of this statement, so the bytes are written before
        // the path is returned. A name in a folder that does not exist writes nothing and raises
        // no error; tests use this to get the path of a missing file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    fs::path folder_;
};

}  // namespace

TEST(IntercomCompareModel, MomentsDecideWhichSaveIsOlder) {
    struct Case {
        const char* what;
        std::optional<int64_t> ours, theirs;
        // Matters just where the moments cannot decide: the last two cases differ in this value
        // alone, and each keeps it.
        bool before;       // otherIsOlder before the load
        bool otherIsOlder;  // after
    };
    const Case cases[] = {
        {"equal moments: the loaded save is the older", 1000, 1000, false, true},
        {"loaded save newer", 1000, 2000, true, false},
        {"loaded save older", 2000, 1000, false, true},
        {"loaded save without a moment keeps the order", 1000, std::nullopt, false, false},
        {"a fresh model keeps true", 1000, std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This save has a file time alone and the loaded one a saved moment alone, so the two
        // kinds have to be compared with each other: 1000 here against 2000 there makes the loaded
        // save the newer.
        IntercomCompareModel model(indexAt(std::nullopt, c.ours));
        model.setOtherIsOlder(c.before);
        auto other = indexAt(c.theirs, std::nullopt, "Other");
        // Passing no order leaves the choice to the moments; passing true or false would set it.
        model.set(other, std::nullopt);
        EXPECT_EQ(model.otherIsOlder(), c.otherIsOlder);
        ASSERT_TRUE(model.diff());
        // Compares pointers, so the diff has to hold the very index it was given and not an equal
        // one.
        EXPECT_EQ(model.diff()->older, c.otherIsOlder ? other : model.self());
    }
}

TEST(IntercomCompareModel, FlippingTheOrderRecomputesAndAWindowOfLogsHasNoDiff) {
    IntercomCompareModel model(indexAt(1000, std::nullopt));
    int changes = 0;
    model.changed = [&] { ++changes; };
    auto other = indexAt(500, std::nullopt, "Other");
    model.set(other, true);
    EXPECT_EQ(model.diff()->older, other);
    // Swaps the two sides of the diff without loading anything again.
    model.setOtherIsOlder(false);
    EXPECT_EQ(model.diff()->older, model.self());
    model.setOtherIsOlder(false);  // the same value recomputes too
    // One call for set and one for each setOtherIsOlder, the repeated value included.
    EXPECT_EQ(changes, 3);

    // Without a save of its own the model still takes the other one, but has nothing to compare it
    // with.
    IntercomCompareModel logs(nullptr);
    logs.set(other, std::nullopt);
    EXPECT_EQ(logs.other(), other);
    EXPECT_FALSE(logs.diff());
}

TEST_F(CompareFiles, RefusedFilesKeepTheEarlierComparison) {
    const auto dispatch = fakeDispatch();
    auto self = test::saveFile();
    // Points to the index inside the file while sharing ownership of the file, so the index stays
    // valid for as long as the model holds it.
    IntercomCompareModel model(std::shared_ptr<const IntercomIndex>(self, self->index()));

    model.load(write("older.cca", intercomtest::showSave({.roles = 10})), dispatch);
    EXPECT_FALSE(model.errorMessage());
    ASSERT_TRUE(model.diff());
    // A copy, so that it can be compared with the model's changes after the failed loads below.
    const auto earlier = model.diff()->changes;
    EXPECT_FALSE(earlier.empty());

    struct Case {
        std::string file, bytes, said;
    };
    // The first file opens as a preset and the last makes the dispatch throw, yet both end in the
    // same sentence.
    const Case refusals[] = {
        {"festival.xml", "<preset/>", "festival.xml holds no Arcadia configuration to compare with."},
        {"EventLogExport.csv", intercomtest::eventLogCsv(),
         "EventLogExport.csv holds no Arcadia configuration to compare with."},
        // Another family's reader refuses it: the sentence is the intercom
        // window's own, the name as a file's name shows, override and all gone.
        {"n-\u202Eacc.json", "{\"notes\": {}}", "n-acc.json holds no Arcadia configuration to compare with."},
    };
    for (const Case& c : refusals) {
        model.load(write(c.file, c.bytes), dispatch);
        ASSERT_TRUE(model.errorMessage()) << c.file;
        EXPECT_EQ(model.errorMessage()->text(), c.said);
    }
    std::string damaged = intercomtest::showSave();
    // Half a save is refused in another way than a foreign file: the message starts with the
    // file's name and a colon, and the reason after it is not pinned here.
    damaged.resize(damaged.size() / 2);
    model.load(write("damaged.cca", damaged), dispatch);
    ASSERT_TRUE(model.errorMessage());
    EXPECT_TRUE(model.errorMessage()->text().starts_with("damaged.cca: ")) << model.errorMessage()->text();
    // The folder "gone" does not exist, so nothing was written and the path leads to no file. The
    // message names the file without its folder.
    model.load(write("gone/older.cca", ""), dispatch);
    ASSERT_TRUE(model.errorMessage());
    EXPECT_TRUE(model.errorMessage()->text().starts_with("older.cca: ")) << model.errorMessage()->text();
    // Five loads have failed by now, and the first comparison still stands unchanged beside the
    // error.
    ASSERT_TRUE(model.diff());
    EXPECT_EQ(model.diff()->changes, earlier);

    model.clearError();
    EXPECT_FALSE(model.errorMessage());
}

// Changes asked while earlier ones are still being read and compared: none
// shows before its work is done, each starts from the state the changes
// asked before it leave (though that has not shown yet), and each shows
// whole, the diff running the way its order says, in the order asked; a
// load that fails on the way says so and changes nothing else.
TEST_F(CompareFiles, ChangesAskedAwayShowWholeInTheOrderAsked) {
    std::vector<ModelWork> works;
    IntercomCompareModel model(indexAt(1000, std::nullopt));
    // Keeps each piece of work instead of running it, so the test decides when the reading is done
    // and when its result shows.
    model.setWorker([&](ModelWork work) { works.push_back(std::move(work)); });
    const auto older = indexAt(500, std::nullopt, "Older");
    const auto newer = indexAt(2000, std::nullopt, "Newer");
    model.set(older, std::nullopt);
    model.setOtherIsOlder(false);
    model.load(write("gone/missing.cca", ""), fakeDispatch());
    model.set(newer, std::nullopt);
    model.setOtherIsOlder(true);
    EXPECT_FALSE(model.other());
    EXPECT_FALSE(model.diff());

    // The reader runs ahead of the window, which takes each result later.
    std::vector<ModelStep> steps;
    // Runs all the reading and comparing, but none of the returned steps yet, so the model must
    // still look untouched.
    for (ModelWork& work : works) steps.push_back(work());
    EXPECT_FALSE(model.other()) << "a change showed before its turn";
    // This save stands at 1000. The save at 500 comes out older, the flip makes it the newer, and
    // the missing file adds just an error. The save at 2000 comes out newer, and the last flip
    // makes it the older. The error stays through the steps after the failed load.
    const struct {
        std::shared_ptr<const IntercomIndex> other;
        bool otherIsOlder;
        bool failed;
    } shown[] = {{older, true, false}, {older, false, false}, {older, false, true}, {newer, false, true}, {newer, true, true}};
    ASSERT_EQ(steps.size(), std::size(shown));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        EXPECT_EQ(model.other(), shown[i].other);
        EXPECT_EQ(model.otherIsOlder(), shown[i].otherIsOlder);
        ASSERT_TRUE(model.diff());
        // Both sides are checked after each step, so an order that shows before its matching diff
        // would fail here.
        EXPECT_EQ(model.diff()->older, shown[i].otherIsOlder ? shown[i].other : model.self());
        EXPECT_EQ(model.diff()->newer, shown[i].otherIsOlder ? model.self() : shown[i].other);
        EXPECT_EQ(model.errorMessage().has_value(), shown[i].failed);
    }
}
