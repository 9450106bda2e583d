#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include "FakeTextEngine.h"
#include "ReadingOrder.h"
#include "diagrams/render/DiagramText.h"
#include "drawing/Fonts.h"
#include "drawing/TextCut.h"
#include "preset/PresetIndex.h"

using namespace rigmere;

namespace {

QFont sized(double size) {
    QFont f;
    f.setPointSizeF(size);
    return f;
}

// The rows of an image that hold any pixel other than white.
std::pair<int, int> inkedRows(const QImage& image) {
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

QImage white(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    return image;
}

}  // namespace

TEST(DiagramText, PlacesOneLineByAlignmentAndCentresItVertically) {
    fakes::FakeTextEngine fake;  // 10-point text: 5 per character, ascent 8, descent 2
    const QFont f = sized(10);
    const QRectF rect(100, 50, 80, 20);
    struct Case {
        TextAlign align;
        double x;
    } cases[] = {{TextAlign::left, 100}, {TextAlign::natural, 100}, {TextAlign::center, 130}, {TextAlign::right, 160}};
    for (const Case& c : cases) {
        auto placed = MapRenderer::placeLine(QStringLiteral("abcd"), f, rect, c.align, fake);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->shown, QStringLiteral("abcd"));
        EXPECT_DOUBLE_EQ(placed->baseline.x(), c.x) << int(c.align);
        EXPECT_DOUBLE_EQ(placed->baseline.y(), 63);  // mid 60 + (8 − 2) / 2
    }
    // A rectangle lower than the text still centres it on its middle.
    auto low = MapRenderer::placeLine(QStringLiteral("abcd"), f, QRectF(0, 10, 80, 2), TextAlign::left, fake);
    ASSERT_TRUE(low);
    EXPECT_DOUBLE_EQ(low->baseline.y(), 14);
}

TEST(DiagramText, CutsAtTheEndWithAnEllipsisAndDrawsNothingWhenThereIsNoRoom) {
    fakes::FakeTextEngine fake;
    const QFont f = sized(10);
    auto cut = MapRenderer::placeLine(QStringLiteral("abcdefghij"), f, QRectF(0, 0, 32, 10), TextAlign::right, fake);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->shown, QStringLiteral("abcde\u2026"));
    EXPECT_DOUBLE_EQ(cut->baseline.x(), 2);  // right-aligned by the cut width, 30
    // Exactly as wide as the rectangle: kept whole.
    auto exact = MapRenderer::placeLine(QStringLiteral("abcdef"), f, QRectF(0, 0, 30, 10), TextAlign::left, fake);
    EXPECT_EQ(exact->shown, QStringLiteral("abcdef"));
    // Not even the ellipsis fits: the whole line is drawn.
    auto whole = MapRenderer::placeLine(QStringLiteral("abcdef"), f, QRectF(0, 0, 4.5, 10), TextAlign::left, fake);
    ASSERT_TRUE(whole);  // the ellipsis alone needs 5
    EXPECT_EQ(whole->shown, QStringLiteral("abcdef"));
    auto tiny = MapRenderer::placeLine(QStringLiteral("abcdef"), sized(1), QRectF(0, 0, 4.4, 10), TextAlign::left, fake);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->shown, QStringLiteral("abcdef"));  // 3 wide: fits whole
    EXPECT_FALSE(MapRenderer::placeLine(QString(), f, QRectF(0, 0, 100, 10), TextAlign::left, fake));
    EXPECT_FALSE(MapRenderer::placeLine(QStringLiteral("a"), f, QRectF(0, 0, 4, 10), TextAlign::left, fake));
}

TEST(DiagramText, DrawsUprightGlyphsCentredOnTheRectangleAndNothingForNoRoom) {
    const QFont f = Fonts::font(Fonts::Weight::regular, 12);
    QImage image = white(200, 60);
    {
        QPainter p(&image);
        MapRenderer::text(p, std::string_view("Stage box"), f, Qt::black, QRectF(10, 20, 180, 20), TextAlign::left);
        MapRenderer::text(p, std::string_view(""), f, Qt::black, QRectF(10, 0, 180, 10), TextAlign::left);
        MapRenderer::text(p, std::string_view("x"), f, Qt::black, QRectF(10, 45, 4, 10), TextAlign::left);
    }
    auto [top, bottom] = inkedRows(image);
    ASSERT_GE(top, 0);
    // Cap height and baseline straddle the middle (y = 30) of the rectangle;
    // nothing lands in the empty text's or the 4-point rectangle's rows.
    EXPECT_LT(top, 30);
    EXPECT_GT(bottom, 30);
    EXPECT_GE(top, 18);
    EXPECT_LE(bottom, 42);
}

