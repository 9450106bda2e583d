/*
 * Checks that the kit's controls stay legible and keep their shape in light and dark, by grabbing
 * them and measuring the contrast of the pixels. First the measure itself is tested, then a table
 * of tone pairs, then single controls, page scrolling, rules, the application icon and the fonts.
 * Most loops grab a widget in one appearance and then set that appearance once more for the tones
 * they compare with. Positions and sizes are taken from the widgets or the style where possible,
 * so that the checks follow a change of layout.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "Grab.h"
#include "windows/common/PageFrame.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/StripedTableView.h"
#include "windows/common/KitStyle.h"
#include "windows/common/PageGround.h"
#include "windows/common/SegmentedPicker.h"
#include "windows/common/Tone.h"
#include "windows/common/ToneLabel.h"
#include "windows/dante/PageTable.h"

using namespace rigmere;
using test::blended;
using test::near;

namespace {

// Holds the process-wide appearance for one scope and gives it up even when an ASSERT leaves the
// test early. It goes back to light and not to what was set before, so an inner scope would end
// the darkness of an outer one.
struct DarkScope {
    explicit DarkScope(bool dark) { Appearance::setDark(dark); }
    ~DarkScope() { Appearance::setDark(false); }
};

// The most contrasting pixel of a region against a colour.
double strongestContrast(const QImage& image, const QRect& area, const QColor& against) {
    // A ratio of 1 means no contrast at all, so this is also the answer for an empty area.
    double best = 1;
    // The right and bottom of a QRect are its last pixels, not one past them, hence the inclusive
    // bounds. The area has to lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Tone::contrast(image.pixelColor(x, y), against));
    return best;
}

}  // namespace

TEST(KitContrast, TheRatioIsTheKitsMeasureOfLegibility) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so white on black
    // gives 1.05 / 0.05 = 21, the largest there is. Swapping the two colours changes nothing.
    EXPECT_NEAR(Tone::contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Tone::contrast(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(Tone::contrast(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(Tone::contrast(QColor(0x2A, 0x6E, 0xB8), QColor(0x2A, 0x6E, 0xB8)), 1.0, 1e-9);
    // A translucent colour is measured as it is painted: over the ground.
    QColor half = Qt::black;
    half.setAlphaF(0.5f);
    // Half of black over white is 127.5, which no whole channel value meets. The tolerance covers
    // the rounding to 128.
    EXPECT_NEAR(Tone::contrast(half, Qt::white), Tone::contrast(QColor(128, 128, 128), Qt::white), 0.05);
}

// Every pair of tones the kit draws text or a control boundary with. Text
// must reach 4.5:1 against what it stands on, a boundary 3:1 against what
// surrounds it, in both appearances; a new pair goes into this table.
TEST(KitContrast, TextAndControlTonePairsStayLegibleInBothAppearances) {
    constexpr double text = 4.5, boundary = 3.0;
    const struct {
        const char* what;
        // Kept as functions and called inside the loop, so one table serves both appearances.
        // Colours stored here would stay those of the appearance in force when the table was
        // built.
        Tone::Choice front, back;
        double least;
    } pairs[] = {
        {"text on the ground", Tone::ink, Tone::ground, text},
        {"text in a cell", Tone::ink, Tone::cell, text},
        {"secondary text on the ground", Tone::inkContext, Tone::ground, text},
        {"secondary text in a cell", Tone::inkContext, Tone::cell, text},
        {"a warning line", Tone::warn, Tone::ground, text},
        {"an alarm line", Tone::alarm, Tone::ground, text},
        {"an all-clear line", Tone::ok, Tone::ground, text},
        {"a link", Tone::selection, Tone::ground, text},
        {"a table's title on its band", Tone::bandTitle, Tone::bandFill, text},
        {"a table's note on its band", Tone::bandNote, Tone::bandFill, text},
        {"an unchosen segment's title", Tone::ink, Tone::cell, text},
        {"the chosen segment's title", Tone::onAccent, Tone::selection, text},
        {"selected text", Tone::onAccent, Tone::selection, text},
        {"a control's border on the ground", Tone::controlBorder, Tone::ground, boundary},
        {"a control's border in a cell", Tone::controlBorder, Tone::cell, boundary},
        {"the chosen segment beside the others", Tone::selection, Tone::cell, boundary},
        {"a ticked box on the ground", Tone::selection, Tone::ground, boundary},
        {"the tick in its box", Tone::onAccent, Tone::selection, boundary},
        {"a scroll bar's handle on the ground", Tone::controlBorder, Tone::ground, boundary},
    };
    for (const bool dark : {false, true}) {
        DarkScope scope(dark);
        for (const auto& pair : pairs)
            EXPECT_GE(Tone::contrast(pair.front(), pair.back()), pair.least)
                << pair.what << (dark ? " in dark" : " in light");
    }
}

TEST(KitContrast, TheChosenSegmentStandsOutAndTheRestAreOneControl) {
    SegmentedPicker picker;
    // The ids are 10, 11 and 12, so an id mistaken for a position from 0 to 2 would not find its
    // button.
    for (int i = 0; i < 3; ++i) picker.addSegment("Segment " + ShownText::number(i), 10 + i);
    picker.group()->button(11)->setChecked(true);
    picker.resize(360, picker.sizeHint().height());
    for (const bool dark : {false, true}) {
        const QImage shot = test::grabIn(picker, "segmented-picker", dark);
        // Set for the calls to Tone below; the grab was given its appearance as an argument.
        DarkScope scope(dark);
        const QRect chosen = picker.group()->button(11)->geometry(), other = picker.group()->button(10)->geometry();
        // Close to the segment's top left, inside its border and clear of the title, so the pixel
        // is plain fill.
        const QColor on = shot.pixelColor(chosen.left() + 6, chosen.top() + 4);
        const QColor off = shot.pixelColor(other.left() + 8, other.top() + 4);
        EXPECT_TRUE(near(on, Tone::selection())) << dark;
        EXPECT_TRUE(near(off, Tone::cell())) << dark;
        EXPECT_GE(Tone::contrast(on, off), 3.0) << dark;
        // One frame: no gap of ground between two segments.
        EXPECT_EQ(other.right() + 1, chosen.left());
        // The outer boundary stands out from the ground behind the picker.
        EXPECT_GE(strongestContrast(shot, QRect(0, shot.height() / 2 - 2, 2, 4), Tone::ground()), 3.0) << dark;
    }
    // Exclusive: choosing another segment unchooses the first.
    picker.group()->button(12)->click();
    EXPECT_FALSE(picker.group()->button(11)->isChecked());
    EXPECT_EQ(picker.group()->checkedId(), 12);
}

TEST(KitStyle, AnUncheckedBoxHasABorderThatShowsInDark) {
    QCheckBox box(QStringLiteral("Show channels"));
    box.resize(box.sizeHint());
    for (const bool dark : {false, true}) {
        const QImage shot = test::grabIn(box, "check-box", dark);
        QStyleOptionButton option;
        option.initFrom(&box);
        // Asks the style where it puts the box, so the label beside it stays out of the measured
        // area.
        const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        DarkScope scope(dark);
        // Nothing is drawn in the unchecked box but its border and its fill.
        EXPECT_GE(strongestContrast(shot, indicator, Tone::ground()), 3.0) << dark;
    }
}

TEST(KitStyle, AMenuButtonsArrowStandsBesideItsText) {
    QMenu menu;
    menu.addAction(QStringLiteral("Every device"));
    QToolButton button;
    button.setPopupMode(QToolButton::InstantPopup);
    button.setToolButtonStyle(Qt::ToolButtonTextOnly);
    button.setMenu(&menu);
    button.setText(QStringLiteral("Every device"));
    button.resize(button.sizeHint());
    for (const bool dark : {false, true}) {
        const QImage shot = test::grabIn(button, "menu-button", dark);
        DarkScope scope(dark);
        // Columns with ink in the button's middle band (its frame aside).
        const QColor ground = shot.pixelColor(shot.width() / 2, 1);
        // One flag for each column, set when a pixel between the frame's top and bottom contrasts
        // with the button's own fill by 1.8 or more. Fainter pixels, such as the soft edges of
        // letters, do not count, so they cannot close the gap between text and arrow.
        std::vector<bool> ink(size_t(shot.width()), false);
        for (int x = 2; x < shot.width() - 2; ++x)
            for (int y = 3; y < shot.height() - 3; ++y)
                if (Tone::contrast(shot.pixelColor(x, y), ground) >= 1.8) ink[size_t(x)] = true;
        // From the right: the arrow, then a clear gap, then the text.
        int x = shot.width() - 3;
        while (x > 0 && !ink[size_t(x)]) --x;
        // The scan goes on leftwards with the same x. With ink in columns 4 to 80 and 90 to 96, it
        // stops at 96 for the arrow's right and at 89 just past its left, so arrowLeft is 90. The
        // 9 bare columns from 89 to 81 are the gap, and x ends at 80, the text's right.
        const int arrowRight = x;
        while (x > 0 && ink[size_t(x)]) --x;
        const int arrowLeft = x + 1;
        int gap = 0;
        while (x > 0 && !ink[size_t(x)]) --x, ++gap;
        // The difference is one less than the arrow's width in columns. The upper limit catches a
        // run that has swallowed letters of the text.
        EXPECT_GE(arrowRight - arrowLeft, 4) << dark;
        EXPECT_LE(arrowRight - arrowLeft, 12) << dark;
        EXPECT_GE(gap, 3) << dark;
        const int textRight = x;
        // The ink left of the gap has to reach about as far as the whole text is wide, give or
        // take a few pixels. A cut text, or one with the arrow drawn over its end, would fall
        // short.
        EXPECT_GE(textRight - 2, QFontMetrics(button.font()).horizontalAdvance(button.text()) - 4) << dark;
    }
}

TEST(KitStyle, AMultiLineFieldIsFramedAsAOneLineFieldIs) {
    QWidget pane;
    auto* column = new QVBoxLayout(&pane);
    auto* line = new QLineEdit;
    auto* lines = new QPlainTextEdit;
    lines->setFixedHeight(64);
    column->addWidget(line);
    column->addWidget(lines);
    pane.resize(300, 120);
    for (const bool dark : {false, true}) {
        const QImage shot = test::grabIn(pane, "text-fields", dark);
        DarkScope scope(dark);
        // The left edge of each field, half way down, is a border as strong as
        // a control's; a rounded corner leaves the very corner pixel paler.
        const auto edge = [&](const QWidget* field) {
            // Compares two pixels on the field's left edge with the pane just outside it. The
            // layout's margins leave room for the pixel 2 columns further left.
            const QRect r = field->geometry();
            return strongestContrast(shot, QRect(r.left(), r.center().y(), 2, 1), shot.pixelColor(r.left() - 2, r.center().y()));
        };
        EXPECT_GE(edge(lines), 3.0) << dark;
        EXPECT_NEAR(edge(lines), edge(line), 0.6) << dark;
        const QRect r = lines->geometry();
        // On a rounded frame the outermost corner pixel is hardly covered, so it contrasts less
        // with the pane than the straight edge does. A square frame would give both the same
        // strength.
        EXPECT_LT(Tone::contrast(shot.pixelColor(r.topLeft()), shot.pixelColor(r.left() - 2, r.top() - 2)),
                  edge(lines)) << dark;
    }
}

TEST(KitStyle, ScrollBarsAreSlimWithoutArrowsOrTroughAndOnlyWhenContentOverflows) {
    PageGround ground;
    auto* layout = new QVBoxLayout(&ground);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is stretched to the viewport but never made smaller than its minimum height, so
    // that minimum alone decides below whether there is anything to scroll.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    scroll->setWidget(content);
    // Must come after setWidget(), which turns the content's own background on. With it on, the
    // content would cover the ground.
    content->setAutoFillBackground(false);
    layout->addWidget(scroll);
    ground.resize(300, 200);
    ground.show();

    content->setMinimumHeight(100);
    // The layout reacts to the new minimum in the event loop, so the bar's state has to be waited
    // for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scroll->verticalScrollBar()->isVisible(); }, 5000));
    content->setMinimumHeight(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->isVisible(); }, 5000));

    QScrollBar* bar = scroll->verticalScrollBar();
    EXPECT_EQ(bar->width(), KitStyle::scrollBarExtent);
    // Filled in by hand from the bar's values, because the bar's own method for it is protected.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->value();
    option.pageStep = bar->pageStep();
    // An empty rectangle for both means that the style leaves no place for arrow buttons.
    for (const auto sub : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
        EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, sub, bar).isEmpty());
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    EXPECT_EQ(handle.top(), 0);
    // With a page of 200 in a content of 1000, the handle gets 200 / 1000 of the 200 pixel track,
    // which is 40.
    EXPECT_NEAR(handle.height(), 200 * 200 / 1000, 2);  // the page's share of the content

    for (const bool dark : {false, true}) {
        const QImage shot = test::grabIn(ground, "scroll-bar", dark);
        const Plate& p = Plate::forAppearance(dark);
        // Below the handle the ground shows through (away from the grid lines).
        const int x = 300 - KitStyle::scrollBarExtent / 2, y = 190;
        // The handle ends near row 40, so row 190 is bare track. It also lies between the grid's
        // rows at 168 and 192.
        EXPECT_TRUE(near(shot.pixelColor(x, y), p.ground)) << dark;
        DarkScope scope(dark);
        // Rows 20 to 22 are well inside the handle, which spans about 0 to 40 while the bar is at
        // its top.
        EXPECT_GE(strongestContrast(shot, QRect(x - 1, 20, 3, 3), p.ground), 3.0) << dark;  // the handle
    }
    ground.hide();
}

TEST(PageFrame, TheDraftingGridShowsBehindTheWholeBody) {
    PageGround ground;
    auto* layout = new QVBoxLayout(&ground);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new PageFrame(new PageTitle(ShownText("Channels"), ShownText("48 inputs")));
    page->addContent(new PageNote(ShownText("A note")));
    layout->addWidget(page);
    ground.resize(400, 400);
    ground.show();
    for (const bool dark : {false, true}) {
        const QImage shot = test::grabIn(ground, "console-page-grid", dark);
        const Plate& p = Plate::forAppearance(dark);
        const QColor line = blended(p.grid, p.ground);
        // A vertical grid line far down the body, below the content.
        const int y = 350;
        // Makes sure that the probed row belongs to the scrolling body and not to the title above
        // it.
        ASSERT_GT(y, page->scrollArea()->mapTo(&ground, QPoint(0, 0)).y() + 60);
        bool found = false;
        // The eighth step of 24 is 192; a neighbour on either side is accepted too. Column 180
        // below is half way to the line before it, so it must be plain ground.
        for (const int x : {191, 192, 193}) found = found || near(shot.pixelColor(x, y), line, 1);
        EXPECT_TRUE(found) << "dark " << dark;
        EXPECT_TRUE(near(shot.pixelColor(180, y), p.ground, 1)) << "dark " << dark;
    }
    ground.hide();
}

TEST(PageFrame, APageNeverScrollsPastItsContent) {
    // A table of fixed columns, wrapping, whose last column takes what is
    // left: narrow, that column wraps letter by letter and the table grows tall.
    StripedTable table;
    table.title = "VLANs";
    table.wraps = true;
    table.columns = {{"VLAN", 70.0}, {"Name", 170.0}, {"AV profile", 120.0}, {"Switches", 90.0},
                     {"Routed on", std::nullopt}};
    table.rows = {{"1", "default", "—", "3", "stage-managed, foh-avui"},
                  {"10", "Dante primary", "Dante", "3", "stage-managed"},
                  {"20", "Dante secondary", "Dante", "2", "monitor-smart"}};
    PageFrame page(new PageTitle(ShownText("VLANs"), ShownText("3 VLANs")));
    auto* view = new StripedTableView(table);
    page.addContent(view);
    QScrollBar* bar = page.scrollArea()->verticalScrollBar();
    QWidget* viewport = page.scrollArea()->viewport();
    page.resize(420, 600);
    page.show();
    // The narrow layout has to have happened before the page is widened. Only then is there a tall
    // height that could be wrongly kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->width() > 0 && view->width() < 420; }, 5000));

    // Wide again: the table fits, no bar, and the wheel moves nothing.
    page.resize(1200, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->width() > 1100 && !bar->isVisible(); }, 5000))
        << "bar range " << bar->maximum() << ", body " << page.body()->height() << " for a table "
        << view->height() << " high";
    EXPECT_EQ(bar->maximum(), 0);
    const QPointF at(100, 100);
    // Five notches of 120 each, negative for downwards, sent straight to the viewport. Even a
    // small range left in the bar would show as movement.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * 5), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_EQ(bar->value(), 0);
    // The table starts 16 below the viewport's top, the body's margin. Any scrolling would change
    // this number.
    EXPECT_EQ(view->mapTo(viewport, QPoint(0, 0)).y(), 16);

    // Short: the page scrolls exactly to the table's end and no further.
    page.resize(1200, 180);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && bar->maximum() > 0; }, 5000));
    bar->setValue(bar->maximum());
    // At the very end, the table's lower edge and the same margin of 16 fill the viewport exactly.
    // A smaller sum would mean empty space below the content, a larger one a table that cannot be
    // seen to its end.
    EXPECT_EQ(view->mapTo(viewport, QPoint(0, view->height())).y() + 16, viewport->height());
    page.hide();
}

TEST(Rules, EveryRuleIsTheSameFaintLine) {
    for (const bool dark : {false, true}) {
        PageRule rule;
        rule.resize(50, 1);
        Divider divider;
        divider.resize(50, 1);
        Divider upright(nullptr, Qt::Vertical);
        upright.resize(1, 50);
        const QImage a = test::grabIn(rule, "page-rule", dark);
        const QImage b = test::grabIn(divider, "divider", dark);
        const QImage c = test::grabIn(upright, "divider-upright", dark);
        const Plate& p = Plate::forAppearance(dark);
        // The expected colour is the ink at 15 percent over the ground, computed once for the
        // three rules. The samples are taken half way along, with x and y swapped for the upright
        // one.
        const QColor faint = blended(Tone::faded(p.ink, 0.15), p.ground);
        EXPECT_TRUE(near(a.pixelColor(25, 0), faint)) << dark;
        EXPECT_TRUE(near(b.pixelColor(25, 0), faint)) << dark;
        EXPECT_TRUE(near(c.pixelColor(0, 25), faint)) << dark;
    }
}

TEST(ApplicationIcon, TheTileStandsOutOnTheDarkGround) {
    for (const bool dark : {false, true}) {
        const QColor ground = Plate::forAppearance(dark).ground;
        QImage image(64, 64, QImage::Format_ARGB32);
        // Filled first, so that the see-through parts of the icon show the ground and the strip
        // below holds both sides of the tile's edge.
        image.fill(ground);
        QPainter painter(&image);
        Icons::applicationIcon().paint(&painter, QRect(0, 0, 64, 64));
        painter.end();
        // Across the tile's left edge, halfway down.
        EXPECT_GE(strongestContrast(image, QRect(0, 31, 8, 2), ground), 3.0) << dark;
    }
}

TEST(KitLook, EveryWidgetUsesTheKitsSansFace) {
    const QString sans = Faces::sans(13).family();
    // The family is written out here, because comparing only with Faces would not notice if both
    // had fallen back to another font.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("IBM Plex Sans"));
    QLineEdit search;
    QMenu menu;
    menu.addAction(QStringLiteral("Open…"));
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Rigmere"), QStringLiteral("The file could not be read."));
    // A platform may give menus and message boxes fonts of their own, which take precedence over
    // the application's. Each kind is therefore asked for the font it really resolves to.
    for (QWidget* widget : std::initializer_list<QWidget*>{&search, &menu, &alert})
        EXPECT_EQ(QFontInfo(widget->font()).family(), sans) << widget->metaObject()->className();
}
