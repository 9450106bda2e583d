#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "FakeTextEngine.h"
#include "ReadingOrder.h"
#include "drawing/Composer.h"
#include "drawing/Fonts.h"
#include "drawing/PdfRender.h"
#include "drawing/TextEngine.h"

using namespace rigmere;

namespace {

// The real engine, counting the characters it is asked to lay out.
class CountingEngine : public TextEngine {
public:
    mutable size_t measured = 0;
    LineMetrics measureLine(const QString& text, const QFont& font) const override {
        measured += size_t(text.size());
        return TextEngine::measureLine(text, font);
    }
    std::vector<double> wrapLines(const QString& text, const QFont& font, TextAlign align, double width,
                                  const std::vector<TextCut::Span>& whole = {}) const override {
        measured += size_t(text.size());
        return TextEngine::wrapLines(text, font, align, width, whole);
    }
};

int graphemes(const QString& s) {
    int n = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    while (finder.toNextBoundary() > 0) ++n;
    return n;
}

QString repeated(const QString& unit, int times) {
    QString s;
    for (int i = 0; i < times; ++i) s += unit;
    return s;
}

std::string pdfText(const QByteArray& pdf) {
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("rigmere-text-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(path, std::ios::binary).write(pdf.constData(), pdf.size());
    std::string out;
    if (FILE* pipe = ::popen(("pdftotext '" + path.string() + "' - 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        ::pclose(pipe);
    }
    fs::remove(path);
    return out;
}

}  // namespace

TEST(TextEngine, VeryLongWordsAreCutAndEverythingElseIsShownAsItStands) {
    const TextStyle& style = TextStyle::cell();
    const QString word256 = repeated(QStringLiteral("a"), 256);
    const QString word300 = repeated(QStringLiteral("b"), 300);
    // Letters with a combining mark count once each.
    const QString marked = repeated(QStringLiteral("e\u0301"), 300);
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("Stage-Box-12"), QStringLiteral("Stage-Box-12")},
        {word256, word256},
        {word300, repeated(QStringLiteral("b"), 255) + QChar(0x2026)},
        {QStringLiteral("x ") + word300 + QStringLiteral(" y"),
         QStringLiteral("x ") + repeated(QStringLiteral("b"), 255) + QChar(0x2026) + QStringLiteral(" y")},
        {marked, repeated(QStringLiteral("e\u0301"), 255) + QChar(0x2026)},
        {QStringLiteral("one\ntwo"), QStringLiteral("one\u2028two")},
        // A cut name keeps the controls it left out, so its isolate still
        // closes before the words after it.
        {QStringLiteral("x \u2068") + word300 + QStringLiteral("\u202Egfc\u2066\u2069\u2069 y"),
         QStringLiteral("x \u2068") + repeated(QStringLiteral("b"), 254) +
             QStringLiteral("\u202E\u2066\u2069\u2069\u2026 y")},
    };
    for (const Case& c : cases) {
        const QString shown = displayText(c.in.toStdString(), style);
        EXPECT_EQ(shown, c.out) << c.in.left(20).toStdString();
        EXPECT_LE(graphemes(shown), std::max(graphemes(c.in), longestWord));
    }
    // Upper-casing happens before the cut, so a style in capitals cuts the same way.
    EXPECT_EQ(displayText(word300.toStdString(), TextStyle::colHead()),
              repeated(QStringLiteral("B"), 255) + QChar(0x2026));
}

TEST(TextEngine, CuttingALongLineMeasuresOnlyWhatCanShow) {
    Fonts::registerFonts();
    const QFont font = Fonts::font(Fonts::Weight::regular, 8);
    CountingEngine engine;
    const QString shortName = QStringLiteral("Stage-Box-12");
    EXPECT_EQ(engine.elide(shortName, font, 200), shortName);

    const QString start = repeated(QStringLiteral("Long"), 50);
    const QString huge = repeated(QStringLiteral("Long"), 25000);  // 100,000 characters
    engine.measured = 0;
    const QString cut = engine.elide(huge, font, 100);
    EXPECT_EQ(cut, engine.elide(start, font, 100));
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    EXPECT_LE(engine.measureLine(cut, font).width, 100);
    // A few hundred characters, not the hundred thousand of the text.
    EXPECT_LT(engine.measured, 3000u) << engine.measured;
}

TEST(TextEngine, EllipsisKeepsTheLongestStartOfWholeGraphemesThatFits) {
    // Characters 5 wide at size 10, the "…" too.
    fakes::FakeTextEngine engine;
    QFont font;
    font.setPointSizeF(10);
    const QString x64 = repeated(QStringLiteral("x"), 64), x65 = repeated(QStringLiteral("x"), 65);
    const QString marked = repeated(QStringLiteral("e\u0301"), 32);  // 64 characters, 32 graphemes
    const QString ellipsis = QStringLiteral("\u2026");
    struct Case {
        QString text;
        double width;
        QString shown;
    } cases[] = {
        {QString(), 0, QString()},
        {QStringLiteral("abc"), 15, QStringLiteral("abc")},
        {QStringLiteral("abc"), 14.9, QStringLiteral("a") + ellipsis},
        {QStringLiteral("abc"), 10, QStringLiteral("a") + ellipsis},
        {QStringLiteral("abc"), 9.9, ellipsis},
        {QStringLiteral("abc"), 4, QStringLiteral("abc")},  // not even the "…" fits
        {x64, 320, x64},
        {x64, 319, repeated(QStringLiteral("x"), 62) + ellipsis},
        {x65, 325, x65},
        {x65, 324, repeated(QStringLiteral("x"), 63) + ellipsis},
        {marked, 320, marked},
        {marked, 319, repeated(QStringLiteral("e\u0301"), 31) + ellipsis},
        {repeated(QStringLiteral("x"), 200), 100, repeated(QStringLiteral("x"), 19) + ellipsis},
        // An override the start leaves open is closed before the "…", an
        // isolate after it: the "…" ends the isolated name, in its direction.
        {QStringLiteral("\u2068ab\u202Ecd\u2069x"), 20, QStringLiteral("\u2068ab") + ellipsis + QChar(0x2069)},
        {QStringLiteral("\u2068ab\u202Ecd\u2069x"), 25, QStringLiteral("\u2068ab\u202E\u202C") + ellipsis + QChar(0x2069)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.elide(c.text, font, c.width), c.shown) << c.text.size() << " at " << c.width;
}

TEST(TextEngine, AParagraphTooTallForAPageIsDrawnWholeAcrossThePages) {
    // Numbered words, so each can be found once and in order in the PDF.
    std::string text;
    const int words = 2500;
    for (int i = 0; i < words; ++i) text += "w" + std::to_string(i) + " ";
    ReportMeta meta;
    meta.appVersion = "1";
    PDFRender::Passes passes;
    const QByteArray pdf =
        PDFRender::render(meta, "Long", false, [&](Composer& c) { c.paragraph(text, TextStyle::body()); }, &passes);
    EXPECT_GE(passes.drawnPages, 3);
    EXPECT_EQ(passes.drawnPages, passes.measuredPages);
    const QString shown = QString::fromStdString(pdfText(pdf));
    int next = 0;
    for (const QString& token : shown.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        if (token == "w" + QString::number(next)) ++next;
    EXPECT_EQ(next, words);
    EXPECT_EQ(shown.count(QRegularExpression("\\bw1000\\b")), 1);
}

TEST(TextEngine, AHundredThousandCharacterNameCostsNoMoreThanAShortOneInAReport) {
    // A device name without a break, in a table cell, a single-line heading
    // and a paragraph: the engine is handed a few hundred characters each time.
    const std::string name(100000, 'x');
    CountingEngine engine;
    Composer c(nullptr, ReportMeta{}, 0, engine);
    c.sectionBand(name, name);
    c.table({Column{"Device"}, Column{"Channel", 50}}, {{Cell(name, Cell::Kind::strong), Cell("1")}});
    c.paragraph(name);
    EXPECT_LT(engine.measured, 20000u) << engine.measured;
    EXPECT_EQ(c.pageNumber(), 1);
}

// What tells a record from others of its name is wrapped as one word, and
// stays on the line of the name's last word: where the text does not fit,
// the name breaks earlier. Where the word and the tell cannot share a line,
// a line ends after the tell's separator, never before it; a tell wider
// than the line breaks at its own blanks, never inside a word. The model
// between a name and its place is kept whole the same way. Each line is the
// text's own characters.
TEST(TextEngine, ATellWrapsWholeAfterTheNameItTells) {
    Fonts::registerFonts();
    const QFont font = Fonts::font(Fonts::Weight::regular, 7.5);
    const TextEngine engine;
    const auto width = [&](const QString& text) { return engine.measureLine(text, font).width + 0.5; };
    const QString fsi = QStringLiteral("\u2068"), pdi = QStringLiteral("\u2069");
    const QString amp = QStringLiteral("Left_Right_FOH_Amp"), turned = fsi + "Left_Right\u202EFOH_Amp" + pdi;
    const QString older = QStringLiteral(" \u00B7 D 20:4L \u00B7 3 of 3 in the older save");
    // Room for the model and the place on one line, not for the name too.
    const double modelAndPlace = width("D 20:4L \u00B7 3 of 3 in the older save");
    // Room for the place alone and for the name with a separator.
    const double placeAlone = std::max(width("3 of 3 in the older save"), width(amp + " \u00B7"));
    ASSERT_LT(placeAlone, modelAndPlace - 1);
    struct Case {
        const char* what;
        QString text;
        double width;
        std::vector<QString> lines;  // empty: the text's words, none cut, in lines of their own choosing
    };
    const std::vector<Case> cases{
        {"a place", "Kestrel D 20:4L \u00B7 1 of 2", width("Kestrel D 20:4L \u00B7 1 of"),
         {"Kestrel D", "20:4L \u00B7 1 of 2"}},
        {"a model and a place another save counted", "Amp" + older, width("\u00B7 3 of 3 in the older save"),
         {"Amp \u00B7 D 20:4L \u00B7", "3 of 3 in the older save"}},
        {"a long name before its model and place", amp + older, modelAndPlace,
         {amp + " \u00B7", "D 20:4L \u00B7 3 of 3 in the older save"}},
        {"the same where the model and place cannot share a line", amp + older, placeAlone,
         {amp + " \u00B7", "D 20:4L \u00B7", "3 of 3 in the older save"}},
        {"a name holding an override", turned + older, placeAlone,
         {turned + " \u00B7", "D 20:4L \u00B7", "3 of 3 in the older save"}},
        {"a kind in capitals", "FS-PM PRODUCER \u00B7 HELIXNET BELTPACK", width("PRODUCER \u00B7 HELIXNET BELTPACK"),
         {"FS-PM", "PRODUCER \u00B7 HELIXNET BELTPACK"}},
        {"a kind that cannot share the line of the word before it", "FS-PM PRODUCER \u00B7 HELIXNET BELTPACK",
         width("FS-PM PRODUCER \u00B7 HELIXNET"), {"FS-PM PRODUCER \u00B7", "HELIXNET BELTPACK"}},
        {"an isolated name before its place", fsi + "\u05DE\u05D2\u05D1\u05E8 FOH" + pdi + " \u00B7 1 of 2",
         width(fsi + "\u05DE\u05D2\u05D1\u05E8 FOH" + pdi + " \u00B7 1 of"),
         {fsi + "\u05DE\u05D2\u05D1\u05E8", "FOH" + pdi + " \u00B7 1 of 2"}},
        {"places in a list, each kept", "In 1@Amp \u00B7 1 of 2, In 1@Amp \u00B7 2 of 2",
         width("In 1@Amp \u00B7 1 of 2, In 1@Amp \u00B7 2"), {"In 1@Amp \u00B7 1 of 2, In", "1@Amp \u00B7 2 of 2"}},
        {"a tell wider than the line", "Amp" + older, width("\u00B7 3 of 3 in the"), {}},
        {"no tell", "Kestrel D 20:4L 1 of 2", width("Kestrel D 20:4L 1 of"), {"Kestrel D 20:4L 1 of", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QString> lines = engine.wrappedLines(c.text, font, TextAlign::left, c.width);
        EXPECT_EQ(lines.size(), engine.wrapLines(c.text, font, TextAlign::left, c.width).size());
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains(QChar::Nbsp)) << line.toStdString();
            EXPECT_FALSE(line.startsWith(QChar(0x00B7))) << "a line begins with a separator: " << line.toStdString();
        }
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
            continue;
        }
        EXPECT_GT(lines.size(), 1u);
        QStringList joined;
        for (const QString& line : lines) joined << line;
        EXPECT_EQ(joined.join(' '), c.text) << "a word cut across lines";
    }
}

// A wrapped name is laid out once, as one paragraph, and then broken into
// lines: on a line that begins inside the name with a word of the other
// direction, the name's words still read in the name's order.
TEST(TextEngine, EachLineOfAWrappedMixedNameReadsInTheNamesOrder) {
    Fonts::registerFonts();
    const QFont font = Fonts::font(Fonts::Weight::regular, 8);
    const TextEngine engine;
    const QString fsi = QStringLiteral("\u2068"), pdi = QStringLiteral("\u2069");
    struct Case {
        const char* what;
        QString name;
        QString firstWordOfALine;  // the width is chosen so that a line begins with it
    };
    const std::vector<Case> cases{
        {"a Latin name with Hebrew words, a line beginning with one",
         "FS-PM \u05DE\u05E4\u05D9\u05E7 \u05E8\u05D0\u05E9\u05D9 \u05E9\u05DC \u05D4\u05D4\u05E4\u05E7\u05D4 Deputy "
         "Production Manager for the Touring Company",
         "\u05D4\u05D4\u05E4\u05E7\u05D4"},
        {"a Hebrew name with Latin words, a line beginning with one",
         "\u05DE\u05E0\u05D4\u05DC \u05D4\u05D1\u05DE\u05D4 Deputy Stage Manager \u05E9\u05DC "
         "\u05D4\u05E1\u05D9\u05D1\u05D5\u05D1 Touring Crew",
         "Deputy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = "Role " + fsi + c.name + pdi + " on a key";
        // Room for the text up to the word, not for the word too.
        const qsizetype at = text.indexOf(c.firstWordOfALine);
        const double width = engine.measureLine(text.left(at), font).width + 1;
        const std::vector<QString> lines = engine.wrappedLines(text, font, TextAlign::left, width);
        ASSERT_GE(lines.size(), 2u);
        ASSERT_TRUE(lines[1].startsWith(c.firstWordOfALine)) << lines[1].toStdString();
        for (TextAlign align : {TextAlign::left, TextAlign::right}) {
            test::RunRecorder recorder;
            {
                QPainter painter(&recorder);
                engine.drawWrapped(painter, text, font, align, QRectF(10, 10, width, 400));
            }
            ASSERT_FALSE(recorder.runs().empty());
            for (const std::string& fault : test::outOfOrder(recorder.runs(), c.name, 4))
                ADD_FAILURE() << "out of order: " << fault;
        }
    }
}
