// Every page the render mode knows, opened at its family's least window
// size in both appearances: a page of text and tables never scrolls
// sideways, cuts a control at its side or lays one control over another, and
// every tip any page holds or shows is the cut-text tip's, bounded.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PageFit.h"
#include "PageWalk.h"
#include "windows/dante/DeviceTable.h"
#include "windows/sheet/SheetView.h"

namespace rigmere::test::fit {
namespace {

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";

// Each family's least window size (walk::leastWindowSize). Every page keeps
// its window to it; one that asks for more fails.
QSize leastSize(walk::Family family) { return walk::leastWindowSize(family); }

// Drawings and maps pan by design; so do the tables whose columns are set
// wider than the window's least size, each listed here with why.
bool pans(const QAbstractScrollArea& area) {
    if (dynamic_cast<const SheetView*>(&area)) return true;
    // The Dante overview's device table: its sixteen columns' least widths
    // add up to 1266 points (982 without a network), more than the detail
    // column's 960.
    if (dynamic_cast<const DeviceTable*>(&area)) return true;
    return false;
}

// The examples the render mode is shown on, so that every page of every
// family is met: a preset with a network and a comparison, a support-data
// export's events; a save with a comparison, a Support Info snapshot's logs,
// an event log; a session, a console report's log and engine; a folder of
// switches with a comparison, one switch alone, an Engage drawing alone.
std::vector<walk::Fixture> exampleFixtures() {
    using walk::Family;
    return {
        {Family::dante, examples + "festival-stage.xml", examples + "DanteControllerSupport-20240305-140709.zip",
         examples + "festival-stage-network.json", {}},
        {Family::dante, examples + "DanteControllerSupport-20240305-140709.zip", std::nullopt, std::nullopt, {}},
        {Family::intercom, examples + "riverside-arena_2024-05-01_14-30.cca", examples + "riverside-arena-support.zip",
         std::nullopt, {}},
        {Family::intercom, examples + "riverside-arena-support.zip", std::nullopt, std::nullopt, {}},
        {Family::intercom, examples + "riverside-arena-events.csv", std::nullopt, std::nullopt, {}},
        {Family::console, examples + "tour-show.ses", std::nullopt, std::nullopt, {}},
        {Family::console, examples + "engine-a_20240315_091500.ddr", std::nullopt, std::nullopt, {}},
        {Family::switches, examples + "riverside-switches", examples + "riverside-switches-before", std::nullopt, {}},
        {Family::switches, examples + "switch-stage-managed.cfg", std::nullopt, std::nullopt, {}},
        {Family::switches, examples + "riverside-arena-techsupport.zip", std::nullopt, std::nullopt, {}},
    };
}

// `text` with every `from` in it named by 600 characters instead.
std::string lengthened(std::string text, const std::string& from) {
    const std::string to = from + std::string(600 - from.size(), 'n');
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A copy in `dir` of a file, or of a folder's files, with one name given
// 600 characters: every page that shows it cuts it and gives it whole in a
// tip of several lines, and no page may grow wider for it.
std::string longNamed(const QTemporaryDir& dir, const std::string& source, const std::string& from) {
    const std::filesystem::path target = dir.filePath(QString::fromStdString(std::filesystem::path(source).filename().string())).toStdString();
    const auto copy = [&](const std::filesystem::path& in, const std::filesystem::path& out) {
        std::ifstream file(in, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        std::ofstream(out, std::ios::binary) << lengthened(bytes.str(), from);
    };
    if (std::filesystem::is_directory(source)) {
        std::filesystem::create_directory(target);
        for (const auto& entry : std::filesystem::directory_iterator(source)) copy(entry.path(), target / entry.path().filename());
    } else {
        copy(source, target);
    }
    return target.string();
}

struct SweptFile {
    walk::Fixture fixture;
    std::string longName;  // the name made long, when one was
};

// The examples, and a preset and a folder of switches with a long name.
std::vector<SweptFile> fixtures(const QTemporaryDir& dir) {
    std::vector<SweptFile> all;
    for (walk::Fixture& fixture : exampleFixtures()) all.push_back({std::move(fixture), {}});
    all.push_back({{walk::Family::dante, longNamed(dir, std::string(RIGMERE_FIXTURES) + "/cli/older.xml", "Stage-Rack"),
                    std::nullopt, std::nullopt, {}},
                   lengthened("Stage-Rack", "Stage-Rack")});
    all.push_back({{walk::Family::switches, longNamed(dir, examples + "riverside-switches", "Stage-Left"), std::nullopt,
                    std::nullopt, {}},
                   lengthened("Stage-Left", "Stage-Left")});
    return all;
}

std::string findingsOf(const std::string& shot, bool dark, const std::vector<Finding>& findings) {
    return findings.empty() ? std::string() : "\n" + shot + (dark ? " (dark):" : " (light):") + describe(findings);
}

TEST(LeastSizeSweep, NoPageScrollsSidewaysCutsAControlOrDrawsOneOverAnother) {
    QTemporaryDir dir;
    for (const auto& [fixture, longName] : fixtures(dir)) {
        SCOPED_TRACE(fixture.path);
        const QSize least = leastSize(fixture.family);
        std::string failures;
        int pages = 0;
        walk::walk(fixture, {least, {false, true}}, [&](const walk::Visit& visit) {
            ++pages;
            if (!visit.alone) {
                const QSize asked = visit.window->minimumSizeHint();
                if (asked != least)
                    failures += "\n" + visit.shot + ": its window's least size is " + std::to_string(asked.width()) +
                                " × " + std::to_string(asked.height()) + " points";
            }
            std::vector<Finding> found = sidewaysScrolling(*visit.root, pans);
            for (auto more : {overlappingWidgets(*visit.root), cutAtTheSide(*visit.root, pans), overlappingTexts(*visit.root, pans)})
                found.insert(found.end(), more.begin(), more.end());
            failures += findingsOf(visit.shot, visit.dark, found);
            // A page found wrong is kept as the sweep saw it, for a person
            // to look at (every page would take longer than the checks).
            if (found.empty()) return;
            QDir().mkpath(QStringLiteral(RIGMERE_UI_SHOTS "/least-size"));
            const QString name = QStringLiteral("least-size/%1-%2").arg(QString::fromStdString(visit.shot),
                                                                       QFileInfo(QString::fromStdString(fixture.path)).baseName());
            visit.root->grab().save(QStringLiteral(RIGMERE_UI_SHOTS "/") + name + (visit.dark ? "-dark.png" : "-light.png"));
        });
        EXPECT_GE(pages, 2) << "a page at least, in both appearances";
        EXPECT_TRUE(failures.empty()) << failures;
    }
}

TEST(LeastSizeSweep, EveryTipIsTheCutTextTip) {
    QTemporaryDir dir;
    for (const auto& [fixture, longName] : fixtures(dir)) {
        SCOPED_TRACE(fixture.path);
        std::string failures;
        std::vector<QString> shown;
        // Tips read alike in both appearances. The pointer rests every 32
        // points: every kind of row and cell is met, if not every one.
        walk::walk(fixture, {leastSize(fixture.family), {false}}, [&](const walk::Visit& visit) {
            failures += findingsOf(visit.shot, visit.dark, unboundedTips(*visit.root, 32, &shown));
        });
        EXPECT_TRUE(failures.empty()) << failures;
        // The rounds of the pointer meet tips: at least a toolbar's help,
        // and where a name was cut, the name whole.
        EXPECT_FALSE(shown.empty());
        if (!longName.empty()) {
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](QString tip) {
                return tip.remove(QStringLiteral("<br>")).contains(QString::fromStdString(longName));
            }));
        }
    }
}

}  // namespace
}  // namespace rigmere::test::fit
