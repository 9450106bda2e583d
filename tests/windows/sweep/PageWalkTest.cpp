// The walk the sweeps share: it visits what the render mode photographs, as
// the render mode builds it, and reads back what a view shows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "PageWalk.h"
#include "ShownTexts.h"
#include "windows/common/Appearance.h"

namespace rigmere::test {
namespace {

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";

std::vector<walk::Fixture> exampleFixtures() {
    using walk::Family;
    return {
        {Family::dante, examples + "festival-stage.xml", examples + "festival-stage.xml",
         examples + "festival-stage-network.json", {}},
        {Family::intercom, examples + "riverside-arena_2024-05-01_14-30.cca", examples + "riverside-arena-support.zip",
         std::nullopt, {}},
        {Family::console, examples + "tour-show.ses", std::nullopt, std::nullopt, {}},
        {Family::switches, examples + "riverside-switches", examples + "riverside-switches-before", std::nullopt, {}},
    };
}

bool holds(const std::vector<PaintedText>& pieces, const QString& text) {
    return std::any_of(pieces.begin(), pieces.end(), [&](const PaintedText& p) { return p.text.contains(text); });
}

// Each family's walk visits the render mode's shots in its order, each in
// every appearance asked for, laid out at the frame's size with the
// appearance set, the family's window inside the page.
TEST(PageWalk, VisitsEveryShotOfEveryFamilyInEachAppearance) {
    const walk::Frame frame{{1184, 701}, {false, true}};
    for (const walk::Fixture& fixture : exampleFixtures()) {
        const char* family = walk::familyName(fixture.family);
        std::vector<std::string> expected;
        for (const CameraShot& shot : walk::shots(fixture)) {
            expected.push_back(shot.name + "-light");
            expected.push_back(shot.name + "-dark");
        }
        ASSERT_GT(expected.size(), 2u) << family;
        std::vector<std::string> visited;
        int alone = 0;
        walk::walk(fixture, frame, [&](const walk::Visit& visit) {
            visited.push_back(visit.shot + (visit.dark ? "-dark" : "-light"));
            EXPECT_EQ(Appearance::isDark(), visit.dark) << family << ' ' << visit.shot;
            EXPECT_TRUE(visit.root->isVisible()) << family << ' ' << visit.shot;
            if (visit.alone) {
                ++alone;
                EXPECT_EQ(visit.window, visit.root) << visit.shot;
                return;
            }
            EXPECT_EQ(visit.root->size(), frame.pageSize) << family << ' ' << visit.shot;
            ASSERT_NE(visit.window, nullptr) << visit.shot;
            EXPECT_EQ(visit.window->parentWidget(), visit.root) << visit.shot;
            EXPECT_EQ(visit.window->size(), frame.pageSize) << family << ' ' << visit.shot;
        });
        EXPECT_EQ(visited, expected) << family;
        // The loose views: the welcome window and the sidebar of a preset, a console session's EQ sheet.
        const int expectedAlone = fixture.family == walk::Family::dante ? 4 : fixture.family == walk::Family::console ? 2 : 0;
        EXPECT_EQ(alone, expectedAlone) << family;
    }
    EXPECT_FALSE(Appearance::isDark());
}

TEST(PageWalk, GivesTheReportsOfTheFamiliesThatPrint) {
    for (const walk::Fixture& fixture : exampleFixtures()) {
        std::vector<std::string> names;
        for (const walk::Pdf& pdf : walk::pdfs(fixture)) {
            names.push_back(pdf.name);
            EXPECT_TRUE(pdf.bytes.startsWith("%PDF")) << pdf.name;
            ASSERT_FALSE(pdf.composed.texts().empty()) << pdf.name;
            // The tracing pass paints what the composer composed, and the figures' texts besides.
            EXPECT_TRUE(holds(pdf.painted, pdf.composed.texts().front().left(8))) << pdf.name;
            EXPECT_GT(pdf.painted.size(), pdf.composed.texts().size()) << pdf.name;
        }
        switch (fixture.family) {
            case walk::Family::dante:
                EXPECT_EQ(names, (std::vector<std::string>{"patch-report", "changes-report"}));
                break;
            case walk::Family::intercom:
                EXPECT_EQ(names, (std::vector<std::string>{"roles-report", "changes-report"}));
                break;
            default:
                EXPECT_TRUE(names.empty());
        }
    }
    const std::string text = walk::pdfText(walk::pdfs(exampleFixtures()[1]).front().bytes);
    EXPECT_NE(text.find("Riverside"), std::string::npos) << text.substr(0, 400);
}

// What a view paints is read piece by piece, each with its direction; what
// its widgets hold is read with where it was found.
TEST(PageWalk, ReadsWhatAViewPaintsAndHolds) {
    QWidget page;
    // A window's own title is the desktop's, and not read; a title a widget
    // within it holds is.
    page.setWindowTitle(QStringLiteral("Window title"));
    auto* layout = new QVBoxLayout(&page);
    auto* label = new QLabel(QStringLiteral("abc \u2068de\u202Efgh\u2069 ij"));
    label->setToolTip(QStringLiteral("a tip"));
    layout->addWidget(label);
    QStandardItemModel model(400, 2);
    for (int r = 0; r < 400; ++r) {
        model.setItem(r, 0, new QStandardItem(QStringLiteral("row %1").arg(r)));
        auto* tipped = new QStandardItem(QStringLiteral("cell"));
        tipped->setToolTip(QStringLiteral("cell tip %1").arg(r));
        model.setItem(r, 1, tipped);
    }
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Use")});
    auto* table = new QTableView;
    table->setWindowTitle(QStringLiteral("Page title"));
    table->setModel(&model);
    layout->addWidget(table);
    page.resize(400, 300);
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    walk::settle();

    const std::vector<PaintedText> painted = paintedTexts(page);
    EXPECT_TRUE(holds(painted, QStringLiteral("abc ")));
    const auto backward = std::find_if(painted.begin(), painted.end(), [](const PaintedText& p) { return p.rightToLeft; });
    ASSERT_NE(backward, painted.end());
    EXPECT_EQ(QString(backward->text).remove(QChar(0x202E)), QStringLiteral("fgh"));
    EXPECT_TRUE(holds(painted, QStringLiteral("row 0")));
    EXPECT_FALSE(holds(painted, QStringLiteral("row 399"))) << "only what is in view is painted";

    const std::vector<HeldText> held = heldTexts(page, 300);
    auto find = [&](const QString& text) {
        return std::find_if(held.begin(), held.end(), [&](const HeldText& h) { return h.text == text; });
    };
    ASSERT_NE(find(QStringLiteral("Page title")), held.end());
    EXPECT_EQ(find(QStringLiteral("Page title"))->where, "QTableView window title");
    EXPECT_EQ(find(QStringLiteral("Window title")), held.end());
    EXPECT_EQ(find(QStringLiteral("a tip"))->where, "QLabel tip");
    EXPECT_EQ(find(QStringLiteral("Use"))->where, "QTableView header 1");
    EXPECT_EQ(find(QStringLiteral("cell tip 299"))->where, "QTableView row 299 column 1 tip");
    EXPECT_EQ(find(QStringLiteral("row 300")), held.end()) << "the rows read are bounded";
}

}  // namespace
}  // namespace rigmere::test
