#include <gtest/gtest.h>

#include "IntercomReportFixtures.h"
#include "drawing/Ink.h"
#include "reports/IntercomDepartmentBlock.h"
#include "reports/IntercomReportStyles.h"

#include <algorithm>

using namespace rigmere;
using namespace rigmere::reporttest;

namespace {

const std::string keyLinePiece = "tap and talk stays on  \u00B7";

// Draws the first department of `index` with `avail` points left below the
// block's top gap of 7 on a landscape page (content bottom 560).
void drawWithRoom(Page& p, const IntercomIndex& index, double avail) {
    p.c.beginPage();
    p.c.setY(560 - avail - 7);
    IntercomDepartmentBlock::draw(p.c, index.departments().front(), index, nullptr);
}

std::vector<std::string> roleNamesOn(const Page& p, int page) {
    std::vector<std::string> out;
    for (const std::string& t : p.texts(page))
        if (t.rfind("LX ", 0) == 0) out.push_back(t);
    return out;
}

}  // namespace

TEST(IntercomDepartmentBlock, RowHeightsFollowSlotsTitlesAndBehaviourBadges) {
    IntercomRole none = role(1, "LX a", 0);
    IntercomRole four = role(2, "LX b", 4);
    IntercomRole six = role(3, "LX c", 6);  // titled keys, two lines: 29.5 + 29.5
    IntercomRole badge = role(4, "LX d", 3);
    badge.keys[1] = channelKey(2, "Lighting", "latching", false, "talkforcelisten");
    IntercomRole titledBadge = role(5, "LX e", 7);
    titledBadge.keys[6] = channelKey(2, "Lighting", "latching", false, "forcelisten");
    IntercomRole gaps = role(6, "LX f", 0);
    gaps.keys = {std::nullopt, plainKey(IntercomKey::Kind::empty), std::nullopt};
    auto index = indexOf({none, four, six, badge, titledBadge, gaps});
    const std::vector<double> heights = IntercomDepartmentBlock::rowHeights(index->departments().front(), *index);
    // A line with a key's mark line is tall enough for its tag and the descents
    // of its letters: 3.5 (10.5 under slot titles) + 10.5 + 8.5.
    EXPECT_EQ(heights, (std::vector<double>{21, 22.5, 59, 33.5, 29.5 + 40.5, 21}));
}

TEST(IntercomDepartmentBlock, PageChoiceAtTheStartOfADepartment) {
    struct Case {
        size_t roles;
        double avail;
        int bandPage;
        bool keyLineOnSecondPage;
        const char* why;
    };
    const std::vector<Case> cases{
        {10, 200, 2, true, "257 high, fits a page, less than half a page left: a new intercom page"},
        {10, 260, 1, false, "fits where it is"},
        {12, 260, 1, true, "302 high with half a page left: starts here, continues on an intercom page"},
        {25, 100, 1, true, "taller than a page: starts wherever its head and first row fit"},
        {25, 50, 2, true, "head and first row do not fit: a new intercom page"},
        {0, 30, 2, true, "no roles and less than 36 left: a new intercom page"},
        {0, 40, 2, false, "no roles, 40 left: stays, and the band's own room check opens a plain page"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Page p;
        auto index = indexOf(k.roles ? departmentRoles("LX", k.roles) : std::vector<IntercomRole>{role(1, "LX", 0)});
        if (k.roles == 0) {
            // A department without roles: draw an empty copy of the one the index made.
            IntercomDepartment empty = index->departments().front();
            empty.roles.clear();
            p.c.beginPage();
            p.c.setY(560 - k.avail - 7);
            IntercomDepartmentBlock::draw(p.c, empty, *index, nullptr);
        } else {
            drawWithRoom(p, *index, k.avail);
        }
        const RecordedItem* band = p.find("LX");
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->page, k.bandPage);
        EXPECT_EQ(p.has(2, keyLinePiece), k.keyLineOnSecondPage);
        EXPECT_FALSE(p.has(1, keyLinePiece));
    }
}

TEST(IntercomDepartmentBlock, LastThreeRolesGoTogetherUnderAContinuedBandWithZebraCountingOn) {
    Page p;
    auto index = indexOf(departmentRoles("LX", 12));
    drawWithRoom(p, *index, 260);
    // Rows 0 to 8 fill the page to 534.5; row 9 would fit, but 9, 10 and 11
    // together would not, so all three move.
    EXPECT_EQ(p.c.pageNumber(), 2);
    EXPECT_EQ(roleNamesOn(p, 1).size(), 9u);
    EXPECT_EQ(roleNamesOn(p, 2), (std::vector<std::string>{"LX 9", "LX 10", "LX 11"}));
    EXPECT_TRUE(p.has(2, "LX, continued"));
    EXPECT_TRUE(p.has(2, "ROLE"));
    EXPECT_TRUE(p.has(2, "REPLY KEY \u00B7 PROGRAM"));
    EXPECT_TRUE(p.has(2, keyLinePiece));

    // Stripes on odd roles counted from the department's first role: 9 and 11
    // at the rows' tops (page 2: key line to 64, band to 82, headings to 96).
    std::vector<double> stripes;
    for (const RecordedItem& item : p.rec.items)
        if (item.page == 2 && item.kind == RecordedItem::Kind::fill && item.color == Ink::zebra())
            stripes.push_back(item.rect.top());
    EXPECT_EQ(stripes, (std::vector<double>{96, 141}));
}

