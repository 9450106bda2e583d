#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "Grab.h"
#include "ShellTestSupport.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/shell/AppCommands.h"
#include "windows/sheet/model/ZoomActions.h"
#include "windows/shell/ShellParts.h"

using namespace rigmere;
using namespace rigmere::shell;
using namespace rigmere::shelltest;

namespace {

class AppCommandsTest : public ShellFixture {
protected:
    FakePage* page = nullptr;
    DocumentWindow* window = nullptr;

    // A Dante document's window whose page is a fake in the given state.
    void openPreset(PageMenuState state, const std::string& file = example("festival-stage.xml")) {
        parts.dante = [this, state](std::shared_ptr<const PresetIndex>) { return page = new FakePage(state); };
        auto& shell = make();
        shell.openDocument(file);
        ASSERT_EQ(shell.documentWindows().size(), 1u);
        window = shell.documentWindows()[0];
    }

    QMenu* topMenu(const QString& title) const {
        for (QAction* action : window->menuBar()->actions())
            if (action->menu() && action->text() == title) return action->menu();
        return nullptr;
    }

    // The action at a path of menu texts, such as {"File", "Export CSV", "Events…"}.
    QAction* action(const QStringList& path) const {
        QMenu* menu = topMenu(path.front());
        for (qsizetype i = 1; menu && i < path.size(); ++i) {
            QAction* found = nullptr;
            for (QAction* candidate : menu->actions())
                if (candidate->text() == path[i]) found = candidate;
            if (!found || i == path.size() - 1) return found;
            menu = found->menu();
        }
        return nullptr;
    }
};

const QString ellipsis = QStringLiteral("\u2026");

}  // namespace

TEST_F(AppCommandsTest, MenusShowTheWindowsStateAndFollowItsChanges) {
    openPreset({DanteExportState{}, false});
    QStringList titles;
    for (QAction* top : window->menuBar()->actions()) titles << top->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("File"), QStringLiteral("View")}));

    QAction* events = action({"File", "Export CSV", "Events" + ellipsis});
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(events->isEnabled());
    QAction* compare = action({"File", "Compare With" + ellipsis});
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(compare->isEnabled());
    EXPECT_EQ(compare->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    EXPECT_FALSE(action({"View", "Zoom In"})->isEnabled());

    // The page says it changed: items follow without a menu being opened.
    page->change({DanteExportState{.hasComparison = true, .isSnapshot = true}, true});
    QCoreApplication::processEvents();
    EXPECT_TRUE(action({"File", "Export CSV", "Events" + ellipsis})->isEnabled());
    EXPECT_TRUE(action({"File", "Export Patch Changes PDF" + ellipsis})->isEnabled());
    EXPECT_TRUE(action({"View", "Zoom In"})->isEnabled());

    // A change it did not announce shows when the menu opens.
    page->state = {IntercomExportState{.hasConfiguration = false}, false};
    Q_EMIT topMenu(QStringLiteral("File"))->aboutToShow();
    EXPECT_EQ(action({"File", "Import Portolan System" + ellipsis}), nullptr);
    ASSERT_NE(action({"File", "Export Notes" + ellipsis}), nullptr);
    EXPECT_FALSE(action({"File", "Compare With" + ellipsis})->isEnabled());
}

TEST_F(AppCommandsTest, ChosenItemsReachThePageOnlyWhileStillEnabled) {
    openPreset({DanteExportState{.isSnapshot = true}, true});
    action({"File", "Export CSV", "Events" + ellipsis})->trigger();
    action({"View", "Zoom to Fit"})->trigger();
    ASSERT_EQ(page->performed.size(), 2u);
    EXPECT_EQ(page->performed[0], (Command{MenuCommand::danteExportCSV, 4}));
    EXPECT_EQ(page->performed[1], (Command{MenuCommand::zoomToFit}));

    // The page moved on since the menu was built: the stale item does nothing.
    page->state = {DanteExportState{}, false};
    action({"File", "Export CSV", "Events" + ellipsis})->trigger();
    action({"View", "Zoom to Fit"})->trigger();
    EXPECT_EQ(page->performed.size(), 2u);
}

TEST_F(AppCommandsTest, ShortcutsRunTheCommandOfTheWindowInFront) {
    openPreset({DanteExportState{}, false});
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(page->performed.size(), 2u);
    EXPECT_EQ(page->performed[0].id, MenuCommand::danteCompareWith);
    EXPECT_EQ(page->performed[1].id, MenuCommand::danteExportPDF);

    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(foldersAsked, 1) << "the folder panel";
}

