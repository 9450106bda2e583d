// The search highlight covers the glyphs of the characters that matched,
// wherever a name's direction put them: the layout gives each end, never a
// count of characters from the left edge.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "Grab.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/MarkedGlyphs.h"
#include "windows/common/Tone.h"

using namespace rigmere;

namespace markedglyphstest {

QString isolated(const char* name) { return QChar(0x2068) + QString::fromUtf8(name) + QChar(0x2069); }

double width(const QString& text, const QFont& font) { return QFontMetricsF(font).horizontalAdvance(text); }

// Each expected end is measured from the pieces a left-to-right reader sees,
// so the table holds no figure of one font.
struct Case {
    const char* what;
    QString text;
    Utf16Range range;
    std::function<std::vector<MarkedGlyphs::Span>(const QFont&)> expected;
};

std::vector<Case> cases() {
    const auto w = [](const char* text) {
        return [s = QString::fromUtf8(text)](const QFont& font) { return width(s, font); };
    };
    return {
        {"a match in a plain name stands after the letters before it", QStringLiteral("Amp FOH"), {4, 3},
         [=](const QFont& f) { return std::vector<MarkedGlyphs::Span>{{w("Amp ")(f), w("Amp FOH")(f)}}; }},
        // "מגבר FOH" runs right to left: "FOH" is drawn first, at the left.
        {"the Latin word of a right-to-left name stands at its left", isolated("מגבר FOH"), {6, 3},
         [=](const QFont& f) { return std::vector<MarkedGlyphs::Span>{{0, w("FOH")(f)}}; }},
        {"the Hebrew word of a right-to-left name stands at its right", isolated("מגבר FOH"), {1, 4},
         [=](const QFont& f) {
             return std::vector<MarkedGlyphs::Span>{{w("FOH ")(f), w("FOH ")(f) + w("מגבר")(f)}};
         }},
        {"a match across the change of direction covers two stretches", isolated("מגבר FOH"), {4, 3},
         [=](const QFont& f) {
             return std::vector<MarkedGlyphs::Span>{{0, w("F")(f)}, {w("FOH")(f), w("FOH ")(f) + w("ר")(f)}};
         }},
        {"the first letters of a Hebrew name stand at its right end, after the tag of a twin",
         QStringLiteral("Pack ") + isolated("במה-3") + QStringLiteral(" · 2 of 3"), {6, 3},
         [=](const QFont& f) {
             const double end = w("Pack ")(f) + w("במה-3")(f);
             return std::vector<MarkedGlyphs::Span>{{end - w("במה")(f), end}};
         }},
        {"a Hebrew word inside a sentence", QStringLiteral("ab ") + isolated("שלום") + QStringLiteral(" cd"), {4, 2},
         [=](const QFont& f) {
             const double end = w("ab ")(f) + w("שלום")(f);
             return std::vector<MarkedGlyphs::Span>{{end - w("של")(f), end}};
         }},
        {"the whole isolated name is one stretch", isolated("מגבר FOH"), {0, 10},
         [=](const QFont& f) { return std::vector<MarkedGlyphs::Span>{{0, w("מגבר FOH")(f)}}; }},
        {"the isolate's marks alone cover nothing", isolated("מגבר FOH"), {0, 1},
         [](const QFont&) { return std::vector<MarkedGlyphs::Span>{}; }},
        {"a range past the text covers nothing", QStringLiteral("Amp"), {5, 2},
         [](const QFont&) { return std::vector<MarkedGlyphs::Span>{}; }},
    };
}

// The columns of the picture's row `y` painted in the highlight on white.
std::pair<int, int> markedColumns(const QImage& image, int y) {
    const QColor marked = test::blended(Tone::highlight(), Qt::white);
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (test::near(image.pixelColor(x, y), marked, 3)) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}


TEST(MarkedGlyphs, EachStretchCoversTheGlyphsOfTheCharactersThatMatched) {
    for (const QFont& font : {Faces::sans(13), Faces::sans(12, Faces::Weight::medium)})
        for (const Case& c : cases()) {
            const auto got = MarkedGlyphs::spans(c.text, font, c.range);
            const auto want = c.expected(font);
            ASSERT_EQ(got.size(), want.size()) << c.what;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(got[i].left, want[i].left, 0.75) << c.what << " stretch " << i;
                EXPECT_NEAR(got[i].right, want[i].right, 0.75) << c.what << " stretch " << i;
            }
        }
}

// A painted text marks where its glyphs are: "FOH" typed against "מגבר FOH"
// lights "FOH", not the Hebrew word that the count of characters reaches.
TEST(MarkedGlyphs, ALaidTextPaintsTheMarkUnderTheMatchedGlyphs) {
    const QFont font = Faces::sans(13);
    for (const Case& c : cases()) {
        const auto want = c.expected(font);
        if (want.size() != 1) continue;  // one stretch: its ends read from one row
        QImage image(400, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            LaidText(c.text, font, 380, 1, c.range).paint(painter, QPointF(10, 5), Qt::black);
        }
        // Just under the line's top, above the letters' ink.
        const auto [first, last] = markedColumns(image, 6);
        EXPECT_NEAR(first, 10 + want[0].left, 1.5) << c.what;
        EXPECT_NEAR(last + 1, 10 + want[0].right, 1.5) << c.what;
    }
}

}  // namespace markedglyphstest