TEST(DiagramText, MeasuresFileTextAsPlainCharacters) {
    const QFont f = Fonts::mono(Fonts::Weight::regular, 10);
    const double one = MapRenderer::measure(QStringLiteral("x"), f);
    EXPECT_GT(one, 0);
    // Markup in a device name is text: eight monospaced characters wide.
    EXPECT_NEAR(MapRenderer::measure(std::string_view("<b>x</b>"), f), 8 * one, 0.01);
    EXPECT_NEAR(MapRenderer::measure(std::string_view("&amp;"), f), 5 * one, 0.01);
    EXPECT_EQ(MapRenderer::measure(std::string_view(""), f), 0);
    fakes::FakeTextEngine fake;
    EXPECT_DOUBLE_EQ(MapRenderer::measure(std::string_view("Stage \u00B7 A"), sized(10), fake), 45);
}

TEST(DiagramText, FlagBoxesStandOutsideTheirEdge) {
    using MapRenderer::CutSide;
    // Text 40 wide at small size 10: boxes are 48 by 18.
    const std::pair<CutSide, QRectF> cases[] = {{CutSide::left, QRectF(52, 191, 48, 18)},
                                                {CutSide::right, QRectF(100, 191, 48, 18)},
                                                {CutSide::top, QRectF(76, 182, 48, 18)},
                                                {CutSide::bottom, QRectF(76, 200, 48, 18)}};
    for (const auto& [side, box] : cases)
        EXPECT_EQ(MapRenderer::flagBox({{100, 200}, "x", side}, 40, 10), box) << int(side);
    // A top or bottom flag moved onto its sheet keeps its height, sideways only.
    EXPECT_EQ(MapRenderer::flagBox({{100, 200}, "x", CutSide::top, 24}, 40, 10), QRectF(100, 182, 48, 18));
    EXPECT_EQ(MapRenderer::flagBox({{100, 200}, "x", CutSide::bottom, -24}, 40, 10), QRectF(52, 200, 48, 18));
}

TEST(DiagramText, AnOutlineRingCoversWhatAMitredPenStrokes) {
    // Sampled on a grid offset from every edge, so no sample sits on a boundary.
    struct Case {
        QRectF rect;
        double width;
    } cases[] = {{QRectF(10, 10, 48, 18), 0.8}, {QRectF(3.3, 7.1, 20.6, 12.25), 1.3}, {QRectF(5, 5, 30, 3), 2.2},
                 {QRectF(0, 0, 8, 8), 0.5}};
    for (const Case& c : cases) {
        QPainterPath rect;
        rect.addRect(c.rect);
        QPainterPathStroker stroker;
        stroker.setWidth(c.width);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setCapStyle(Qt::FlatCap);
        const QPainterPath stroked = stroker.createStroke(rect);
        const QPainterPath ring = MapRenderer::outlineRing(c.rect, c.width);
        int inked = 0;
        for (double x = c.rect.left() - 3.0137; x < c.rect.right() + 3; x += 0.0731)
            for (double y = c.rect.top() - 3.0173; y < c.rect.bottom() + 3; y += 0.0733) {
                const bool in = stroked.contains(QPointF(x, y));
                inked += in;
                ASSERT_EQ(ring.contains(QPointF(x, y)), in) << c.rect.x() << " " << x << "," << y;
            }
        EXPECT_GT(inked, 0);
    }
}

TEST(DiagramText, FlagZoneFitsTheWidestNodeFlag) {
    fakes::FakeTextEngine fake;  // characters are half the font size wide
    Preset p;
    for (const char* name : {"A", "A very long device name here"}) {
        Device d;
        d.name = name;
        p.devices.push_back(d);
    }
    PresetIndex index(std::move(p));
    MapLayout layout(index, MapMetrics::screen);
    const double cw = MapMetrics::screen.smallSize / 2;
    // "A very long devic…" + " · " + "SHT 12 · H5": 18 + 3 + 11 characters.
    EXPECT_DOUBLE_EQ(MapRenderer::flagZone(layout, FlowPalette::print(), 12, fake),
                     32 * cw + 8 + 0.14 * MapMetrics::screen.layerGap);
    PresetIndex empty{Preset{}};
    MapLayout none(empty, MapMetrics::screen);
    EXPECT_DOUBLE_EQ(MapRenderer::flagZone(none, FlowPalette::print(), 3, fake), 8 + 0.14 * MapMetrics::screen.layerGap);
}

