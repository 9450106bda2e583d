/*
 * Renders small reports through PDFRender::render and checks the result from outside the program.
 * Except in the progress test, the returned bytes go into a PdfFile, whose run method hands them
 * to a command-line tool, and the helpers pick page counts, page sizes or word widths out of the
 * printed text. A report is given as a build function that render calls once to measure and once
 * more to draw, so a builder must lay out the same pages both times. The tools pdfinfo, pdftotext,
 * pdffonts and qpdf have to be on the path, and the expected strings follow their output format.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "drawing/Fonts.h"
#include "drawing/PdfRender.h"

using namespace rigmere;
namespace fs = std::filesystem;

namespace {

// Writes the PDF to a temporary file and runs a poppler or qpdf tool on it.
struct PdfFile {
    fs::path path;
    explicit PdfFile(const QByteArray& bytes) {
        // The process id keeps test programs running side by side apart, and the counter keeps two
        // files of one process apart.
        static int n = 0;
        path = fs::temp_directory_path() / ("rigmere-render-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".pdf");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a tool opens the file.
        std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
    }
    ~PdfFile() { fs::remove(path); }

    // The tool's standard output; exitCode gets its status.
    std::string run(const std::string& tool, int* exitCode = nullptr, const std::string& after = "") const {
        // Some tools take an operand behind the file name: pdftotext needs "-" there to write to
        // standard output. Error output is merged in, so a tool's complaint shows up in the
        // message of a failed check.
        const std::string command = tool + " '" + path.string() + "' " + after + " 2>&1";
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        // With no pipe, exitCode is left untouched, so a caller should start it at a failing
        // value.
        if (!pipe) return out;
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        const int status = ::pclose(pipe);
        // A tool ended by a signal has no exit status and counts as -1.
        if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return out;
    }
};

ReportMeta meta() {
    ReportMeta m;
    m.reportTitle = "Patch report";
    m.subject = "Main stage";
    m.fileName = "show.xml";
    m.generated = "13 Dec 2026 14:00";
    m.appVersion = RIGMERE_VERSION;
    return m;
}

void sampleReport(Composer& c) {
    c.titleBlock("Patch report", "Main stage \u00B7 48 kHz");
    c.facts({{"12", "Devices"}, {"480", "Subscriptions"}, {"3", "Problems"}});
    c.sectionBand("Receive channels", "300 channels");
    c.paragraph("Every channel of every device, in the order the devices were saved. "
                "A channel without a subscription is listed with a dash.");
    std::vector<std::vector<Cell>> rows;
    // 300 rows make the table run over several pages. Rows divisible by 7 have an empty, muted
    // source, and rows divisible by 50 (50, 100 and so on to 300) are marked missing.
    for (int i = 1; i <= 300; ++i)
        rows.push_back({Cell("Stagebox-" + std::to_string(i % 12)), Cell(std::to_string(i)),
                        Cell(i % 7 ? "Mic " + std::to_string(i) : "", i % 7 ? Cell::Kind::normal : Cell::Kind::muted),
                        Cell(i % 50 ? "ok" : "missing", i % 50 ? Cell::Kind::normal : Cell::Kind::warn)});
    c.table({Column("Device"), Column("Channel", 50, 1, TextAlign::right), Column("Source", std::nullopt, 2),
             Column("Status", 70)},
            rows);
    // Passing true turns this one page to landscape in a portrait report, which gives the last
    // page its different size.
    c.beginPage(true);
    c.subhead("Signal-flow map", "landscape sheet");
    c.keyValues({{"Sample rate", "48 kHz"}, {"Latency", "1 ms"}, {"Clock", ""}});
}

int pagesOf(const std::string& pdfinfo) {
    QRegularExpression re("Pages:\\s+(\\d+)");
    auto m = re.match(QString::fromStdString(pdfinfo));
    // The -1 matches no real page count, so unreadable output fails the comparison.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// "612 x 792" for page k in the output of pdfinfo -f -l.
std::string pageSize(const std::string& pdfinfo, int k) {
    // pdfinfo pads the page number with spaces, hence the \s+ before it. Only whole-point sizes
    // match; a fractional one gives the empty string.
    QRegularExpression re(QString("Page\\s+%1 size:\\s+(\\d+ x \\d+) pts").arg(k));
    auto m = re.match(QString::fromStdString(pdfinfo));
    return m.hasMatch() ? m.captured(1).toStdString() : "";
}

}  // namespace

TEST(PdfRender, MultiPageReportCountsItsPagesInBothPasses) {
    ComposerRecording measuring;
    PDFRender::Passes passes;
    passes.measuringRecording = &measuring;
    const QByteArray pdf = PDFRender::render(meta(), "Main stage \u2014 Patch Report", false, sampleReport, &passes);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const int n = passes.measuredPages;
    // More than five pages guarantee pages between the first and the last, where the repeated
    // table header is checked.
    EXPECT_GT(n, 5);
    EXPECT_EQ(passes.drawnPages, n);

    PdfFile file(pdf);
    // Giving a page range makes pdfinfo print a size for each page; the upper bound only has to
    // exceed the page count.
    const std::string info = file.run("pdfinfo -f 1 -l 1000");
    EXPECT_EQ(pagesOf(info), n);
    EXPECT_NE(info.find("Creator:         Rigmere " RIGMERE_VERSION "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Main stage \u2014 Patch Report"), std::string::npos) << info;
    for (int k = 1; k <= n; ++k) EXPECT_EQ(pageSize(info, k), k < n ? "612 x 792" : "792 x 612") << k;

    // pdftotext ends each page with a form feed, so the split leaves an extra piece after the last
    // page and the list may be longer than n.
    const QStringList pages = QString::fromStdString(file.run("pdftotext -layout", nullptr, "-")).split(QChar('\f'));
    ASSERT_GE(pages.size(), n);
    for (int k = 1; k <= n; ++k) {
        EXPECT_TRUE(pages[k - 1].contains(QString("Page %1 of %2").arg(k).arg(n))) << k;
        EXPECT_TRUE(pages[k - 1].contains("PATCH REPORT")) << k;
    }
    // The table's header is repeated at the top of every page it continues on.
    for (int k = 2; k < n; ++k) EXPECT_TRUE(pages[k - 1].contains("CHANNEL")) << k;
    EXPECT_TRUE(pages[0].contains("Stagebox-1"));
    EXPECT_TRUE(pages[n - 1].contains("SAMPLE RATE")) << pages[n - 1].toStdString();

    // The measuring pass composed the footers without the count.
    const auto first = measuring.texts(1);
    EXPECT_NE(std::find(first.begin(), first.end(), "Page 1"), first.end());

    const std::string fonts = file.run("pdffonts");
    int plexLines = 0;
    for (const QString& line : QString::fromStdString(fonts).split('\n')) {
        if (!line.contains("IBMPlexSans")) continue;
        ++plexLines;
        // The yes has to come straight after the encoding, since pdffonts prints further yes/no
        // columns behind the embedding one.
        EXPECT_TRUE(line.contains(QRegularExpression("Identity-H\\s+yes\\b"))) << line.toStdString();  // embedded
    }
    EXPECT_GE(plexLines, 2) << fonts;
}

TEST(PdfRender, LandscapeReportsOpenLandscapePagesByDefault) {
    PDFRender::Passes passes;
    // The first paragraph opens a page by itself. That page and the one from the bare beginPage()
    // take the report's landscape default, while an explicit false overrides it.
    const QByteArray pdf = PDFRender::render(meta(), "Map", true, [](Composer& c) {
        c.paragraph("First");
        c.beginPage();
        c.paragraph("Second");
        c.beginPage(false);
    }, &passes);
    EXPECT_EQ(passes.measuredPages, 3);
    PdfFile file(pdf);
    const std::string info = file.run("pdfinfo -f 1 -l 3");
    EXPECT_EQ(pageSize(info, 1), "792 x 612");
    EXPECT_EQ(pageSize(info, 2), "792 x 612");
    EXPECT_EQ(pageSize(info, 3), "612 x 792");
}

TEST(PdfRender, ReportWithoutPagesIsStillAValidDocument) {
    const QByteArray pdf = PDFRender::render(meta(), "Nothing (to) \\ report", false, [](Composer&) {});
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    PdfFile file(pdf);
    int status = -1;
    const std::string check = file.run("qpdf --check", &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    EXPECT_EQ(file.run("qpdf --show-npages"), "0\n");
    // The object number is fixed here, so writing the objects in another order would break this
    // check. The portrait size must be present although no page uses it.
    const std::string pages = file.run("qpdf --show-object=2");
    EXPECT_NE(pages.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos) << pages;
    const std::string json = file.run("qpdf --json=1 --json-key=objects");
    EXPECT_NE(json.find("\"/Creator\": \"Rigmere " RIGMERE_VERSION "\""), std::string::npos) << json;
    // Parentheses and backslashes are special in PDF strings, so this title tests their escaping.
    // JSON doubles the one backslash and the C++ literal doubles it again, which makes four.
    EXPECT_NE(json.find("\"/Title\": \"Nothing (to) \\\\ report\""), std::string::npos) << json;
}

namespace {

struct Word {
    std::string text;
    double top = 0;
    double width = 0;
};

// The words pdftotext finds on the first page, with their tops and widths.
std::vector<Word> wordsOf(const PdfFile& file) {
    std::vector<Word> words;
    const QString html = QString::fromStdString(file.run("pdftotext -bbox -f 1 -l 1", nullptr, "-"));
    // The groups are left, top, right and text, so the width is the third less the first.
    QRegularExpression re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(4).toStdString(), m.captured(2).toDouble(),
                         m.captured(3).toDouble() - m.captured(1).toDouble()});
    }
    return words;
}

// The width of the word with this text whose top lies near `top`.
double widthOf(const std::vector<Word>& words, const std::string& text, double top) {
    // The top reported is that of the word's box, not of the rectangle it was drawn in, so a
    // window from 1 above to 20 below is accepted. Equal words must therefore stand about 20
    // points apart; the first match wins.
    for (const Word& w : words)
        if (w.text == text && w.top > top - 1 && w.top < top + 20) return w.width;
    return -1;
}

TextStyle plain(Fonts::Weight weight, double size, bool kerning = true) {
    QFont font = Fonts::font(weight, size);
    font.setKerning(kerning);
    return TextStyle{font, Ink::ink(), TextAlign::left, 0, false, true};
}

}  // namespace

TEST(PdfRender, TypeKeepsItsFractionalSizeAndTrackingOnPaper) {
    const QByteArray pdf = PDFRender::render(meta(), "Type", false, [](Composer& c) {
        c.beginPage();
        c.text("Hamburgefonts", plain(Fonts::Weight::regular, 6.8), QRectF(42, 100, 400, 12));
        c.text("Hamburgefonts", plain(Fonts::Weight::regular, 68), QRectF(42, 120, 500, 90));
        c.text("PATCH", plain(Fonts::Weight::semibold, 6.8, false), QRectF(42, 220, 400, 12));
        // Written in small letters but looked up as PATCH below, so the style's capitals must have
        // been applied.
        c.text("patch", TextStyle::running(), QRectF(42, 240, 400, 12));
    });
    PdfFile file(pdf);
    const std::vector<Word> words = wordsOf(file);
    // The same word at 6.8 and at 68 points: a tenth, not the 7/68 of a size
    // rounded to a whole point.
    const double small = widthOf(words, "Hamburgefonts", 100), large = widthOf(words, "Hamburgefonts", 120);
    ASSERT_GT(small, 0) << file.run("pdftotext -bbox", nullptr, "-");
    // Had 6.8 been rounded to 7, the ratio would be 68 / 7, about 9.71, far outside the tolerance.
    EXPECT_NEAR(large / small, 10, 0.02) << file.run("pdftotext -bbox", nullptr, "-");

    // The running header's style, 6.8-point semibold capitals tracked by 0.8:
    // the tracking shows after each letter but the last, and it takes the
    // place of the face's pair kerning, as in the header of every page.
    const double untracked = widthOf(words, "PATCH", 220);
    const double tracked = widthOf(words, "PATCH", 240);
    const double header = widthOf(words, "PATCH", 25);
    ASSERT_GT(untracked, 0);
    // Five letters have four gaps, so the tracking adds 3.2 points. The untracked word is set
    // without kerning to leave tracking as the only difference.
    EXPECT_NEAR(tracked - untracked, 4 * 0.8, 0.02);
    EXPECT_NEAR(header, tracked, 0.01);
    EXPECT_NEAR(header, 25.3, 0.2);
}

// A report made for an export tells how far it is, page by page: laid out
// with no total first, then drawn of the total; cancelled, it stops as the
// next page begins, in either pass.
TEST(PdfRender, ReportsItsPagesAndStopsAtTheNextPageOnceCancelled) {
    using Stage = WorkProgress::Stage;
    for (const bool whileDrawing : {false, true}) {
        WorkProgress progress;
        // Makes progress the current one until the end of this loop turn, which is why current()
        // is null after the loop.
        WorkProgress::Scope reporting(progress);
        std::vector<WorkProgress::Snapshot> seen;
        int begun = 0;
        const auto build = [&](Composer& c) {
            for (int page = 1; page <= 30; ++page) {
                c.beginPage();
                ++begun;
                seen.push_back(progress.snapshot());
                // The composer has no drawing context while measuring, so comparing ctx() with
                // whileDrawing cancels on page 5 of the chosen pass and lets the other pass run
                // on.
                if (page == 5 && (c.ctx() != nullptr) == whileDrawing) progress.cancel();
            }
        };
        // The exception comes out of the beginPage for page 6, before begun is raised: 5 pages
        // when cancelled while counting, 30 + 5 = 35 while drawing.
        EXPECT_THROW(PDFRender::render(meta(), "Long", false, build), WorkCancelled);
        const std::vector<WorkProgress::Snapshot> counted(seen.begin(), seen.begin() + (whileDrawing ? 30 : 5));
        // The snapshot is taken after beginPage, so it already includes the new page; the total
        // stays 0 while it is unknown.
        for (size_t i = 0; i < counted.size(); ++i) EXPECT_EQ(counted[i], (WorkProgress::Snapshot{Stage::counting, int64_t(i) + 1, 0}));
        EXPECT_EQ(begun, whileDrawing ? 35 : 5) << "the page after the cancel is never built";
        if (whileDrawing) {
            // Entries 0 to 29 belong to the counting pass, so 30 is the first drawn page and 34
            // the fifth, now with the total of 30.
            EXPECT_EQ(seen[30], (WorkProgress::Snapshot{Stage::drawing, 1, 30}));
            EXPECT_EQ(seen[34], (WorkProgress::Snapshot{Stage::drawing, 5, 30}));
        }
    }
    // Outside a scope a report reports to no one.
    EXPECT_EQ(WorkProgress::current(), nullptr);
    EXPECT_FALSE(PDFRender::render(meta(), "Short", false, sampleReport).isEmpty());
}
