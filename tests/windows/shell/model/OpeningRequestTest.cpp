#include "windows/shell/model/OpeningRequest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace rigmere;
using namespace rigmere::shell;

namespace {

const DocumentOpening opened{.document = true};
DocumentOpening failed(const std::string& why) { return {.document = false, .error = why}; }

using Teller = OpeningRequest::Teller;

}  // namespace

// Whatever order the reads end in, the failures are told together once the
// last path has been reported, in the order of the paths; the first path
// that shows in a window is reported as the request's first opening, once,
// whether it came first or last.
TEST(OpeningRequest, FailuresComeTogetherInTheOrderOfThePathsOnceEveryPathIsReported) {
    const struct {
        const char* what;
        std::vector<std::pair<size_t, DocumentOpening>> reports;  // in the order they come
        std::vector<bool> firstOpening;                           // for each report
        std::vector<std::string> message;
    } cases[] = {
        {"good then bad", {{0, opened}, {1, failed("Cut short.")}}, {true, false}, {"bad.xml: Cut short."}},
        {"bad then good", {{1, failed("Cut short.")}, {0, opened}}, {false, true}, {"bad.xml: Cut short."}},
        {"the bad one reported first", {{2, failed("Gone.")}, {1, failed("Cut short.")}, {0, opened}},
         {false, false, true}, {"bad.xml: Cut short.", "worse.ses: Gone."}},
        {"all good", {{0, opened}, {2, opened}, {1, opened}}, {true, false, false}, {}},
        // Told already to one who asked for the same read before: no line, nothing opened.
        {"a failure told already", {{0, {.document = false, .error = "Cut short.", .toldAlready = true}}}, {false}, {}},
        // Neither a document nor an error: nothing left to tell, as when a file shows.
        {"neither a document nor an error", {{0, DocumentOpening{}}}, {true}, {}},
    };
    const auto texts = [](const std::vector<ShownText>& items) {
        std::vector<std::string> out;
        for (const ShownText& item : items) out.push_back(item.text());
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpeningRequest request({"/shows/good.xml", "/shows/bad.xml", "/shows/worse.ses"});
        for (size_t i = 0; i < c.reports.size(); ++i) {
            EXPECT_FALSE(request.complete()) << "complete before its last report";
            EXPECT_EQ(request.report(c.reports[i].first, c.reports[i].second), c.firstOpening[i]) << "report " << i;
        }
        EXPECT_EQ(request.complete(), c.reports.size() == 3);
        EXPECT_EQ(texts(request.message()), c.message);
        EXPECT_EQ(request.failed(), !c.message.empty());
        // A path reported twice counts once.
        const size_t again = c.reports.front().first;
        EXPECT_FALSE(request.report(again, failed("Told twice.")));
        EXPECT_EQ(texts(request.message()), c.message);
    }
}

// The welcome window that handed a request on tells its failures while it
// stays and nothing of the request opened (a request without failure clears
// its message); once something opened (it goes then) or it went meanwhile,
// an alert tells them; elsewhere an alert, when there is a failure.
TEST(OpeningRequest, TheWelcomeWindowTellsWhatFailedOnlyWhileItStaysAndNothingOpened) {
    const struct {
        bool welcomeAsked, welcomeStays, opens, fails;
        Teller teller;
    } cases[] = {
        {true, true, false, true, Teller::welcomeWindow},   {true, true, false, false, Teller::welcomeWindow},
        {true, true, true, true, Teller::alert},            {true, true, true, false, Teller::nobody},
        {true, false, false, true, Teller::alert},          {true, false, false, false, Teller::nobody},
        {false, false, false, true, Teller::alert},         {false, false, true, true, Teller::alert},
        {false, false, true, false, Teller::nobody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "welcome asked " << c.welcomeAsked << ", stays " << c.welcomeStays
                                          << ", opens " << c.opens << ", fails " << c.fails);
        OpeningRequest request({"/a.xml", "/b.xml"});
        // A failure told already elsewhere neither opens nor fails here.
        const DocumentOpening toldElsewhere{.document = false, .error = "Gone.", .toldAlready = true};
        request.report(0, c.opens ? opened : toldElsewhere);
        request.report(1, c.fails ? failed("Cut short.") : toldElsewhere);
        EXPECT_EQ(request.opened(), c.opens);
        EXPECT_EQ(request.teller(c.welcomeAsked, c.welcomeStays), c.teller);
    }
}