TEST(DiagramText, ALongNameGivesWayToTheTextKeptBesideItHoweverLong) {
    // Tens of thousands of characters measure past what a layout's numbers
    // hold; the kept text (a channel's number) must stay all the same.
    const QFont f = sized(8);
    const QString kept = QStringLiteral(" 12");
    for (const int length : {10'000, 60'000}) {
        const QString name(length, QLatin1Char('W'));
        const QString fitted = MapRenderer::fitName(name, kept, f, 200, 0);
        EXPECT_TRUE(fitted.endsWith(QChar(0x2026))) << length;
        EXPECT_LE(MapRenderer::measure(fitted + kept, f), 200.0) << length;
    }
    // A short name that fits is left as it is.
    EXPECT_EQ(MapRenderer::fitName(QStringLiteral("Tx"), kept, f, 200, 0), QStringLiteral("Tx"));
}

namespace {

// Where the runs of one drawn line stand that hold a word or the "…".
struct CutLine {
    double firstWord = 0;  // the right end of the run holding the name's first word
    double ellipsis = 0;   // where the "…" stands
    double left = 1e9, right = -1e9;
};

CutLine placesOf(const std::vector<test::DrawnRun>& runs, const QString& first) {
    CutLine line;
    for (const test::DrawnRun& run : runs) {
        line.left = std::min(line.left, run.left);
        line.right = std::max(line.right, run.right);
        if (run.text.contains(first)) line.firstWord = run.right;
        if (const qsizetype at = run.text.indexOf(QChar(0x2026)); at >= 0) {
            // The end of the run it stands at, in the run's own direction;
            // its left end where it is all the run holds.
            static const QRegularExpression marks(QStringLiteral("[\\s\u2066-\u2069]"));
            const bool atStart = run.text.left(at).remove(marks).isEmpty();
            const bool alone = QString(run.text).remove(marks).remove(QChar(0x2026)).isEmpty();
            line.ellipsis = alone || atStart != run.rightToLeft ? run.left : run.right;
        }
    }
    return line;
}

std::vector<test::DrawnRun> drawnRuns(const QString& shown, const QFont& font) {
    test::RunRecorder recorder({2000, 200}, 72, false);
    {
        QPainter painter(&recorder);
        TextEngine::shared().drawLine(painter, shown, font, QPointF(20, 50));
    }
    return recorder.runs();
}

}  // namespace

// A name that begins right to left (isolated, as the name step gives it),
// cut short at its end (a flow box's header) or in its middle (the trail's
// chips): it reads in its own order, its first word at its right end, and
// the "…" stands at the end of what was kept, in the name's direction.
TEST(DiagramText, ACutNameOfTwoDirectionsKeepsItsOrderAndItsEllipsisAtItsEnd) {
    Fonts::registerFonts();
    const QFont font = Fonts::font(Fonts::Weight::semibold, 9);
    const QString first = QStringLiteral("\u05DE\u05D2\u05D1\u05E8");  // the name's first word
    const QString name = QStringLiteral("\u2068") + first +
                         QStringLiteral(" \u05E8\u05D0\u05E9\u05D9 Left Right Front Of House Amplifier\u2069");
    const double whole = MapRenderer::measure(name, font);
    {
        SCOPED_TRACE("cut at its end");
        const auto placed = MapRenderer::placeLine(name, font, QRectF(20, 40, whole * 0.6, 20), TextAlign::left);
        ASSERT_TRUE(placed);
        ASSERT_TRUE(placed->shown.contains(QChar(0x2026))) << placed->shown.toStdString();
        const std::vector<test::DrawnRun> runs = drawnRuns(placed->shown, font);
        const CutLine line = placesOf(runs, first);
        for (const std::string& fault : test::outOfOrder(runs, name, 3)) ADD_FAILURE() << fault;
        EXPECT_NEAR(line.firstWord, line.right, 0.5) << "the first word at the name's right end";
        EXPECT_NEAR(line.ellipsis, line.left, 0.5) << "the \"…\" at the name's left end, where it reads to";
    }
    {
        SCOPED_TRACE("cut in its middle");
        const QFontMetricsF metrics(font);
        const TextCut::Line line{
            [&](const QString& part, double room, Qt::TextElideMode mode) { return metrics.elidedText(part, mode, room); },
            [&](const QString& part) { return metrics.horizontalAdvance(part); }};
        const QString shown = TextCut::fit(name, whole * 0.6, line, Qt::ElideMiddle);
        ASSERT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        const std::vector<test::DrawnRun> runs = drawnRuns(shown, font);
        const CutLine places = placesOf(runs, first);
        EXPECT_NEAR(places.firstWord, places.right, 0.5) << "the first word at the name's right end";
        for (const std::string& fault : test::outOfOrder(runs, name, 3)) ADD_FAILURE() << fault;
    }
}
