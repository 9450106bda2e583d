/*
 * Each test builds real widgets at a fixed size and compares their geometry, text or colours with
 * figures worked out from widths, gaps and heights. The page, tile and empty-state tests also
 * render through test::grabIn, and the last one reads pixels back from the light picture. The two
 * flow layout tests ask heightForWidth for the height first, then size the holder to it and check
 * where the children landed. Appearance is shared by the tests, so one that switches it has to put
 * it back.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>

#include "Grab.h"
#include "windows/common/PageFrame.h"
#include "windows/common/EmptyState.h"
#include "windows/common/TileFlowLayout.h"
#include "windows/common/StatTile.h"
#include "windows/common/ToneLabel.h"
#include "windows/console/ConsoleRoleChip.h"

using namespace rigmere;

TEST(PageFrame, HeadingStaysAndContentStandsSixteenApart) {
    auto* title = new PageTitle(ShownText("Channels of a very long session name that will not fit"),
                                   ShownText("48 inputs, 12 groups. A subtitle wraps onto as many lines as it needs."));
    PageFrame page(title);
    auto* first = new PageNote(ShownText("Plain note"));
    auto* second = new PageNote(ShownText("Warning note"), true);
    page.addContent(first);
    page.addContent(second);
    page.resize(360, 400);
    page.show();
    test::grabIn(page, "console-page", false);
    test::grabIn(page, "console-page", true);

    // QRect::bottom() is the last row inside the note, so the + 1 below reaches the first free row
    // and the 16 after it is the gap.
    EXPECT_EQ(first->geometry().top(), 16);
    EXPECT_EQ(second->geometry().top(), first->geometry().bottom() + 1 + 16);
    EXPECT_EQ(first->geometry().left(), 16);
    EXPECT_EQ(page.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Mapped into the page's coordinates, so the result doesn't depend on how deep the title is
    // nested.
    EXPECT_EQ(title->mapTo(&page, QPoint(0, 0)), QPoint(16, 14));

    // The title is cut to the width, never wrapped, and comes back when room returns.
    EXPECT_TRUE(title->shownTitle().endsWith(QChar(0x2026)));
    page.resize(1400, 400);
    test::grabIn(page, "console-page-wide", false);
    EXPECT_EQ(title->shownTitle(), QStringLiteral("Channels of a very long session name that will not fit"));
    page.hide();
}

TEST(PageFrame, NotesTakeTheirToneAndFollowTheAppearance) {
    // QLabel's default format would guess rich text from these tags, so plain text has to be set
    // explicitly for them to show as typed.
    ToneLabel note(ShownText("<b>x</b>"), QFont(), Tone::warn);
    EXPECT_EQ(note.textFormat(), Qt::PlainText);
    // The same label lives through both switches, so its palette must change in place, not just at
    // construction.
    Appearance::setDark(false);
    EXPECT_EQ(note.palette().color(QPalette::WindowText), Plate::day().warn);
    Appearance::setDark(true);
    EXPECT_EQ(note.palette().color(QPalette::WindowText), Plate::night().warn);
    // Back to day, or the tests that run later in this process would start in the dark.
    Appearance::setDark(false);
}

TEST(PageFrame, SessionLoadRolesHaveTheirChips) {
    const struct {
        ConsoleSessionLoad::Role role;
        const char* text;
        Tone::Choice color;
    } cases[] = {
        {ConsoleSessionLoad::Role::master, "Audio master", Tone::selection},
        {ConsoleSessionLoad::Role::standby, "Not audio master", Tone::inkContext},
        {ConsoleSessionLoad::Role::powerUp, "Power-up", Tone::inkFaint},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chip(c.role).text, QString::fromUtf8(c.text));
        EXPECT_EQ(chip(c.role).color, c.color);
    }
}

TEST(TileFlowLayout, TilesWrapIntoRowsAtTheWidth) {
    QWidget holder;
    auto* flow = new TileFlowLayout(&holder, 10, 10);
    std::vector<StatTile*> tiles;
    for (int i = 0; i < 5; ++i) {
        tiles.push_back(new StatTile(ShownText::number(i * 7), ShownText("Tile"), i == 3, false, &holder));
        flow->addWidget(tiles.back());
    }
    const int tileHeight = tiles[0]->sizeHint().height();
    // Five tiles of 148 and four gaps of 10 fill 780 exactly, so one pixel less would wrap the
    // last.
    EXPECT_EQ(flow->heightForWidth(148 * 5 + 40), tileHeight);
    // Three tiles take 464; a fourth would need 622, so it starts a second row.
    EXPECT_EQ(flow->heightForWidth(148 * 3 + 20), 2 * tileHeight + 10);
    holder.resize(148 * 3 + 20, flow->heightForWidth(148 * 3 + 20));
    test::grabIn(holder, "flow-tiles", false);
    EXPECT_EQ(tiles[3]->geometry().topLeft(), QPoint(0, tileHeight + 10));
    // The third tile stands two steps of 148 + 10 along, at 316.
    EXPECT_EQ(tiles[2]->geometry().topLeft(), QPoint(2 * 158, 0));
}

// A row of controls of unequal heights: each stands on its row's middle,
// and the count that closes the row keeps to the right edge of the row it
// falls on, the first or, narrower, the next.
TEST(TileFlowLayout, ControlsStandOnTheirRowsMiddleAndTheLastOneAtTheRightEdge) {
    struct Case {
        int width;
        int countRow;  // the row the count falls on
    };
    // The three controls need 200 + 12 + 150 + 12 + 80 = 454: they fit in 600, but in 400 the
    // count wraps.
    for (const Case c : {Case{600, 0}, Case{400, 1}}) {
        SCOPED_TRACE(c.width);
        QWidget holder;
        auto* flow = new TileFlowLayout(&holder, 12, 8);
        flow->setCentredRows(true);
        flow->setLastAtRightEdge(true);
        const auto fixed = [&](int w, int h) {
            auto* box = new QWidget(&holder);
            box->setFixedSize(w, h);
            flow->addWidget(box);
            return box;
        };
        QWidget* picker = fixed(200, 28);
        QWidget* menu = fixed(150, 20);
        QWidget* count = fixed(80, 14);
        holder.resize(c.width, flow->heightForWidth(c.width));
        // The holder is never shown, so the layout is run by hand before positions are read.
        flow->setGeometry(holder.rect());
        EXPECT_EQ(picker->geometry(), QRect(0, 0, 200, 28));
        // Centred in a row 28 high: (28 - 20) / 2 = 4.
        EXPECT_EQ(menu->geometry(), QRect(212, 4, 150, 20));
        EXPECT_EQ(count->geometry().right(), c.width - 1);
        // On the first row (28 - 14) / 2 = 7; alone on the second, the count sets the row's height
        // and starts at its top, 36.
        EXPECT_EQ(count->geometry().top(), c.countRow == 0 ? 7 : 28 + 8);
        EXPECT_EQ(holder.height(), c.countRow == 0 ? 28 : 28 + 8 + 14);
    }
}

TEST(EmptyState, ShowsSymbolTitleAndDescriptionCentred) {
    EmptyState notice(QStringLiteral("magnifyingglass"), ShownText("Search the patch"),
                      ShownText("Type a device, a channel label or an address in the search field."));
    notice.resize(520, 300);
    const QImage light = test::grabIn(notice, "empty-state", false);
    test::grabIn(notice, "empty-state", true);
    // The symbol sits on the vertical centre line, in the faint tone.
    bool symbol = false;
    // Column 260 is the middle of 520; 255 is tried too, since a symbol drawn in outline can be
    // empty at its centre.
    for (int y = 0; y < 150 && !symbol; ++y)
        symbol = test::near(light.pixelColor(260, y), Plate::day().inkFaint, 40) ||
                 test::near(light.pixelColor(255, y), Plate::day().inkFaint, 40);
    EXPECT_TRUE(symbol);
}
