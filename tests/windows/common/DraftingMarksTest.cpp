/*
 * Checks the drafting grid, the page ground, the caption label and the font faces by what they
 * paint. Grids are painted into images or grabbed from widgets, and chosen pixels are then
 * compared with the plate's tones, or whole images with a reference painted afresh. The appearance
 * is shared by the whole process, so code that turns it dark has to turn it light again before the
 * next check. Pixel positions are picked from the grid's step of 24: multiples of it lie on a
 * line, and 10 or 12 lie between two.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <QImage>
#include <QPainter>
#include <set>

#include "Grab.h"
#include "windows/common/Appearance.h"
#include "windows/common/DetailPane.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/DraftingGrid.h"
#include "windows/common/Faces.h"
#include "windows/common/PageGround.h"
#include "windows/common/Tone.h"

using namespace rigmere;

namespace {

// The columns and rows of a grid drawn in opaque black on white.
struct GridLines {
    // Positions count from the canvas's own corner, not the image's, so a line drawn outside the
    // canvas would show as a negative number or one past its size.
    std::set<int> xs, ys;
};

// Leaves a margin of 2 pixels around the canvas, so that lines on the far edge or beyond it are
// still seen. A column counts when it is black on one probe row and not black in the margin row
// above the canvas. For a 48 by 30 canvas the probe row is 34 / 2 + 1 = 18, canvas row 16, and the
// probe column is 27, canvas column 25. Both lie off the lines of step 24, so a crossing line is
// not taken for one that runs along the probe.
GridLines drawGrid(QSize canvas, double step) {
    QImage image(canvas.width() + 4, canvas.height() + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(2, 2);
    DraftingGrid::paint(painter, QSizeF(canvas), step, Qt::black);
    painter.end();
    GridLines lines;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, image.height() / 2 + 1) == Qt::black && image.pixelColor(x, 1) != Qt::black)
            lines.xs.insert(x - 2);
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(image.width() / 2 + 1, y) == Qt::black && image.pixelColor(1, y) != Qt::black)
            lines.ys.insert(y - 2);
    return lines;
}

}  // namespace

TEST(DraftingGrid, LinesStandOnWholeStepsIncludingTheFarEdge) {
    // The width is exactly two steps, so 48 has a line on the far edge. The height of 30 is no
    // multiple, so its last line is 24 and the edge itself stays bare.
    const GridLines lines = drawGrid({48, 30}, 24);
    EXPECT_EQ(lines.xs, (std::set<int>{0, 24, 48}));
    EXPECT_EQ(lines.ys, (std::set<int>{0, 24}));
}

TEST(DraftingGrid, StepsThatCannotEndDrawNothing) {
    // Zero never moves on, a negative step moves away from the end, and NaN fails every
    // comparison. That the loop returns at all is half of what is tested.
    for (const double step : {0.0, -24.0, std::nan("")}) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DraftingGrid::paint(painter, QSizeF(40, 40), step, Qt::black);
        painter.end();
        // Both probes lie on row 0, which the first horizontal line of a drawn grid would blacken.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << step;
        EXPECT_EQ(image.pixelColor(20, 0), QColor(Qt::white)) << step;
    }
}

TEST(DraftingGrid, WidgetUsesTheGridToneOfTheAppearance) {
    DraftingGrid grid;
    grid.resize(50, 50);
    const QImage light = test::grabIn(grid, "drafting-grid", false);
    const QImage dark = test::grabIn(grid, "drafting-grid", true);
    // Column 24 is on a line while row 10 is not, so the pixel shows the grid tone once over the
    // ground, without a crossing. Column 12 below is half way between lines.
    EXPECT_TRUE(test::near(light.pixelColor(24, 10), test::blended(Plate::day().grid, Plate::day().ground)));
    EXPECT_TRUE(test::near(dark.pixelColor(24, 10), test::blended(Plate::night().grid, Plate::night().ground)));
    EXPECT_TRUE(test::near(light.pixelColor(12, 10), Plate::day().ground));
}

// A page's ground, and the detail column made of it, keep the ground and
// grid painted once per size and appearance: what they show, whole or in
// part, is what painting them anew shows, after a resize and after the
// appearance changed too.
TEST(PageGround, ShowsTheGroundAndGridAsPaintingThemAnewDoes) {
    PageGround ground;
    DetailPane detail;
    const qreal ratio = ground.devicePixelRatioF();
    // Sets the appearance before the tones are read, because they are looked up at the call. The
    // image is sized in device pixels and told its ratio, so that painting in logical units lines
    // up with what a grab returns.
    const auto anew = [ratio](QSize size, bool dark, QRect part) {
        Appearance::setDark(dark);
        QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.fillRect(QRect(QPoint(), size), Tone::ground());
        DraftingGrid::paint(painter, QSizeF(size), DraftingGrid::defaultStep, Tone::grid());
        painter.end();
        Appearance::setDark(false);
        // The part is given in logical units but copied in device pixels: at a ratio of 2, (37,
        // 51) sized 300 by 200 becomes (74, 102) sized 600 by 400.
        return image.copy(QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio).toRect());
    };
    const auto shown = [](QWidget& pane, bool dark, QRect part) {
        Appearance::setDark(dark);
        // Images of different formats never compare equal, so the grab is brought to the format of
        // the reference.
        QImage image = pane.grab(part).toImage().convertToFormat(QImage::Format_ARGB32);
        Appearance::setDark(false);
        return image;
    };
    for (QWidget* pane : {static_cast<QWidget*>(&ground), static_cast<QWidget*>(&detail)}) {
        for (const QSize size : {QSize(1000, 700), QSize(1210, 655)}) {
            pane->resize(size);
            const QRect whole(QPoint(), pane->size());
            // A part that starts off the grid's steps, as a page's update does.
            const QRect part(37, 51, 300, 200);
            // Going back to light after dark shows whether a painting kept from the other
            // appearance is shown by mistake.
            for (const bool dark : {false, true, false}) {
                SCOPED_TRACE(testing::Message() << (pane == &ground ? "page ground " : "detail column ") << size.width()
                                                 << "x" << size.height() << (dark ? " dark" : " light"));
                EXPECT_EQ(shown(*pane, dark, whole), anew(pane->size(), dark, whole));
                EXPECT_EQ(shown(*pane, dark, part), anew(pane->size(), dark, part));
            }
        }
    }
}

TEST(DraftLabel, ShowsTheTextFullyUpperCasedInTrackedSemiboldMono) {
    EXPECT_EQ(DraftLabel::caption(ShownText("straße")), QStringLiteral("STRASSE"));
    EXPECT_EQ(DraftLabel::caption(ShownText("Sample rate")), QStringLiteral("SAMPLE RATE"));
    // A caption is painted, never selected: a name's isolates the step
    // marked come without their marks, which the tracking would space as
    // letters.
    EXPECT_EQ(DraftLabel::caption(ShownText::name("Stage \u2069Left \u2066x")),
              QString::fromUtf8("\u2068STAGE LEFT \u2066X\u2069\u2069"));

    const QFont face = DraftLabel::font();
    EXPECT_EQ(face.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_DOUBLE_EQ(face.letterSpacing(), 1.0);
    EXPECT_EQ(face.weight(), QFont::DemiBold);
    // QFontInfo describes the font really found, where QFont only repeats what was asked for.
    EXPECT_TRUE(QFontInfo(face).fixedPitch());

    DraftLabel label(ShownText("Sample rate"), Tone::warn);
    EXPECT_EQ(label.text(), QStringLiteral("SAMPLE RATE"));
    // Letter spacing widens the caption by a point per letter.
    const double untracked = QFontMetricsF(Faces::mono(8.5, Faces::Weight::semibold)).horizontalAdvance(label.text());
    // "SAMPLE RATE" has 11 characters and so gains 11; asking for 10 leaves room for rounding.
    EXPECT_GE(label.sizeHint().width(), int(untracked + 10));
    const QImage shot = test::grabIn(label, "draft-label", true);
    bool warnInk = false;
    for (int x = 0; x < shot.width() && !warnInk; ++x)
        for (int y = 0; y < shot.height() && !warnInk; ++y) warnInk = test::near(shot.pixelColor(x, y), Plate::night().warn, 8);
    EXPECT_TRUE(warnInk);
}

TEST(Faces, SizesArePointsOfTheScreenAskedForExactly) {
    const QString sample = QStringLiteral("Stage Left 12");
    const auto width = [&](double size) { return QFontMetricsF(Faces::sans(size)).horizontalAdvance(sample); };
    // A size rounded down to 12 would give equal widths here.
    EXPECT_GT(width(12.5), width(12) + 0.5);
    EXPECT_LE(width(12.5), width(13));
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // The size is held as points that come out as 12.5 pixels on this screen: at 96 dots per inch
    // that is 9.375 points, and 9.375 * 96 / 72 = 12.5.
    EXPECT_NEAR(Faces::sans(12.5).pointSizeF() * dpi / 72.0, 12.5, 1e-9);
    EXPECT_EQ(Faces::sans(12.5, Faces::Weight::bold).weight(), QFont::Bold);
    EXPECT_TRUE(QFontInfo(Faces::mono(10)).fixedPitch());
}

TEST(PageGround, GroundWithTheGridOverIt) {
    PageGround ground;
    ground.resize(60, 60);
    const QImage dark = test::grabIn(ground, "page-ground", true);
    const Plate& p = Plate::night();
    EXPECT_TRUE(test::near(dark.pixelColor(12, 12), p.ground));
    EXPECT_TRUE(test::near(dark.pixelColor(24, 12), test::blended(p.grid, p.ground)));
}
