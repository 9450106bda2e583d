#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

#include "../../drawing/ReadingOrder.h"
#include "Grab.h"
#include "sweep/ShownTexts.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/Tone.h"

using namespace rigmere;

TEST(ToneLabel, ALongTitleIsElidedToItsWidthAndNeverWidensThePage) {
    const QString name = QStringLiteral("Riverside Arena main bowl, north stand, production intercom with every ring");
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* title = new ToneLabel(ShownText::name(name.toStdString()), Faces::sans(24, Faces::Weight::semibold), Tone::ink);
    title->setFit(ToneLabel::Fit::elide);
    column->addWidget(title);
    EXPECT_LT(page.minimumSizeHint().width(), 100);
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    page.resize(320, 80);
    QCoreApplication::processEvents();
    // The whole name stays the label's text; what is painted ends in "…" and fits.
    EXPECT_EQ(title->text(), name);
    const QString shown = title->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(QFontMetricsF(title->font()).horizontalAdvance(shown), title->contentsRect().width());
    // Given room, the title shows whole.
    page.resize(1400, 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(title->shownText(), name);
    test::grabIn(page, QStringLiteral("tone-label-elided"), false);
}

TEST(ToneLabel, AWrappingLabelBreaksAnUnbrokenWordInsteadOfTakingTheRowsWidth) {
    // Two labels side by side sharing a row; the first holds one unbroken word of 30,000 letters.
    const QString blob(30000, QLatin1Char('W'));
    QWidget row;
    auto* line = new QHBoxLayout(&row);
    auto* first = new ToneLabel(ShownText::name(blob.toStdString()), Faces::sans(12.5), Tone::ink);
    first->setFit(ToneLabel::Fit::wrapAnywhere);
    auto* second = new ToneLabel(ShownText("Notes for the show"), Faces::sans(12.5), Tone::ink);
    second->setFit(ToneLabel::Fit::wrapAnywhere);
    line->addWidget(first, 1);
    line->addWidget(second, 1);
    EXPECT_LT(row.minimumSizeHint().width(), 200);
    row.resize(800, 100);
    line->activate();
    // The word asks for no more than a sentence would; its neighbour keeps its share.
    EXPECT_LE(first->sizeHint().width(), 480);
    EXPECT_GE(second->width(), 300);
    EXPECT_EQ(first->width() + second->width() + line->spacing() + 2 * line->contentsMargins().left(), 800);
    // Its height holds every line of the broken word.
    const int height = first->heightForWidth(first->width());
    EXPECT_GE(height, int(LaidText(blob, first->font(), first->contentsRect().width(), 0).height()));
    EXPECT_GT(height, 20 * QFontMetricsF(first->font()).height());
}

// A text of any length costs a label what it shows: a title is cut from
// its first characters, and a wrapped label bounded to a few lines ends
// them with "…" rather than growing with the text.
TEST(ToneLabel, AVeryLongTextShowsAndMeasuresOnlyWhatFits) {
    const QString blob(100000, QLatin1Char('P'));
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* title = new ToneLabel(ShownText::name(blob.toStdString()), Faces::sans(24, Faces::Weight::semibold), Tone::ink);
    title->setFit(ToneLabel::Fit::elide);
    auto* fact = new ToneLabel("A channel no role has on a key: " + ShownText::name(blob.toStdString()), Faces::sans(12.5), Tone::ink);
    fact->setFit(ToneLabel::Fit::wrapAnywhere);
    fact->setMaxLines(6);
    column->addWidget(title);
    column->addWidget(fact);
    column->addStretch(1);
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(420, 400);
    page.show();
    QCoreApplication::processEvents();
    const double lineHeight = QFontMetricsF(fact->font()).height();
    EXPECT_LE(title->sizeHint().height(), 2 * QFontMetricsF(title->font()).height());
    const QString shown = title->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_LT(shown.size(), 200);
    EXPECT_LE(QFontMetricsF(title->font()).horizontalAdvance(shown), title->contentsRect().width());
    EXPECT_EQ(title->text(), blob);
    // Six lines at most, whatever the width.
    for (int width : {120, 420, 1400}) EXPECT_LE(fact->heightForWidth(width), std::ceil(6 * lineHeight) + 1) << width;
    EXPECT_LE(fact->height(), std::ceil(6 * lineHeight) + 1);
    EXPECT_GE(fact->height(), std::floor(6 * lineHeight));
    EXPECT_LE(fact->sizeHint().width(), 480);
    test::grabIn(page, QStringLiteral("tone-label-very-long"), false);
}

// Each line of a wrapped text is drawn on its own: a line that begins inside
// a name keeps the name's isolate, so the name's override still ends with
// the name and the words after it stay in order.
TEST(LaidText, ALineBeginningInsideANameKeepsTheNameToItself) {
    const QString name = QStringLiteral("\u2068") + QString(40, QChar('x')) + QStringLiteral("-\u202Egfc\u2069");
    const QString text = QStringLiteral("Ports: ") + name + QStringLiteral(", more of our words");
    const QFont font = Faces::sans(13, Faces::Weight::regular);
    const LaidText laid(text, font, QFontMetricsF(font).horizontalAdvance(QString(20, QChar('x'))), 0);
    ASSERT_GE(laid.lineCount(), 3);
    test::TextRecorder recorder;
    QPainter painter(&recorder);
    laid.paint(painter, QPointF(0, 0), Qt::black);
    painter.end();
    bool ours = false;
    for (const test::PaintedText& piece : recorder.texts()) {
        QString letters = piece.text;
        letters.remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}\\x{202A}-\\x{202E}]")));
        if (piece.rightToLeft) {
            EXPECT_TRUE(QStringLiteral("gfc").contains(letters)) << piece.text.toStdString();
        }
        ours = ours || (!piece.rightToLeft && letters.contains(QStringLiteral("words")));
    }
    EXPECT_TRUE(ours);
}

