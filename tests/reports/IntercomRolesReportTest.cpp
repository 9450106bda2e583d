/*
 * Runs the whole intercom roles report on small configurations and checks which texts appear, on
 * which page and in which colour. Most tests build an index and notes, let the Report fixture draw
 * the body in its constructor, and then search the recording. The last test instead goes through
 * the full PDF route and compares its measuring pass with its drawing pass. That agreement matters
 * because the page total in the footers comes from measuring first.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "IntercomReportFixtures.h"
#include "drawing/Ink.h"
#include "reports/IntercomRolesReport.h"

using namespace rigmere;
using namespace rigmere::reporttest;

namespace {

// The report body on a counting-pass composer with the fake measurer.
struct Report : Page {
    // The Page base is built first, so the recording is already attached when the body draws. Once
    // the constructor returns, the report is complete and a test only has to search it.
    Report(const IntercomIndex& index, const FileNotes& notes, IntercomReportOptions options = {}) {
        Reports::intercomReportBody(c, index, notes, options, nullptr);
    }
    bool anywhere(const std::string& text) const { return find(text) != nullptr; }
};

// Five roles in two departments and three channels, counts that the subtitle test spells out.
// Lighting is held by one LX role and has no port, while Video has two ports and no role that
// holds it, so the channel table meets both of its special cases.
IntercomSystem showSystem() {
    std::vector<IntercomRole> roles = departmentRoles("LX", 3);
    for (IntercomRole& r : departmentRoles("SND", 2, 10)) roles.push_back(r);
    roles[0].keys[1] = channelKey(2, "Lighting");
    IntercomSystem s = makeSystem(roles);
    s.channels.push_back({3, "Video", {{"4W 1", "Listen"}, {"Dante 1", "Talk-Listen"}}});
    s.saved = Instant::fromSeconds(1714566600);  // 2024-05-01 12:30 UTC
    return s;
}

}  // namespace

// The title falls back from the show name to the system name to "Intercom", and a show name of
// blanks counts as none. The system name opens the subtitle only when the show name has taken the
// title, so it is not printed twice.
TEST(IntercomRolesReport, TitleAndSubtitleFromShowNameSystemNameAndDates) {
    struct Case {
        std::string show;
        std::string systemName;
        bool saved, fileDated;
        std::string title;
        std::string subtitleStart;
        std::string dateWords;
    };
    const std::vector<Case> cases{
        {"Gala 2024", "Riverside Arena", true, false, "Gala 2024", "Riverside Arena \u00B7 Clear-Com Arcadia \u00B7 ",
         "configuration saved "},
        {"  \t", "Riverside Arena", false, true, "Riverside Arena", "Clear-Com Arcadia \u00B7 ", "file dated "},
        {"", "", false, false, "Intercom", "Clear-Com Arcadia \u00B7 ", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        IntercomSystem s = showSystem();
        s.name = k.systemName;
        // showSystem sets a saved time, which has to go before a case can stand for a
        // configuration without one.
        s.saved.reset();
        if (k.saved) s.saved = Instant::fromSeconds(1714566600);
        if (k.fileDated) s.fileModified = Instant::fromSeconds(1714566600);
        IntercomIndex index(s);
        FileNotes notes;
        notes.showName = k.show;
        Report r(index, notes);
        EXPECT_TRUE(r.has(1, k.title));
        EXPECT_EQ(Reports::intercomReportName(index, notes), k.title);
        std::string subtitle;
        for (const std::string& t : r.texts(1))
            if (t.find("Clear-Com Arcadia") != std::string::npos) subtitle = t;
        // rfind with position 0 can match only at the very start, so this is a prefix test. Of the
        // date, only the words that introduce it are compared, not its printed form.
        EXPECT_EQ(subtitle.rfind(k.subtitleStart, 0), 0u) << subtitle;
        EXPECT_NE(subtitle.find("5 roles \u00B7 3 channels"), std::string::npos) << subtitle;
        if (k.dateWords.empty())
            EXPECT_EQ(subtitle.find("dated"), std::string::npos);
        else
            EXPECT_NE(subtitle.find(" \u00B7 " + k.dateWords), std::string::npos) << subtitle;
    }
}

TEST(IntercomRolesReport, CountsOfOneAreSingular) {
    IntercomSystem s = makeSystem({role(1, "LX desk")});
    // Keeps Production alone, so the subtitle and the channels band both have a count of one to
    // word.
    s.channels.resize(1);
    IntercomIndex index(s);
    Report r(index, {});
    bool found = false;
    for (const std::string& t : r.texts(1)) found = found || t.find("1 role \u00B7 1 channel") != std::string::npos;
    EXPECT_TRUE(found);
    EXPECT_TRUE(r.anywhere("1 channel \u00B7 who has each one on a key, and the Arcadia ports on it"));
}

TEST(IntercomRolesReport, EachOptionRemovesWhatItNames) {
    IntercomIndex index(showSystem());
    FileNotes notes;
    notes.text = "\n  Call the show from the prompt desk.  \n";
    notes.set("channel", 2, "Follow spots");

    // Default options leave every part on. The note is found without its outer spaces and line
    // breaks, so the report trims it before drawing.
    Report all(index, notes);
    EXPECT_TRUE(all.anywhere("FOR APPROVAL"));
    EXPECT_TRUE(all.anywhere("Channels"));
    EXPECT_TRUE(all.anywhere("USED FOR"));
    EXPECT_TRUE(all.anywhere("Follow spots"));
    EXPECT_TRUE(all.anywhere("Notes"));
    EXPECT_TRUE(all.anywhere("Call the show from the prompt desk."));
    EXPECT_TRUE(all.anywhere("Also in the configuration"));

    // The three flags are, in order, the stamp, the channels section and the notes.
    Report noStamp(index, notes, {false, true, true});
    EXPECT_FALSE(noStamp.anywhere("FOR APPROVAL"));
    // Nothing else moves.
    std::vector<RecordedItem> withoutStamp;
    // Takes the stamp out of the full report: its text, and its box, recognised as a shape near
    // the top of page 1 that is wider than 60 (the stamp is 68 wide). What remains must match the
    // report drawn without a stamp, item by item.
    for (const RecordedItem& item : all.rec.items)
        if (item.text != "FOR APPROVAL" && !(item.kind == RecordedItem::Kind::shape && item.page == 1 &&
                                              item.rect.top() < 80 && item.rect.width() > 60))
            withoutStamp.push_back(item);
    // The counts must be equal before the loop, which uses one index for both lists.
    ASSERT_EQ(withoutStamp.size(), noStamp.rec.items.size());
    for (size_t i = 0; i < withoutStamp.size(); ++i) EXPECT_EQ(withoutStamp[i].rect, noStamp.rec.items[i].rect) << i;

    Report noChannels(index, notes, {true, false, true});
    EXPECT_FALSE(noChannels.anywhere("Channels"));
    EXPECT_FALSE(noChannels.anywhere("ARCADIA PORTS ON THE CHANNEL"));
    EXPECT_TRUE(noChannels.anywhere("Notes"));
    // The closing sections follow the last department on its page.
    EXPECT_EQ(noChannels.find("Notes")->page, noChannels.find("SND 1")->page);

    // Turning notes off removes the closing section and also the channel table's USED FOR column,
    // although a channel note exists. The table itself stays.
    Report noNotes(index, notes, {true, true, false});
    EXPECT_TRUE(noNotes.anywhere("Channels"));
    EXPECT_FALSE(noNotes.anywhere("USED FOR"));
    EXPECT_FALSE(noNotes.anywhere("Follow spots"));
    EXPECT_FALSE(noNotes.anywhere("Notes"));
}

// Text made only of white space counts as no notes, and without a note on a channel the column is
// left out rather than printed empty.
TEST(IntercomRolesReport, UsedForNeedsAChannelNoteAndNotesNeedText) {
    IntercomIndex index(showSystem());
    FileNotes notes;
    notes.text = " \n\t ";
    Report r(index, notes);
    EXPECT_FALSE(r.anywhere("USED FOR"));
    EXPECT_FALSE(r.anywhere("Notes"));
}

TEST(IntercomRolesReport, ChannelRowsMarkUnheldChannelsAndPortlessOnes) {
    IntercomSystem s = showSystem();
    IntercomIndex index(s);
    Report r(index, {});
    const int channelsPage = r.find("Channels")->page;
    const RecordedItem* unheld = r.find("No role has this channel on a key", channelsPage);
    ASSERT_NE(unheld, nullptr);  // Video: no role holds it
    EXPECT_EQ(unheld->color, Ink::muted());
    // The search is limited to the channels page because the legend on page 1 draws a dash of its
    // own, which would be found first.
    const RecordedItem* noPort = r.find("\u2014", channelsPage);  // Lighting has no port
    ASSERT_NE(noPort, nullptr);
    EXPECT_EQ(noPort->color, Ink::muted());
    // One port per line; a one-way port says so.
    EXPECT_NE(r.find("4W 1 (Listen only)\u2028Dante 1", channelsPage), nullptr);
}

// The band is still drawn and words zero as a plural, but the table's heading "NO." is gone along
// with its rows.
TEST(IntercomRolesReport, WithoutChannelsTheBandCountsZeroAndNoTableFollows) {
    IntercomSystem s = makeSystem({});
    s.channels.clear();
    IntercomIndex index(s);
    Report r(index, {});
    EXPECT_TRUE(r.anywhere("0 channels \u00B7 who has each one on a key, and the Arcadia ports on it"));
    EXPECT_FALSE(r.anywhere("NO."));
    // No departments: the legend, then straight to the channels page.
    EXPECT_EQ(r.c.pageNumber(), 2);
}

TEST(IntercomRolesReport, OnlyDepartmentPagesCarryTheKeyLine) {
    // Enough departments to need several pages.
    std::vector<IntercomRole> roles;
    int64_t id = 1;
    for (const char* code : {"LX", "SND", "VID", "SM", "PM", "CARP"})
        for (IntercomRole& r : departmentRoles(code, 7, id)) {
            roles.push_back(r);
            ++id;
        }
    IntercomIndex index(makeSystem(roles));
    Report r(index, {});
    const int pages = r.c.pageNumber();
    // With fewer than three pages there would be no department page between the legend and the
    // channels, and the loop below would check nothing.
    ASSERT_GE(pages, 3);
    const int channelsPage = r.find("Channels")->page;
    EXPECT_FALSE(r.has(1, "tap and talk stays on  \u00B7"));
    EXPECT_FALSE(r.has(channelsPage, "tap and talk stays on  \u00B7"));
    for (int page = 2; page < channelsPage; ++page) EXPECT_TRUE(r.has(page, "tap and talk stays on  \u00B7")) << page;
}

TEST(IntercomRolesReport, BothPassesAgreeOnEveryPage) {
    // A large configuration drawn for real, measured with the fake engine so
    // the page count is the same on every machine.
    std::vector<IntercomRole> roles;
    int64_t id = 1;
    for (const char* code : {"LX", "SND", "VID", "SM", "PM", "CARP", "PROP", "SP"})
        for (IntercomRole& r : departmentRoles(code, 11, id)) {
            // Slot counts run from 0 to 8 with the id, which gives rows of different heights and
            // so uneven page breaks. Each role comes with four keys: id 7 keeps them and gains
            // three empty slots, while id 9 loses all of them.
            r.keys.resize(size_t(id % 9));
            roles.push_back(r);
            ++id;
        }
    IntercomIndex index(makeSystem(roles));
    FileNotes notes;
    notes.text = "Channel plan agreed with the production manager.";
    fakes::FakeTextEngine engine;
    ComposerRecording measuring, drawing;
    // Passes carries the engine and the two recordings in, and brings the page counts of both
    // passes back out.
    PDFRender::Passes passes;
    passes.engine = &engine;
    passes.measuringRecording = &measuring;
    passes.drawingRecording = &drawing;
    const QByteArray pdf = Reports::intercomReport(index, notes, {}, nullptr, &passes);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_GE(passes.measuredPages, 4);
    EXPECT_EQ(passes.measuredPages, passes.drawnPages);
    // Same items in the same places, the footers' "of N" aside.
    ASSERT_EQ(measuring.items.size(), drawing.items.size());
    for (size_t i = 0; i < measuring.items.size(); ++i) {
        EXPECT_EQ(measuring.items[i].page, drawing.items[i].page) << i;
        // The page total in a footer can differ between the passes, and with it the width of the
        // text, so only a footer's page is compared, not its box.
        if (!measuring.items[i].text.startsWith("Page ")) {
            EXPECT_EQ(measuring.items[i].rect, drawing.items[i].rect) << i;
        }
    }
    // The drawn footer must name the final total, so on the last page both numbers are the same.
    const QString lastFooter = "Page " + QString::number(passes.drawnPages) + " of " + QString::number(passes.drawnPages);
    const std::vector<QString> last = drawing.texts(passes.drawnPages);
    EXPECT_NE(std::find(last.begin(), last.end(), lastFooter), last.end());
}
