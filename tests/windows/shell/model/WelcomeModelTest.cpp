#include "windows/shell/model/WelcomeModel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "util/FileError.h"
#include "util/UserError.h"
#include "windows/intercom/model/IntercomCompareModel.h"
#include "windows/shell/model/ViewedDocument.h"
#include "windows/switches/model/SwitchOpener.h"
#include "HostileFileNames.h"

using namespace rigmere;
using namespace rigmere::shell;

namespace {

namespace fs = std::filesystem;

// Bytes beginning "BAD" are refused the way a reader refuses; anything else
// opens as a preset.
Dispatch fakeDispatch() {
    Dispatch dispatch;
    dispatch.read = [](std::string_view data, const std::string&, std::optional<Instant>) -> Dispatch::Opened {
        if (data.starts_with("BAD")) throw UserError("This is not a file Rigmere reads.");
        return Preset{};
    };
    dispatch.label = [](std::string_view path) { return path.ends_with(".xml") ? "preset" : "file"; };
    return dispatch;
}

// The application around the window, as the welcome window's logic sees it.
class FakeHost : public WelcomeHost {
public:
    int dismissals = 0;
    bool open = false;

    void dismiss() override { ++dismissals; }
    bool documentsOpen() const override { return open; }
};

// What the document controller reports for a path it read through the
// dispatch: the document, or the reason after the file's name.
DocumentOpening readThrough(const Dispatch& dispatch, const std::string& path) {
    try {
        ViewedDocument::open(path, dispatch);
        return {.document = true};
    } catch (const std::exception& failure) {
        return {.document = false, .error = failureAfterName(failure)};
    }
}

class WelcomeModelTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("rigmere-welcome-" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

const auto everythingExists = [](const std::string&) { return true; };

}  // namespace

TEST_F(WelcomeModelTest, RecentListDropsVanishedEntriesBeforeCountingSix) {
    WelcomeModel model(fakeDispatch(), std::nullopt, "/home/sam");
    const std::set<std::string> vanished = {"/gone/1.xml", "/gone/2.xml"};
    std::vector<std::string> stored = {"/gone/1.xml", "/home/sam/shows/a.xml", "/gone/2.xml"};
    for (int i = 0; i < 6; ++i) stored.push_back("/srv/show/" + std::to_string(i) + ".cfg");
    model.appear(stored, [&](const std::string& path) { return !vanished.contains(path); });

    EXPECT_TRUE(model.closesItself());
    EXPECT_EQ(model.recentPaths().size(), 7u) << "the whole list is kept";
    const auto rows = model.recentRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].path, "/home/sam/shows/a.xml");
    EXPECT_EQ(rows[0].kind, "preset");
    EXPECT_EQ(rows[0].name, "a.xml");
    EXPECT_EQ(rows[0].folder, "~/shows");
    EXPECT_EQ(rows[5].path, "/srv/show/4.cfg");
    EXPECT_EQ(rows[5].folder, "/srv/show");
    EXPECT_EQ(model.recentCaption(), "Opened lately");

    // Another appearance rebuilds the list from what is stored now.
    model.appear({"/gone/1.xml"}, [&](const std::string& path) { return !vanished.contains(path); });
    EXPECT_TRUE(model.recentRows().empty());
    EXPECT_EQ(model.recentCaption(), "No files opened yet");
}