TEST_F(AppCommandsTest, RecentFilesFeedbackAndClose) {
    const std::string odd = scratch("Rock & Roll.xml", "");
    std::filesystem::copy_file(example("festival-stage.xml"), odd, std::filesystem::copy_options::overwrite_existing);
    QWidget* feedbackFor = nullptr;
    parts.presentFeedback = [&](QWidget* w) { feedbackFor = w; };
    recents->note(odd);
    openPreset({}, example("festival-stage.xml"));

    QAction* recent = action({"File", "Open Recent", "Rock && Roll.xml"});
    ASSERT_NE(recent, nullptr) << "an ampersand in a file name is a letter";
    recent->trigger();
    EXPECT_EQ(controller->documentWindows().size(), 2u);

    action({"Help", "Send Feedback" + ellipsis})->trigger();
    EXPECT_EQ(feedbackFor, window);

    action({"File", "Close"})->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(AppCommandsTest, ConsoleFilesOpenInTheConsoleWindowWhoseExporterTheMenusReach) {
    parts = builtInParts();
    auto& shell = make();
    shell.openDocument(example("Log.txt"));
    ASSERT_EQ(shell.documentWindows().size(), 1u);
    window = shell.documentWindows()[0];
    auto* console = dynamic_cast<ConsoleWindow*>(window->page());
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->selection(), ConsoleItem::of(ConsoleItem::Case::log));

    // A log: only its two lists can be exported.
    QStringList enabled;
    Q_EMIT topMenu(QStringLiteral("File"))->aboutToShow();
    for (const char* title : {"Channels", "Outputs", "IO", "EQ", "Cues", "Macros", "Log", "Session Loads"}) {
        QAction* item = action({"File", "Export CSV", QString::fromUtf8(title) + ellipsis});
        ASSERT_NE(item, nullptr) << title;
        if (item->isEnabled()) enabled << item->text();
    }
    EXPECT_EQ(enabled, (QStringList{"Log" + ellipsis, "Session Loads" + ellipsis}));

    EXPECT_EQ(action({"File", "Compare With" + ellipsis}), nullptr) << "the console layout has no comparison";
    window->resize(1000, 640);
    for (bool dark : {false, true}) test::grabIn(*window, QStringLiteral("console-document-window"), dark);

    const QString target = dir.filePath(QStringLiteral("loads.csv"));
    fakePanels.pathReplies.push_back(target);
    action({"File", "Export CSV", "Session Loads" + ellipsis})->trigger();
    ASSERT_EQ(fakePanels.saves.size(), 1u);
    EXPECT_EQ(fakePanels.saves[0].suggestedName, QStringLiteral("Log - Session Loads.csv"));
    EXPECT_TRUE(QFileInfo(target).size() > 0) << "the list was written where the panel said";
}

namespace {

// A zoomable pane as the diagram panes are: it offers zoom actions while it
// shows a diagram.
class FakeZoomPane : public QWidget, public ZoomActionsSource {
public:
    using QWidget::QWidget;
    bool showsDiagram = true;
    std::vector<std::string> calls;
    std::optional<ZoomActions> zoomActions() override {
        if (!showsDiagram) return std::nullopt;
        return ZoomActions{[this] { calls.push_back("in"); }, [this] { calls.push_back("out"); },
                           [this] { calls.push_back("actual"); }, [this] { calls.push_back("fit"); },
                           [this] { calls.push_back("selection"); }};
    }
};

}  // namespace

TEST_F(AppCommandsTest, ZoomItemsActOnTheZoomablePaneTheWindowShows) {
    openPreset({DanteExportState{}, false});
    auto* pane = new FakeZoomPane(page);
    pane->show();
    Q_EMIT topMenu(QStringLiteral("View"))->aboutToShow();
    QAction* zoomIn = action({"View", "Zoom In"});
    ASSERT_TRUE(zoomIn->isEnabled());
    zoomIn->trigger();
    action({"View", "Zoom to Selection"})->trigger();
    EXPECT_EQ(pane->calls, (std::vector<std::string>{"in", "selection"}));
    EXPECT_TRUE(page->performed.empty()) << "the pane, not the page, takes the zoom";

    // The pane stops showing a diagram: the items disable as the focus moves.
    pane->showsDiagram = false;
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    pane->setFocusPolicy(Qt::StrongFocus);
    pane->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(action({"View", "Zoom In"})->isEnabled());
    action({"View", "Zoom In"})->trigger();
    EXPECT_EQ(pane->calls.size(), 2u);
}
