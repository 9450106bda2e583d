/*
 * Draws the small parts of the intercom reports one at a time (key marks, stamp, key line, band,
 * bullet) and then the legend, and compares what was recorded with positions worked out by hand.
 * Each test builds its own Page, whose composer writes every item into a recording instead of a
 * PDF. The expected numbers rest on the fake measurer's fixed letter widths and on a landscape
 * page whose content runs from 42 to 750 across and from 60 to 560 down. A changed padding, font
 * size or margin therefore shows up here as a changed coordinate.
 */
#include <gtest/gtest.h>

#include "IntercomReportFixtures.h"
#include "drawing/Ink.h"
#include "reports/IntercomLegend.h"
#include "reports/IntercomMarks.h"
#include "reports/IntercomReportStyles.h"

using namespace rigmere;
using namespace rigmere::reporttest;

namespace {

// Text items are not counted, so zero means that no tag, dot or box was drawn on the page.
size_t shapesOn(const Page& p, int page) {
    size_t n = 0;
    for (const RecordedItem& item : p.rec.items)
        if (item.page == page && item.kind == RecordedItem::Kind::shape) ++n;
    return n;
}

}  // namespace

// Only plain latching is shown as muted text without a tag. A mode with no wording of its own,
// such as "push to talk", still appears, with its first letter raised and in the amber tag, and an
// empty mode draws nothing and returns width 0.
TEST(IntercomMarks, LatchMarkByTalkMode) {
    struct Case {
        std::string mode;
        std::string shown;
        bool amberTag;
    };
    // The fake measurer makes a semibold 6.3 letter 3.15 wide.
    const std::vector<Case> cases{{"latching", "Latching", false},
                                  {"non-latching", "Non-latching", true},
                                  {"disabled", "Talk key disabled", true},
                                  {"push to talk", "Push to talk", true},
                                  {"", "", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        Page p;
        p.c.beginPage();
        // Items recorded while the page was opened come before this index, so `drawn` holds the
        // mark alone and its front is the first thing the mark painted.
        const size_t before = p.rec.items.size();
        const double w = IntercomMarks::latchMark(p.c, channelKey(1, "Production", k.mode), 100, 200);
        std::vector<RecordedItem> drawn(p.rec.items.begin() + long(before), p.rec.items.end());
        if (k.shown.empty()) {
            EXPECT_EQ(w, 0);
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        const RecordedItem* text = p.find(k.shown);
        ASSERT_NE(text, nullptr);
        if (k.amberTag) {
            // "Non-latching" has 12 letters: 12 × 3.15 = 37.8, rounded up to 38, plus 3 of padding
            // on each side gives 44. The 1e-9 keeps a product that should be whole from being
            // rounded up a point by floating-point error.
            EXPECT_EQ(w, std::ceil(double(k.shown.size()) * 3.15 - 1e-9) + 6);
            // The tag has to be recorded before its text, because later items paint over earlier
            // ones.
            ASSERT_EQ(drawn.front().kind, RecordedItem::Kind::shape);
            EXPECT_EQ(drawn.front().color, IntercomInk::amber());
            EXPECT_EQ(drawn.front().rect, QRectF(100, 199, w, 9));
            EXPECT_EQ(text->color, Ink::ink());
            EXPECT_DOUBLE_EQ(text->rect.left(), 103);
        } else {
            EXPECT_EQ(shapesOn(p, 1), 0u);
            EXPECT_EQ(text->color, Ink::muted());
            EXPECT_DOUBLE_EQ(text->rect.left(), 100);
        }
    }
}

// The last argument is the width the latch mark took. The dot starts 6 after it, at 100 + 30 + 6 =
// 136, and the word 2.2 after the 4.2 wide dot, at 142.4.
TEST(IntercomMarks, TallyDotAndWordFollowTheLatchMark) {
    Page p;
    p.c.beginPage();
    IntercomMarks::tallyMark(p.c, 100, 200, 30);
    const auto shapes = p.rec.ofKind(RecordedItem::Kind::shape);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].rect, QRectF(136, 201.6, 4.2, 4.2));
    EXPECT_EQ(shapes[0].color, IntercomInk::teal());
    const RecordedItem* word = p.find("Tally");
    ASSERT_NE(word, nullptr);
    EXPECT_DOUBLE_EQ(word->rect.left(), 142.4);
    EXPECT_EQ(word->color, IntercomInk::teal());
}

TEST(IntercomMarks, StampGrowsWithItsTextAndKeepsTheCursor) {
    Page p;
    p.c.beginPage();
    const double y = p.c.y();
    IntercomMarks::stamp(p.c, "FOR APPROVAL");
    EXPECT_EQ(p.c.y(), y);
    // 12 bold 7.5 letters with 0.7 tracking: 12 × 4.45 = 53.4, rounded up to 54.
    const auto shapes = p.rec.ofKind(RecordedItem::Kind::shape);
    // The 54 points of text get 7 of padding on each side, which makes the box 68 wide. It is set
    // against the right margin at 42 + 708 = 750, so a longer text moves its left edge, not its
    // right.
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].rect, QRectF(42 + 708 - 68, y + 4, 68, 15));
    EXPECT_DOUBLE_EQ(p.find("FOR APPROVAL")->rect.left(), 42 + 708 - 68 + 7);
}