// One failure names its file in the title and gives the reason below it, as
// every could-not-open alert does; several are the lines of one alert, each
// naming its file as the welcome window's message does.
TEST(OpeningRequest, OneAlertNamesOneFailureOrListsSeveral) {
    OpeningRequest one({"/shows/good.xml", "/shows/bad.xml"});
    one.report(0, opened);
    one.report(1, failed("This file is not readable XML."));
    EXPECT_EQ(one.alert().title.text(), "The document \u201Cbad.xml\u201D could not be opened.");
    EXPECT_EQ(one.alert().message.text(), "This file is not readable XML.");

    OpeningRequest several({"/a/cut.cca", "/a/good.xml", "/a/junk.ses", "/a/\u05E9\u05DC\u05D5\u05DD.xml"});
    several.report(3, failed("Gone."));
    several.report(1, opened);
    several.report(0, failed("The save is cut short."));
    several.report(2, failed("This is not a DiGiCo session."));
    EXPECT_EQ(several.alert().title.text(), "3 documents could not be opened.");
    // Each failure a paragraph of its own, a blank line after it, so that a
    // wrapped one is told from the next; the name first, isolated when it
    // holds right-to-left letters, so it reads in its own order.
    EXPECT_EQ(several.alert().message.text(),
              "cut.cca: The save is cut short.\n\njunk.ses: This is not a DiGiCo session.\n\n"
              "\u2068\u05E9\u05DC\u05D5\u05DD.xml\u2069: Gone.");
    const std::vector<ShownText> items = several.message();
    ASSERT_EQ(items.size(), 3u) << "the items the welcome window would show";
    EXPECT_EQ(ShownText::joined(items, "\n\n"), ShownText(several.alert().message));
}

// A name in a line is shown as labels show it: a line feed would split its
// line in two, a bell draws a box and an override would read the rest of the
// line backwards; a long one is cut, so a hostile name cannot fill an alert.
TEST(OpeningRequest, ALineShowsTheNameAsLabelsDo) {
    const std::string longName = std::string(500, 'n') + ".xml";
    OpeningRequest request({"/in/bad\n\a\u202Efdp.txt", "/in/" + longName, "/in/fine.xml"});
    request.report(0, failed("Not read."));
    request.report(1, failed("Not read either."));
    request.report(2, opened);
    const std::vector<ShownText> items = request.message();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], "bad\uFFFD\uFFFDfdp.txt: Not read.");
    const std::string second = items[1].text();
    EXPECT_EQ(second.find(longName), std::string::npos) << "a long name is quoted whole";
    EXPECT_NE(second.find("\u2026"), std::string::npos) << second;
    EXPECT_TRUE(second.ends_with(".xml: Not read either.")) << "a cut keeps the name's end: " << second;
    EXPECT_EQ(ShownText(request.alert().message), ShownText::joined(items, "\n\n"));
}

// A copy of the alert gives each name as the file system holds it: its own
// isolates and override stay, though what is shown leaves them out.
TEST(OpeningRequest, ACopyOfTheAlertKeepsEachNameAsItIs) {
    const std::string own = "R\u2069B \u2068\u05DE\u2069.cca", overridden = "bad\u202Efdp.txt";
    OpeningRequest request({"/in/" + own, "/in/" + overridden});
    request.report(0, failed("Not read."));
    request.report(1, failed("Not read either."));
    const std::string copy = request.alert().message.copied();
    EXPECT_NE(copy.find(own + ": Not read."), std::string::npos) << copy;
    EXPECT_NE(copy.find(overridden + ": Not read either."), std::string::npos) << copy;
    EXPECT_EQ(request.alert().message.text().find("\u202E"), std::string::npos)
        << "an override shown would turn the line";
}

TEST(OpeningRequest, AFolderIsToldFromAFile) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("rigmere-request-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    OpeningRequest request({folder.string(), (folder / "missing.xml").string(), ""});
    EXPECT_TRUE(request.isFolder(0));
    EXPECT_FALSE(request.isFolder(1)) << "a path that names nothing is a file, whose read says why";
    EXPECT_FALSE(request.isFolder(2));
    fs::remove_all(folder);
}

// A request of no path is complete at once, with nothing to tell.
TEST(OpeningRequest, NoPathIsCompleteAtOnce) {
    OpeningRequest request({});
    EXPECT_TRUE(request.complete());
    EXPECT_FALSE(request.opened());
    EXPECT_EQ(request.teller(true, true), Teller::welcomeWindow) << "the welcome window's message clears";
    EXPECT_EQ(request.teller(false, false), Teller::nobody);
}