// A recent row names its file as every other place does: an override cannot
// show another name and extension, a control is no box and no second line,
// and a long name keeps its start and its extension. The row still opens
// the path as stored.
TEST_F(WelcomeModelTest, RecentRowsShowHostileNamesAsFileNames) {
    for (const auto& c : hostile::fileNames()) {
        const std::string folder = "/home/sam/in\u202Ebox\n";
        const std::string path = folder + "/" + c.name;
        WelcomeModel model(fakeDispatch(), std::vector<std::string>{path}, "/home/sam");
        model.appear({}, everythingExists);
        const auto rows = model.recentRows();
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].path, path) << c.what;
        EXPECT_EQ(rows[0].name, c.shown) << c.what;
        EXPECT_EQ(rows[0].folder, "~/inbox\uFFFD") << c.what;
        // The tip is the whole path, never cut.
        EXPECT_EQ(rows[0].tip.text().rfind("/home/sam/inbox\uFFFD/", 0), 0u) << c.what;
        EXPECT_EQ(rows[0].tip.text().find('\n'), std::string::npos) << c.what;
        EXPECT_EQ(rows[0].tip.text().find("\u202E"), std::string::npos) << c.what;
        EXPECT_EQ(rows[0].tip.text().find("\u2026"), std::string::npos) << c.what;
    }
}

TEST_F(WelcomeModelTest, GivenRecentsAreListedUntestedAndTheWindowStays) {
    WelcomeModel model(fakeDispatch(), std::vector<std::string>{"/nowhere/x.xml", "/nowhere/y.xml"}, "/home/sam");
    model.appear({"/ignored.xml"}, [](const std::string&) { return false; });
    EXPECT_FALSE(model.closesItself());
    EXPECT_EQ(model.recentPaths(), (std::vector<std::string>{"/nowhere/x.xml", "/nowhere/y.xml"}));
}

TEST_F(WelcomeModelTest, SelfClosingCheckDismissesOnlyWithADocumentOpen) {
    WelcomeModel model(fakeDispatch(), std::nullopt, "");
    FakeHost host;
    model.selfClosingCheck(host);
    EXPECT_EQ(host.dismissals, 0);
    host.open = true;
    model.selfClosingCheck(host);
    EXPECT_EQ(host.dismissals, 1);
}

TEST(WelcomeText, VersionCaptionAndTheTableOfReadableKinds) {
    EXPECT_EQ(WelcomeModel::versionCaption("0.1.0"), "version 0.1.0");
    EXPECT_EQ(WelcomeModel::versionCaption(""), "version dev");

    const auto& rows = readableKinds();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].size(), 2u);
    for (size_t r = 1; r < 4; ++r) EXPECT_EQ(rows[r].size(), 3u);
    EXPECT_EQ(rows[1][1].caption, "event log \u00B7 .csv");
    EXPECT_EQ(rows[3][2].source, "the whole rig at once");
}

// A line that puts the file's name first gives it once: what follows is the
// reason alone, never a sentence that names the file again. Every place that
// words a file's failure that way, for a file that is gone and a file that
// has become a pipe.
TEST_F(WelcomeModelTest, ALineThatNamesTheFileFirstNamesItOnce) {
    const std::string pipe = (dir / "fifo-later.xml").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string gone = (dir / "gone.xml").string();
    const std::string isPipe = "It is a pipe, not a regular file.";
    const std::string isGone = std::string(std::strerror(ENOENT)) + ".";
    const auto welcome = [&](const std::string& path) {
        OpeningRequest request({path});
        request.report(0, readThrough(fakeDispatch(), path));
        const std::vector<ShownText> items = request.message();
        return items.size() == 1 ? items.front().text() : std::string("(not one item)");
    };
    const auto switchOpener = [&](const std::string& path) {
        std::optional<Sentence> error;
        SwitchOpeners::openOrSay(path, SwitchOpeners::throughDispatch(fakeDispatch()), error);
        return error.value_or(Sentence()).text();
    };
    const auto intercomCompare = [&](const std::string& path) {
        IntercomCompareModel model(nullptr);
        model.load(path, fakeDispatch());
        return model.errorMessage().value_or(Sentence()).text();
    };
    const struct {
        const char* where;
        std::function<std::string(const std::string&)> say;
    } composers[] = {{"welcome window", welcome}, {"switch window", switchOpener}, {"intercom compare", intercomCompare}};
    for (const auto& c : composers) {
        EXPECT_EQ(c.say(pipe), "fifo-later.xml: " + isPipe) << c.where;
        EXPECT_EQ(c.say(gone), "gone.xml: " + isGone) << c.where;
    }
}