TEST(IntercomMarks, PageKeyLineEndsAfterTallyWithoutAUsualBehaviour) {
    IntercomRole pack = role(1, "SND pack", 0);
    pack.device = IntercomDevice::known(IntercomDevice::Kind::freeSpeakBeltpack);
    pack.keys = {channelKey(1, "Production", "latching", false, "talkforcelisten")};
    for (bool withUsual : {false, true}) {
        Page p;
        auto index = indexOf(withUsual ? std::vector<IntercomRole>{pack} : std::vector<IntercomRole>{role(2, "LX")});
        // The call opens the page itself, so no beginPage comes first. The cursor ends at 64 with
        // or without the sentence on usual behaviour.
        IntercomMarks::page(p.c, *index);
        EXPECT_EQ(p.c.y(), 64);
        std::vector<std::string> line;
        // The key line's texts share the top 54, which separates them from the other texts of the
        // page.
        for (const std::string& t : p.texts(1))
            if (p.find(t)->rect.top() == 54) line.push_back(t);
        std::vector<std::string> expected{"Latching", "tap and talk stays on  \u00B7", "Non-latching",
                                          "talks only while held  \u00B7", "Tally", "In-Use Tally is on  \u00B7"};
        if (withUsual)
            expected.push_back("FreeSpeak II keys are Talk and Forced Listen unless the key says otherwise");
        EXPECT_EQ(line, expected);
    }
}

TEST(IntercomMarks, BandMovesDown18AfterMakingRoomForWhatFollows) {
    Page p;
    p.c.beginPage();
    p.c.setY(500);  // 500 + 44 + 18 passes 560
    IntercomMarks::band(p.c, "SND", "4 roles", 44);
    EXPECT_EQ(p.c.pageNumber(), 2);
    // The new page's content starts at 60, and the band itself takes 18.
    EXPECT_EQ(p.c.y(), 78);
    const RecordedItem* title = p.find("SND");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->color, Ink::paper());
    // The note starts 10 after the title: 3 letters of semibold 10 are 15 wide.
    EXPECT_DOUBLE_EQ(p.find("4 roles")->rect.left(), 42 + 6 + 15 + 10);
}

TEST(IntercomMarks, BulletTallerThanAPageBreaksBetweenLinesInsteadOfRunningOverTheFooter) {
    Page p;
    p.c.beginPage();
    p.c.setY(300);
    // 55 lines of body text at the bullet's width, 25 words a line: 594 points.
    std::string text;
    // 80 × 17 = 1360 words at 25 a line need 55 lines. Only 260 points are left below 300, and
    // even a full page holds just 500, so moving the bullet whole could not make it fit.
    for (int i = 0; i < 80 * 17; ++i) text += "word" + std::to_string(i % 10) + " ";
    IntercomMarks::bullet(p.c, text);
    EXPECT_GE(p.c.pageNumber(), 2);
    for (const RecordedItem& item : p.rec.ofKind(RecordedItem::Kind::text)) {
        if (item.text.startsWith("word")) {
            EXPECT_LE(item.rect.bottom(), p.c.contentBottom() + 2) << item.page;
        }
    }
    // It starts where it stood: the first piece at 300 on page 1.
    const RecordedItem* first = nullptr;
    for (const RecordedItem& item : p.rec.items)
        if (item.kind == RecordedItem::Kind::text && item.text.startsWith("word")) {
            // Items are recorded in drawing order, so the first match is the piece the bullet
            // began with.
            first = &item;
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->page, 1);
    EXPECT_EQ(first->rect.top(), 300);
}

TEST(IntercomMarks, ShortBulletMovesByItsHeightPlusThree) {
    Page p;
    p.c.beginPage();
    p.c.setY(530);  // 12 fits below 560
    IntercomMarks::bullet(p.c, "Two units are registered.");
    EXPECT_EQ(p.c.pageNumber(), 1);
    EXPECT_EQ(p.c.y(), 530 + 12 + 3);
    EXPECT_TRUE(p.has(1, "\u2022"));
}

TEST(IntercomLegend, SamplesFillColumnsFromTheLeftAndTheQuietRowIsAlwaysWhole) {
    // The configuration holds one non-latching key and one program key with a channel. The legend
    // must leave out samples for marks that no key here uses.
    IntercomRole r = role(1, "LX desk", 0);
    IntercomKey program = plainKey(IntercomKey::Kind::program);
    program.targets = {IntercomTarget::channel(8, "Program")};
    r.keys = {channelKey(2, "Lighting", "non-latching"), program};
    Page p;
    auto index = indexOf({r});
    p.c.beginPage();
    IntercomLegend::draw(p.c, *index);
    EXPECT_EQ(p.c.y(), 60 + 67);
    const double x0 = 50;
    // Four columns share 708 less 8 at each side: 692 / 4 = 173, so column 0 runs from 50 to 223
    // and column 1 from there to 396.
    const double column = (708 - 16) * 0.25;
    // No latching or tally sample: non-latching takes column 0 and program column 1.
    const RecordedItem* nonLatching = p.find("Non-latching: the key talks only while it is held.");
    const RecordedItem* programSentence = p.find("Program: the channel a HelixNet station plays as program audio.");
    ASSERT_TRUE(nonLatching && programSentence);
    EXPECT_LT(nonLatching->rect.left(), x0 + column);
    EXPECT_GT(programSentence->rect.left(), x0 + column);
    EXPECT_LT(programSentence->rect.left(), x0 + 2 * column);
    EXPECT_EQ(p.find("The channel on the key. Latching: tap and talk stays on."), nullptr);
    // None of these four kinds of key is in the configuration, yet their samples are drawn.
    for (const char* label : {"Call key", "Reply key", "No program", "\u2014"}) EXPECT_TRUE(p.has(1, label)) << label;
    const RecordedItem* closing =
        p.find("Roles are grouped by the first word of their name and listed as the configuration names them.");
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->rect.top(), 60 + 56);
}