// What tells a record from others of its name stays whole: a line never
// ends inside it when a cell wraps, and a name so long that only its start
// is laid out still shows it after the "…".
TEST(LaidText, WhatTellsARecordApartStaysWhole) {
    const QFont font = Faces::sans(13, Faces::Weight::regular);
    const QFontMetricsF metrics(font);
    const QString tag = QStringLiteral(" \u00B7 1 of 2");
    const QString title = QStringLiteral("FOH-SW1 \u00B7 M4250") + tag;
    const auto painted = [&](const LaidText& laid) {
        test::TextRecorder recorder;
        QPainter painter(&recorder);
        laid.paint(painter, QPointF(0, 0), Qt::black);
        painter.end();
        std::vector<QString> lines;
        for (const test::PaintedText& piece : recorder.texts()) lines.push_back(piece.text);
        return lines;
    };
    const struct {
        const char* what;
        QString text;
        double width;
        int maxLines;
    } cases[] = {
        // The room ends just after "1", inside the tag.
        {"a cell that wraps inside the place", title + QStringLiteral(" 1/0/5"),
         metrics.horizontalAdvance(QStringLiteral("FOH-SW1 \u00B7 M4250 \u00B7 1")) + 1, 0},
        {"a name of thousands of characters on one line", QString(3000, QChar('n')) + tag, 200, 1},
        {"the same on two lines", QString(3000, QChar('n')) + tag, 200, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QString> lines = painted(LaidText(c.text, font, c.width, c.maxLines));
        const qsizetype whole = std::count_if(lines.begin(), lines.end(), [&](const QString& line) {
            return line.contains(tag.trimmed());
        });
        EXPECT_EQ(whole, 1);
        for (const QString& line : lines) {
            EXPECT_FALSE(line.endsWith(QStringLiteral("\u00B7 1"))) << line.toStdString();
            EXPECT_FALSE(line.startsWith(QStringLiteral("of 2"))) << line.toStdString();
        }
    }
}

// A name of two directions that wraps is laid out once, as one paragraph in
// the direction the name step gave it, and then broken into lines: every
// line reads in the name's order, whichever word begins it, also where the
// last line is cut; and a match on a later line is marked under its glyphs.
TEST(LaidText, EachLineOfAWrappedMixedNameReadsInTheNamesOrder) {
    const QFont font = Faces::sans(13, Faces::Weight::semibold);
    const QFontMetricsF metrics(font);
    const QString latinFirst = QStringLiteral(
        "FS-PM \u05DE\u05E4\u05D9\u05E7 \u05E8\u05D0\u05E9\u05D9 \u05E9\u05DC \u05D4\u05D4\u05E4\u05E7\u05D4 Deputy "
        "Production Manager for the Touring Company");
    const QString hebrewFirst = QStringLiteral(
        "\u05DE\u05E0\u05D4\u05DC \u05D4\u05E1\u05D9\u05D5\u05E8 Deputy Stage Manager \u05E9\u05DC "
        "\u05D4\u05E1\u05D9\u05D1\u05D5\u05D1 Touring Crew");
    const struct {
        const char* what;
        QString name;
        QString firstWordOfALine;  // the width is chosen so that the second line begins with it
        int maxLines;
    } cases[] = {
        {"a Latin name, its second line begun by a Hebrew word", latinFirst,
         QStringLiteral("\u05D4\u05D4\u05E4\u05E7\u05D4"), 0},
        {"the same cut on its second line", latinFirst, QStringLiteral("\u05D4\u05D4\u05E4\u05E7\u05D4"), 2},
        {"a Hebrew name, its second line begun by a Latin word", hebrewFirst, QStringLiteral("Deputy"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // As the name step shows a name that holds a right-to-left letter.
        const QString text = QChar(0x2068) + c.name + QChar(0x2069);
        const qsizetype at = text.indexOf(c.firstWordOfALine);
        const LaidText laid(text, font, metrics.horizontalAdvance(text.left(at)) + 1, c.maxLines,
                            Utf16Range{int(at), int(c.firstWordOfALine.size())});
        ASSERT_GE(laid.lineCount(), 2);
        EXPECT_EQ(laid.isCut(), c.maxLines > 0);
        test::RunRecorder recorder({2000, 2000}, 96, false);
        {
            QPainter painter(&recorder);
            laid.paint(painter, QPointF(10, 10), Qt::black);
        }
        for (const std::string& fault : test::outOfOrder(recorder.runs(), c.name, 3)) ADD_FAILURE() << fault;
        // The blank a line wrapped at stands nowhere inside a line.
        for (const test::DrawnRun& r : recorder.runs()) {
            if (!r.text.trimmed().isEmpty()) {
                EXPECT_LE(r.right, 10 + laid.usedWidth() + 0.5) << r.text.toStdString();
            }
        }

        // The run of the second line that holds the word, and the mark under it.
        const test::DrawnRun* run = nullptr;
        for (const test::DrawnRun& r : recorder.runs())
            if (r.baseline > 10 + metrics.height() && r.text.contains(c.firstWordOfALine)) run = &r;
        ASSERT_TRUE(run);
        QImage image(2000, 120, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            laid.paint(painter, QPointF(10, 10), Qt::black);
        }
        // Just under the second line's top, above the letters' ink.
        const int row = int(10 + metrics.height() + 1);
        const QColor marked = test::blended(Tone::highlight(), Qt::white);
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (test::near(image.pixelColor(x, row), marked, 3)) {
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0) << "no mark on the second line";
        EXPECT_GE(first, run->left - 1.5);
        EXPECT_LE(last + 1, run->right + 1.5);
        EXPECT_NEAR(last + 1 - first, metrics.horizontalAdvance(c.firstWordOfALine), 2.5);
    }
}
