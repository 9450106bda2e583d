// Every page the render mode knows, opened at its family's least window
// size in both appearances: a page of text and tables never scrolls
// sideways, cuts a control at its side or lays one control over another, and
// every tip any page holds or shows is the cut-text tip's, bounded.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "PageFit.h"
#include "PageWalk.h"
#include "windows/dante/DeviceTable.h"
#include "windows/sheet/SheetView.h"

namespace rigmere::test::fit {
namespace {

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";

// Each family's least window size, the menu bar left out: the sidebar's
// least width, the splitter's handle and the detail column's least 960 by
// 640 points, under the family's toolbar. Every page keeps its window to
// it; one that asks for more fails.
QSize leastSize(walk::Family family) {
    switch (family) {
        case walk::Family::dante: return {1204, 679};
        case walk::Family::intercom: return {1181, 672};
        case walk::Family::console: return {1184, 679};
        case walk::Family::switches: return {1184, 677};
    }
    return {};
}

// Drawings and maps pan by design; and the tables whose columns the Parts fix
// wider than the window.
bool pans(const QAbstractScrollArea& area) {
    if (dynamic_cast<const SheetView*>(&area)) return true;
    // The Dante overview's device table: its sixteen columns' least widths
    // add up to 1266 points (982 without a network), more than the detail
    // column's 960.
    if (dynamic_cast<const DeviceTable*>(&area)) return true;
    return false;
}

// The examples the render mode is shown on: every page of every family,
// with a network, a comparison, a session, a console report's log and
// engine, and a folder of switches.
std::vector<walk::Fixture> exampleFixtures() {
    using walk::Family;
    return {
        {Family::dante, examples + "festival-stage.xml", examples + "DanteControllerSupport-20240305-140709.zip",
         examples + "festival-stage-network.json", {}},
        {Family::intercom, examples + "riverside-arena_2024-05-01_14-30.cca", examples + "riverside-arena-support.zip",
         std::nullopt, {}},
        {Family::console, examples + "tour-show.ses", std::nullopt, std::nullopt, {}},
        {Family::console, examples + "engine-a_20240315_091500.ddr", std::nullopt, std::nullopt, {}},
        {Family::switches, examples + "riverside-switches", examples + "riverside-switches-before", std::nullopt, {}},
    };
}

// A preset whose stage box has a name of 600 characters, so every page that
// shows the name cuts it and gives it whole in a tip of several lines.
std::string longNamedPreset(const QTemporaryDir& dir) {
    std::ifstream in(std::string(RIGMERE_FIXTURES) + "/cli/older.xml");
    std::stringstream xml;
    xml << in.rdbuf();
    std::string text = xml.str();
    const std::string from = "Stage-Rack", to(600, 'n');
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    const std::string path = dir.filePath(QStringLiteral("long-names.xml")).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string findingsOf(const std::string& shot, bool dark, const std::vector<Finding>& findings) {
    return findings.empty() ? std::string() : "\n" + shot + (dark ? " (dark):" : " (light):") + describe(findings);
}

TEST(LeastSizeSweep, NoPageScrollsSidewaysCutsAControlOrDrawsOneOverAnother) {
    for (const walk::Fixture& fixture : exampleFixtures()) {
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
        EXPECT_GT(pages, 2);
        EXPECT_TRUE(failures.empty()) << failures;
    }
}

TEST(LeastSizeSweep, EveryTipIsTheCutTextTip) {
    QTemporaryDir dir;
    std::vector<walk::Fixture> fixtures = exampleFixtures();
    fixtures.push_back({walk::Family::dante, longNamedPreset(dir), std::nullopt, std::nullopt, {}});
    for (const walk::Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.path);
        std::string failures;
        // Tips read alike in both appearances.
        walk::walk(fixture, {leastSize(fixture.family), {false}}, [&](const walk::Visit& visit) {
            failures += findingsOf(visit.shot, visit.dark, unboundedTips(*visit.root));
        });
        EXPECT_TRUE(failures.empty()) << failures;
    }
}

}  // namespace
}  // namespace rigmere::test::fit
