#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

#include "diagrams/layout/MapLayout.h"
#include "diagrams/layout/NetMapLayout.h"
#include "network/NetworkModel.h"
#include "preset/PresetParser.h"
#include "reports/MapFigures.h"
#include "reports/PatchReport.h"

using namespace rigmere;
namespace fs = std::filesystem;

namespace {

const std::string examples = std::string(RIGMERE_FIXTURES) + "/../../examples/";

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

// The shipped festival preset with its network system, printed with the map
// renderers: the report's pages as pdftotext lays them out, and each word
// of each page with its box.
struct FestivalReport {
    std::unique_ptr<PresetIndex> index;
    QStringList pages;
    QByteArray pdf;
    struct Word {
        int page;
        QString text;
        double xMin, yMin, xMax, yMax;
    };
    std::vector<Word> words;

    FestivalReport() {
        std::ifstream in(examples + "festival-stage.xml", std::ios::binary);
        std::ostringstream xml;
        xml << in.rdbuf();
        index = std::make_unique<PresetIndex>(
            PresetParser::parse(std::string_view(xml.str()), "festival-stage.xml", std::nullopt));
        index->setNetwork(
            NetworkSource::match(NetworkSource::open(examples + "festival-stage-network.json"), index->preset()));

        PatchReportOptions options;
        options.devicePages = false;
        pdf = Reports::patchReport(*index, options, Instant{1710000000000000});

        const fs::path path = fs::temp_directory_path() / ("rigmere-festival-" + std::to_string(::getpid()) + ".pdf");
        std::ofstream(path, std::ios::binary).write(pdf.constData(), pdf.size());
        pages = QString::fromStdString(run("pdftotext -layout '" + path.string() + "' -")).split(QChar('\f'));
        const QString boxes = QString::fromStdString(run("pdftotext -bbox '" + path.string() + "' -"));
        fs::remove(path);
        QRegularExpression page("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
        int number = 0;
        for (auto it = page.globalMatch(boxes); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(0).startsWith("<page")) {
                ++number;
                continue;
            }
            words.push_back({number, m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
    }

    // A page (numbered from 1) as pdftoppm paints it in grey, `dpi` to the inch.
    QImage picture(int page, int dpi) const {
        const fs::path path = fs::temp_directory_path() / ("rigmere-festival-" + std::to_string(::getpid()) + ".pdf");
        std::ofstream(path, std::ios::binary).write(pdf.constData(), pdf.size());
        const std::string n = std::to_string(page);
        QImage image;
        image.loadFromData(QByteArray::fromStdString(
            run("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " '" + path.string() + "'")));
        fs::remove(path);
        return image;
    }

    // The pages of a figure's sheets, by sheet number from 1.
    std::map<int, int> sheetPages(const QString& band) const {
        std::map<int, int> out;
        QRegularExpression title(band + " \u2014 sheet (\\d+) of (\\d+)");
        for (int i = 0; i < pages.size(); ++i)
            if (auto m = title.match(pages[i]); m.hasMatch()) out[m.captured(1).toInt()] = i;
        return out;
    }
};

const FestivalReport& festival() {
    static const FestivalReport report;
    return report;
}

const QRegularExpression flagPattern("([A-Za-z0-9-]+) \u00B7 SHT (\\d+) \u00B7 [A-HJ-N]\\d+");

// Whether a page shows the box of a node: its name as a word of its own (in
// capitals where the box sets it so) outside the page's flags.
bool showsBox(const QString& page, const std::string& name) {
    QString boxes = page;
    boxes.remove(flagPattern);
    const QRegularExpression word("(^|[^A-Za-z0-9-])" + QRegularExpression::escape(QString::fromStdString(name)) +
                                      "($|[^A-Za-z0-9-])",
                                  QRegularExpression::CaseInsensitiveOption);
    return word.match(boxes).hasMatch();
}

}  // namespace

TEST(FestivalSheets, EverySheetHoldsBoxesAndItsFlagsNameTheSheetOfTheFarEnd) {
    const FestivalReport& r = festival();
    const NetMapLayout net(*r.index, *r.index->network(), NetMapMetrics::print);
    const MapLayout map(*r.index, MapMetrics::print);
    std::vector<std::string> netNames, mapNames;
    for (const NetNode& n : net.nodes()) netNames.push_back(n.name);
    for (const MapNode& n : map.nodes()) mapNames.push_back(n.name);

    struct Figure {
        QString band;
        const std::vector<std::string>* names;
    };
    for (const Figure& figure : {Figure{"Network", &netNames}, Figure{"Map", &mapNames}}) {
        SCOPED_TRACE(figure.band.toStdString());
        const std::map<int, int> sheets = r.sheetPages(figure.band);
        ASSERT_GE(sheets.size(), 2u);
        EXPECT_EQ(sheets.rbegin()->first, int(sheets.size()));  // numbered 1 to n without gaps
        size_t flags = 0;
        for (const auto& [sheet, page] : sheets) {
            const QString& text = r.pages[page];
            // No sheet without a box on it.
            EXPECT_TRUE(std::any_of(figure.names->begin(), figure.names->end(),
                                    [&](const std::string& name) { return showsBox(text, name); }))
                << "sheet " << sheet;
            // Every flag "Name · SHT k · B3" names a sheet that shows Name's box,
            // or (where a bus goes on) a flag naming Name again that points back.
            for (auto it = flagPattern.globalMatch(text); it.hasNext();) {
                const auto m = it.next();
                const std::string name = m.captured(1).toStdString();
                if (std::find(figure.names->begin(), figure.names->end(), name) == figure.names->end()) continue;
                ++flags;
                const auto target = sheets.find(m.captured(2).toInt());
                ASSERT_NE(target, sheets.end()) << m.captured(0).toStdString();
                const QString& far = r.pages[target->second];
                const QRegularExpression back(QRegularExpression::escape(m.captured(1)) + " \u00B7 SHT " +
                                              QString::number(sheet) + " \u00B7 ");
                EXPECT_TRUE(showsBox(far, name) || back.match(far).hasMatch())
                    << "sheet " << sheet << ": " << m.captured(0).toStdString();
            }
        }
        EXPECT_GE(flags, 2u);
    }
}

TEST(FestivalSheets, TheNetworkFootNoteStaysOnItsSheet) {
    const FestivalReport& r = festival();
    const std::map<int, int> sheets = r.sheetPages("Network");
    int footPage = -1;
    for (const auto& [sheet, page] : sheets)
        if (r.pages[page].contains("NOT DRAWN")) footPage = page;
    ASSERT_GE(footPage, 0);
    // The inner border of the drafting frame on a landscape page runs from
    // 97 to 546 down and ends at 736 across; only the zone numbers stand
    // beyond it.
    bool listEnds = false;
    for (const auto& w : r.words) {
        if (w.page != footPage + 1 || w.yMin < 97 || w.yMin > 546) continue;
        if (QRegularExpression("^\\d$").match(w.text).hasMatch()) continue;
        EXPECT_LE(w.xMax, 736) << w.text.toStdString();
        if (w.text == "MORE") listEnds = true;
    }
    // The list of links not drawn is longer than the sheet is wide: it ends
    // with how many more there are.
    EXPECT_TRUE(listEnds);
    EXPECT_TRUE(QRegularExpression("\u2026 AND \\d+ MORE").match(r.pages[footPage]).hasMatch());
}

TEST(FestivalSheets, EveryFlagIsPrintedWholeAndPointsToASheetThatPointsBack) {
    const FestivalReport& r = festival();
    const int dpi = 288;
    const double px = dpi / 72.0;
    // Whether any pixel of a page rectangle (in points) is darker than paper.
    auto inked = [&](const QImage& page, double x0, double y0, double x1, double y1) {
        for (int y = int(std::ceil(y0 * px)); y < int(y1 * px); ++y)
            for (int x = int(std::ceil(x0 * px)); x < int(x1 * px); ++x)
                if (qGray(page.pixel(x, y)) < 200) return true;
        return false;
    };
    size_t flags = 0;
    for (const QString band : {"Network", "Map"}) {
        // Per sheet, the sheets its flags point to.
        std::map<int, std::multiset<int>> pointsTo;
        for (const auto& [sheet, index] : r.sheetPages(band)) {
            const int page = index + 1;
            const QImage picture = r.picture(page, dpi);
            ASSERT_FALSE(picture.isNull());
            std::vector<const FestivalReport::Word*> words;
            for (const auto& w : r.words)
                if (w.page == page) words.push_back(&w);
            // A flag reads "Name · SHT k · B3", each part a word of its own.
            for (size_t k = 2; k + 3 < words.size(); ++k) {
                const auto &name = *words[k - 2], &dot = *words[k - 1], &sht = *words[k], &number = *words[k + 1],
                           &ref = *words[k + 3];
                if (sht.text != "SHT" || dot.text != "\u00B7" || !QRegularExpression("^[A-HJ-N]\\d+$").match(ref.text).hasMatch())
                    continue;
                ++flags;
                pointsTo[sheet].insert(number.text.toInt());
                const std::string flag = (band + " sheet " + QString::number(sheet) + ": " + name.text + " SHT " +
                                          number.text + " " + ref.text).toStdString();
                // Printed, not cut away by its sheet's window: its first and last
                // words show ink (pdftotext reports the words of clipped text too).
                EXPECT_TRUE(inked(picture, name.xMin, name.yMin, name.xMax, name.yMax)) << flag;
                EXPECT_TRUE(inked(picture, ref.xMin, ref.yMin, ref.xMax, ref.yMax)) << flag;
            }
        }
        // A wire cut between two sheets is flagged at both ends: a flag whose
        // fellow was never placed leaves
        // one sheet pointing at another that does not point back.
        for (const auto& [sheet, targets] : pointsTo)
            for (int target : targets)
                EXPECT_TRUE(pointsTo[target].count(sheet))
                    << band.toStdString() << " sheet " << sheet << " points to sheet " << target << ", not back";
    }
    EXPECT_GE(flags, 4u);
}