TEST(IntercomDepartmentBlock, ARoleThatDoesNotFitMovesAloneWhenMoreThanThreeRemain) {
    Page p;
    auto index = indexOf(departmentRoles("LX", 21));  // 504.5 high: more than a page holds
    drawWithRoom(p, *index, 100);
    // Head to 492, rows 0 to 2 to 559.5; row 3 overflows, 18 roles left.
    EXPECT_EQ(roleNamesOn(p, 1).size(), 3u);
    EXPECT_EQ(roleNamesOn(p, 2).size(), 18u);
    EXPECT_EQ(p.c.pageNumber(), 2);
    EXPECT_TRUE(p.has(2, "LX, continued"));
}

TEST(IntercomDepartmentBlock, KeyCellsByKind) {
    IntercomRole r = role(1, "LX desk", 0);
    IntercomKey unknown = plainKey(IntercomKey::Kind::unknown);
    unknown.targets = {IntercomTarget::unknown("Mystery")};
    IntercomKey programSet = plainKey(IntercomKey::Kind::program);
    programSet.targets = {IntercomTarget::channel(8, "Program")};
    r.keys = {channelKey(1, "Production", "non-latching", true), unknown, plainKey(IntercomKey::Kind::program),
              programSet, plainKey(IntercomKey::Kind::empty)};
    IntercomRole calls = role(2, "LX pack", 0);
    calls.keys = {plainKey(IntercomKey::Kind::call), std::nullopt, plainKey(IntercomKey::Kind::reply)};
    Page p;
    auto index = indexOf({r, calls});
    drawWithRoom(p, *index, 400);
    const std::vector<std::string> expected{"Production", "Non-latching", "Tally", "Mystery", "No program",
                                            "Program",    "\u2014",       "Call key", "Reply key"};
    for (const std::string& text : expected) EXPECT_TRUE(p.has(1, text)) << text;
    EXPECT_EQ(p.find("Mystery")->color, Ink::warn());
    EXPECT_EQ(p.find("\u2014")->color, Ink::faint());
}

TEST(IntercomDepartmentBlock, RolesWithMoreThanFiveSlotsTitleEveryKeyInCapitals) {
    IntercomRole r = role(1, "LX big", 7);
    r.keys[5] = plainKey(IntercomKey::Kind::reply);
    Page p;
    auto index = indexOf({r});
    drawWithRoom(p, *index, 400);
    for (const char* title : {"KEY 1", "KEY 5", "REPLY", "KEY 7"}) EXPECT_TRUE(p.has(1, title)) << title;
    // Cells sit 10.5 below the line top: the first key's name 7 below its title.
    const RecordedItem* label = p.find("KEY 1");
    const RecordedItem* name = p.find("Production");
    ASSERT_TRUE(label && name);
    EXPECT_DOUBLE_EQ(name->rect.top() - label->rect.top(), 8);  // title at ct - 1, name at ct + 7
}

TEST(IntercomDepartmentBlock, MarkTagsStayInsideTheirRow) {
    // Non-latching keys draw an amber tag under the key's name; with and
    // without slot titles it ends above the row's closing rule.
    IntercomRole plain = role(1, "LX a", 0);
    plain.keys = {channelKey(1, "Production", "non-latching"), channelKey(1, "Production", "latching", true)};
    IntercomRole titled = role(2, "LX b", 0);
    for (int i = 0; i < 6; ++i) titled.keys.emplace_back(channelKey(1, "Production", "non-latching"));
    auto index = indexOf({plain, titled});
    Page p;
    drawWithRoom(p, *index, 400);
    std::vector<double> rules;  // the hairline under each row
    std::vector<QRectF> tags;
    for (const RecordedItem& item : p.rec.items) {
        if (item.kind == RecordedItem::Kind::line && item.color == Ink::hair() && item.lineWidth == 0.4)
            rules.push_back(item.rect.top());
        if (item.kind == RecordedItem::Kind::shape && item.color == IntercomInk::amber()) tags.push_back(item.rect);
    }
    ASSERT_EQ(rules.size(), 2u);
    ASSERT_EQ(tags.size(), 7u);
    for (const QRectF& tag : tags) {
        const double rowBottom = *std::lower_bound(rules.begin(), rules.end(), tag.top());
        EXPECT_LE(tag.bottom() + 0.5, rowBottom) << tag.top();
    }
}
