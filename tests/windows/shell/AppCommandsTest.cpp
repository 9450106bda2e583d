/*
 * Drives the menus of the shell's windows from outside, through the menu bar, triggered actions
 * and key presses, and checks what reaches the page, the panels and the controller. The document
 * tests set the window's parts, open a file, wait for its reads to end and look items up by the
 * path of their shown texts. A fake page supplies the menu state and records the commands it is
 * given, and a fake pane records zoom calls in the same way. Menus are refreshed by an announced
 * change, a move of focus or an emitted aboutToShow, so the order of state change, refresh and
 * lookup decides what each check proves.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QWindow>

#include "Grab.h"
#include "ShellTestSupport.h"
#include "WindowWaits.h"
#include "model/HostileFileNames.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/sheet/ZoomCommands.h"
#include "windows/shell/AppCommands.h"
#include "windows/shell/WelcomeWindow.h"
#include "windows/sheet/model/ZoomActions.h"
#include "windows/shell/ShellParts.h"

using namespace rigmere;
using namespace rigmere::shell;
using namespace rigmere::shelltest;

namespace {

// A menu text as the menu shows it, without the mark of its keyboard letter.
QString shown(const QAction* action) {
    const QString text = action->text();
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping the mark and then taking the next character as it is handles both uses of "&":
        // "&File" gives "File", and "Rock && Roll" gives "Rock & Roll". An "&" at the very end has
        // nothing to mark and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

class AppCommandsTest : public ShellFixture {
protected:
    // The page and the panes a test adds go with the window: where the
    // window is still there after a wait, so are they.
    FakePage* page = nullptr;
    // Becomes null by itself when the window is destroyed, which the plain `page` pointer does
    // not.
    QPointer<DocumentWindow> window;

    // A Dante document's window whose page is a fake in the given state.
    void openPreset(PageMenuState state, const std::string& file = example("festival-stage.xml")) {
        // Each page the factory makes overwrites `page`, so after a second Dante document opens it
        // points at the newer page while `window` still names the first window. The part is set
        // before make() and holds `this`, so it must not run after the test object is gone.
        parts.dante = [this, state](std::shared_ptr<const PresetIndex>) { return page = new FakePage(state); };
        auto& shell = make();
        shell.openDocument(file);
        // The window is counted only after the reads have ended, since opening a document does not
        // finish within the call.
        ASSERT_TRUE(test::finishReads());
        ASSERT_EQ(shell.documentWindows().size(), 1u);
        window = shell.documentWindows()[0];
    }

    // Title is compared without its keyboard mark, so callers write "File" for "&File". Gives null
    // when the bar has no such menu.
    QMenu* topMenu(const QString& title) const {
        for (QAction* action : window->menuBar()->actions())
            if (action->menu() && shown(action) == title) return action->menu();
        return nullptr;
    }

    // The action at a path of menu texts, such as {"File", "Export CSV", "Events…"}.
    QAction* action(const QStringList& path) const {
        // The path must not be empty. A path of one text gives null, because the loop starts at
        // the second: this finds items, and topMenu() finds the menus of the bar.
        QMenu* menu = topMenu(path.front());
        for (qsizetype i = 1; menu && i < path.size(); ++i) {
            QAction* found = nullptr;
            // No early exit: of two items with the same text the last one is found. The menu is
            // read as it stands, with no aboutToShow, so a test that needs a refresh must emit it
            // first.
            for (QAction* candidate : menu->actions())
                if (shown(candidate) == path[i]) found = candidate;
            // For {"File", "Export CSV", "Events…"} the first pass finds the submenu and goes down
            // into it, and the second is at the last index, 2, and returns the item. A missing
            // text ends the search with null at either step, and so does an item in mid-path that
            // has no submenu.
            if (!found || i == path.size() - 1) return found;
            menu = found->menu();
        }
        return nullptr;
    }
};

// One character, not three dots; item texts are compared exactly, so "Events..." would find
// nothing.
const QString ellipsis = QStringLiteral("\u2026");

}  // namespace

TEST_F(AppCommandsTest, MenusShowTheWindowsStateAndFollowItsChanges) {
    // The second value of the state goes with the zoom items: false here, where Zoom In is
    // expected off, and true in the change below, where it is expected on.
    openPreset({DanteExportState{}, false});
    QStringList titles;
    for (QAction* top : window->menuBar()->actions()) titles << shown(top);
    // No Help menu: the tests that expect one set parts.presentFeedback before the window is made.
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
    // Gives an update that was posted rather than run at once its turn. The items are then looked
    // up anew instead of through `events`, so the checks hold whether the menu changed its items
    // or replaced them.
    QCoreApplication::processEvents();
    EXPECT_TRUE(action({"File", "Export CSV", "Events" + ellipsis})->isEnabled());
    EXPECT_TRUE(action({"File", "Export Patch Changes PDF" + ellipsis})->isEnabled());
    EXPECT_TRUE(action({"View", "Zoom In"})->isEnabled());

    // A change it did not announce shows when the menu opens.
    page->state = {IntercomExportState{.hasConfiguration = false}, false};
    // Emitting the signal runs what opening the menu would run, without a popup on screen that
    // takes the input.
    Q_EMIT topMenu(QStringLiteral("File"))->aboutToShow();
    // Null, not merely disabled: the page now has an intercom state, whose layout lacks this Dante
    // item. Compare With is in both layouts and is off here, where there is no configuration.
    EXPECT_EQ(action({"File", "Import Portolan System" + ellipsis}), nullptr);
    ASSERT_NE(action({"File", "Export Notes" + ellipsis}), nullptr);
    EXPECT_FALSE(action({"File", "Compare With" + ellipsis})->isEnabled());
}

// Every title and item of `actions` (a menu, or the bar) has a letter of
// its own there; submenus are opened and checked too.
void expectALetterEach(const QList<QAction*>& actions, const QString& where) {
    // A new set for each call, so a letter need only be unique within its own menu: two submenus
    // may use the same one.
    QSet<QKeySequence> letters;
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        // For "&File" this is Alt+F; for a text with no mark, or with only the doubled "&&" of a
        // file name, it is empty. An empty result goes into the set too, so a second item without
        // a letter is also reported as sharing one.
        const QKeySequence letter = QKeySequence::mnemonic(action->text());
        EXPECT_FALSE(letter.isEmpty()) << (where + " / " + shown(action)).toStdString();
        EXPECT_FALSE(letters.contains(letter)) << (where + " / " + shown(action)).toStdString() << " shares its letter";
        letters.insert(letter);
        if (QMenu* menu = action->menu()) {
            // Must come before actions() is read, since opening may fill or rebuild the submenu
            // and the old list would then be checked.
            Q_EMIT menu->aboutToShow();
            expectALetterEach(menu->actions(), where + " / " + shown(action));
        }
    }
}

TEST_F(AppCommandsTest, EveryTitleAndItemIsReachedByItsLetterAndF10OpensTheFirstMenu) {
    // Two recent files give Open Recent items of its own, so their letters are checked along with
    // the fixed ones.
    recents->note(example("festival-stage.xml"));
    recents->note(example("tour-show.ses"));
    // Does nothing when called, but its presence puts the Help menu in the bar.
    parts.presentFeedback = [](QWidget*) {};
    const PageMenuState layouts[] = {
        {DanteExportState{.hasComparison = true, .isSnapshot = true}, true},
        {IntercomExportState{.hasConfiguration = true, .hasComparison = true, .keepsNotes = true}, false},
        {ConsoleExportState{}, false},
        {SwitchExportState{.hasConfigurations = true, .hasChanges = true, .hasTopology = true}, false},
    };
    openPreset(layouts[0]);
    for (const PageMenuState& layout : layouts) {
        // Set without telling the window; the aboutToShow that expectALetterEach emits on each
        // menu is what brings the new layout in.
        page->state = layout;
        expectALetterEach(window->menuBar()->actions(), QStringLiteral("bar"));
    }
    QStringList titles;
    for (QAction* top : window->menuBar()->actions()) titles << top->text();
    // Compared as raw text, marks included, unlike the titles in the other tests.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Help")}));

    QApplication::setActiveWindow(window);
    ASSERT_TRUE(test::waitActive(window));
    QTest::keyClick(window, Qt::Key_F10);
    QMenu* file = topMenu(QStringLiteral("File"));
    // The menu may open some turns of the event loop after the key, so the wait keeps the loop
    // running until it shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); })) << "F10 opened no menu";
    file->close();
}

TEST_F(AppCommandsTest, ChosenItemsReachThePageOnlyWhileStillEnabled) {
    openPreset({DanteExportState{.isSnapshot = true}, true});
    action({"File", "Export CSV", "Events" + ellipsis})->trigger();
    action({"View", "Zoom to Fit"})->trigger();
    // Asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(page->performed.size(), 2u);
    EXPECT_EQ(page->performed[0], (Command{MenuCommand::danteExportCSV, 4}));
    EXPECT_EQ(page->performed[1], (Command{MenuCommand::zoomToFit}));

    // The page moved on since the menu was built: the stale item does nothing.
    page->state = {DanteExportState{}, false};
    // Neither a menu nor the event loop has run since the state changed, so the item has had no
    // refresh to switch it off. The count stays at 2 because the page's state is looked at again
    // when an item is chosen.
    action({"File", "Export CSV", "Events" + ellipsis})->trigger();
    action({"View", "Zoom to Fit"})->trigger();
    EXPECT_EQ(page->performed.size(), 2u);
}

TEST_F(AppCommandsTest, ShortcutsRunTheCommandOfTheWindowInFront) {
    openPreset({DanteExportState{}, false});
    QApplication::setActiveWindow(window);
    // Qt gives a window's shortcuts only to the active window, so the keys below would be lost if
    // they were sent before activation is complete.
    ASSERT_TRUE(test::waitActive(window));
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(page->performed.size(), 2u);
    EXPECT_EQ(page->performed[0].id, MenuCommand::danteCompareWith);
    EXPECT_EQ(page->performed[1].id, MenuCommand::danteExportPDF);

    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    // The folder command belongs to the application and not to the page, so it is counted in the
    // fixture and not in `performed`.
    EXPECT_EQ(foldersAsked, 1) << "the folder panel";
}

TEST_F(AppCommandsTest, RecentFilesFeedbackAndClose) {
    const std::string odd = scratch("Rock & Roll.xml", "");
    // The copy has to replace any file already at that path; without overwrite_existing, copy_file
    // throws when the target exists.
    std::filesystem::copy_file(example("festival-stage.xml"), odd, std::filesystem::copy_options::overwrite_existing);
    QWidget* feedbackFor = nullptr;
    parts.presentFeedback = [&](QWidget* w) { feedbackFor = w; };
    recents->note(odd);
    openPreset({}, example("festival-stage.xml"));

    QAction* recent = action({"File", "Open Recent", "Rock & Roll.xml"});
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->text().contains(QStringLiteral("&&"))) << "an ampersand in a file name is a letter";
    recent->trigger();
    ASSERT_TRUE(test::finishReads());
    // Two windows: the one from openPreset and the one the recent item opened.
    EXPECT_EQ(controller->documentWindows().size(), 2u);

    action({"Help", "Send Feedback" + ellipsis})->trigger();
    // Feedback is given the window whose menu was used, even though a newer one has opened since.
    EXPECT_EQ(feedbackFor, window);

    // The window goes once the menu's handler has returned.
    QPointer<QWidget> closing(window);
    action({"File", "Close"})->trigger();
    // No event is processed between the trigger and this check. A window destroyed inside
    // trigger() would take the action and its menu away while their code still runs.
    EXPECT_TRUE(closing && closing->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !closing || !closing->isVisible(); }));
}

// A file whose name is not UTF-8 opens, and so comes back in Open Recent:
// the item names it through the file-name step, a U+FFFD for the byte, and
// opens the file under its own name.
TEST_F(AppCommandsTest, AFileNamedInBytesThatAreNotUtf8ReturnsToOpenRecent) {
    auto& shell = make();
    const std::string odd = openedAndClosedUnderANameNotUtf8(shell);
    // Compared byte for byte: the list keeps the file's real name, and the replacement character
    // appears only in the item's text. A null window asks for the state with no document in front.
    EXPECT_EQ(shell.menuState(nullptr).recentFiles, (std::vector<std::string>{odd}));

    // This calls make() a second time, so the item found below shows that the entry outlasts the
    // shell under which the file was opened.
    openPreset({}, example("festival-stage.xml"));
    QAction* recent = action({"File", "Open Recent", QStringLiteral("festival \uFFFDstage.xml")});
    ASSERT_NE(recent, nullptr) << "no item for the file";
    recent->trigger();
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(controller->documentWindows().size(), 2u);
}

// Open Recent and the window titles (the name the desktop draws) name each
// file as every other place does. A name of 231 characters leaves the
// submenu far narrower than a 1920-pixel screen.
TEST_F(AppCommandsTest, RecentItemsAndWindowTitlesShowHostileNamesAsFileNames) {
    for (const auto& c : hostile::fileNames()) {
        const std::string path = scratch(c.name.c_str(), "");
        // Each file holds what its extension names, so each opens.
        const char* source = c.name.ends_with(".ses") ? "tour-show.ses" : "festival-stage.xml";
        std::filesystem::copy_file(example(source), path, std::filesystem::copy_options::overwrite_existing);
        recents->note(path);
    }
    openPreset({}, example("festival-stage.xml"));
    QMenu* recentMenu = action({"File", "Open Recent"})->menu();
    ASSERT_NE(recentMenu, nullptr);
    QStringList items;
    for (QAction* item : recentMenu->actions()) items << shown(item);
    for (const auto& c : hostile::fileNames())
        EXPECT_TRUE(items.contains(QString::fromStdString(c.shown))) << c.what << ": " << items.join('|').toStdString();
    // 960 is half the width of that screen. sizeHint() measures the submenu without showing it.
    EXPECT_LT(recentMenu->sizeHint().width(), 960);

    // The path is looked up again for each name, since opening a file may rebuild the submenu and
    // leave earlier action pointers dangling.
    for (const auto& c : hostile::fileNames()) action({"File", "Open Recent", QString::fromStdString(c.shown)})->trigger();
    ASSERT_TRUE(test::finishReads());
    QStringList titles;
    for (DocumentWindow* opened : controller->documentWindows()) {
        // A widget has no window handle until its native window exists, and the title is read from
        // that handle because it is the one passed to the desktop.
        ASSERT_NE(opened->windowHandle(), nullptr);
        titles << opened->windowHandle()->title();
    }
    // One window for each hostile name, plus the festival-stage.xml window opened first. The cast
    // keeps both sides signed.
    EXPECT_EQ(titles.size(), qsizetype(hostile::fileNames().size()) + 1);
    for (const auto& c : hostile::fileNames())
        EXPECT_TRUE(titles.contains(QString::fromStdString(c.shown))) << c.what << ": " << titles.join('|').toStdString();
}

TEST_F(AppCommandsTest, ConsoleFilesOpenInTheConsoleWindowWhoseExporterTheMenusReach) {
    // Replaces the fake parts as a whole, before make(), so a real console page is built and
    // `page` stays null in this test.
    parts = builtInParts(CLI::windowDispatch());
    auto& shell = make();
    shell.openDocument(example("Log.txt"));
    ASSERT_TRUE(test::finishReads());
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
        if (item->isEnabled()) enabled << shown(item);
    }
    // The order is that of the titles in the loop, not necessarily that of the menu.
    EXPECT_EQ(enabled, (QStringList{"Log" + ellipsis, "Session Loads" + ellipsis}));

    EXPECT_EQ(action({"File", "Compare With" + ellipsis}), nullptr) << "the console layout has no comparison";
    window->resize(1000, 640);
    for (bool dark : {false, true}) test::grabIn(*window, QStringLiteral("console-document-window"), dark);

    const QString target = dir.filePath(QStringLiteral("loads.csv"));
    // The reply has to be queued before the trigger, since the fake panel has it ready to answer
    // the export's question.
    fakePanels.pathReplies.push_back(target);
    action({"File", "Export CSV", "Session Loads" + ellipsis})->trigger();
    ASSERT_TRUE(test::finishExports());
    ASSERT_EQ(fakePanels.saves.size(), 1u);
    // The suggestion joins the document's base name and the list's title, Log and Session Loads.
    // The file goes to loads.csv all the same, because the panel's answer decides.
    EXPECT_EQ(fakePanels.saves[0].suggestedName, QStringLiteral("Log - Session Loads.csv"));
    EXPECT_TRUE(QFileInfo(target).size() > 0) << "the list was written where the panel said";
}

namespace {

// A zoomable pane as the diagram panes are: it offers zoom actions while it
// shows a diagram.
class FakeZoomPane : public QWidget, public ZoomActionsSource {
public:
    using QWidget::QWidget;
    // When the pane is destroyed while visible, the base destructor can no longer reach the
    // hideEvent override below, so the pane signs off here. After an ordinary hide this is a
    // second call for the same pane.
    ~FakeZoomPane() override { ZoomCommands::paneHidden(this); }
    // Changing this tells nobody; the items follow at the next refresh, when zoomActions() is
    // asked again.
    bool showsDiagram = true;
    std::vector<std::string> calls;
    std::optional<ZoomActions> zoomActions() override {
        if (!showsDiagram) return std::nullopt;
        // The order must match the members of ZoomActions: in, out, actual size, fit, selection.
        // The closures hold `this`, so none may be called once the pane is gone.
        return ZoomActions{[this] { calls.push_back("in"); }, [this] { calls.push_back("out"); },
                           [this] { calls.push_back("actual"); }, [this] { calls.push_back("fit"); },
                           [this] { calls.push_back("selection"); }};
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        ZoomCommands::paneShown(this, *this);
    }
    void hideEvent(QHideEvent* event) override {
        ZoomCommands::paneHidden(this);
        QWidget::hideEvent(event);
    }
};

}  // namespace

TEST_F(AppCommandsTest, ZoomItemsActOnTheZoomablePaneTheWindowShows) {
    openPreset({DanteExportState{}, false});
    // The page owns the pane, so it is not deleted here. The page's own zoom flag is false, so an
    // enabled Zoom In can only come from the pane.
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
    ASSERT_TRUE(test::waitActive(window));
    pane->setFocusPolicy(Qt::StrongFocus);
    pane->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(action({"View", "Zoom In"})->isEnabled());
    action({"View", "Zoom In"})->trigger();
    // Still the two calls from before: triggering a disabled action does nothing.
    EXPECT_EQ(pane->calls.size(), 2u);
}

// Ctrl+Shift+= arrives as Ctrl+Shift and "+"; the X keyboard also offers it
// as Ctrl and "+" (the Shift being what typed the "+"), which this platform
// cannot show.
TEST_F(AppCommandsTest, ZoomInAnswersEveryPlusKey) {
    openPreset({DanteExportState{}, false});
    auto* pane = new FakeZoomPane(page);
    pane->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(test::waitActive(window));
    // No aboutToShow is emitted in this test, so the refresh after the pane was shown needs this
    // turn of the event loop; a shortcut of a disabled item would not fire.
    QCoreApplication::processEvents();
    ASSERT_TRUE(action({"View", "Zoom In"})->isEnabled()) << "the shown pane enables the items without a menu opened";
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier},
        {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier},
        {"Ctrl and the keypad's +", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier},
    };
    for (const auto& key : keys) {
        // Cleared for each key, so that exactly one "in" is expected from it: neither a missed key
        // nor one that zooms twice can hide behind the others.
        pane->calls.clear();
        QTest::keyClick(window, key.key, key.modifiers);
        EXPECT_EQ(pane->calls, std::vector<std::string>{"in"}) << key.name;
    }
    pane->calls.clear();
    QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(pane->calls, std::vector<std::string>{"out"});
}

TEST_F(AppCommandsTest, ADialogDestroyedWithTheFocusInsideLeavesTheMenusStanding) {
    openPreset({DanteExportState{}, false});
    auto* pane = new FakeZoomPane(page);
    pane->show();
    // A dialog of the window, its focus on a field after other children, as
    // a file panel confirmed with Return is when it goes.
    auto* dialog = new QDialog(window);
    auto* column = new QVBoxLayout(dialog);
    for (int i = 0; i < 3; ++i) column->addWidget(new QLineEdit(dialog));
    auto* field = new QLineEdit(dialog);
    column->addWidget(field);
    dialog->show();
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(test::waitActive(dialog));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // Deleted while open, so the focus leaves the field while the dialog is being torn down. The
    // menus refresh as the focus moves and must not touch the half-destroyed widgets; afterwards
    // Zoom In must still reach the pane, which stayed visible.
    delete dialog;
    QCoreApplication::processEvents();
    action({"View", "Zoom In"})->trigger();
    EXPECT_EQ(pane->calls, std::vector<std::string>{"in"});
}

TEST_F(AppCommandsTest, TheWelcomeWindowHasTheMenusOfNoDocument) {
    recents->note(example("festival-stage.xml"));
    auto& shell = make();
    shell.showWelcome();
    // With a document open the welcome window goes by itself half a second
    // after it showed: it is looked at only through the guard after a wait.
    QPointer<WelcomeWindow> welcome = shell.welcomeWindow();
    ASSERT_TRUE(welcome);
    ASSERT_NE(welcome->menuBar(), nullptr);
    EXPECT_EQ(welcome->height() - welcome->menuBar()->height(), WelcomeWindow::contentSize.height())
        << "the content keeps its size under the menus";

    QStringList titles;
    for (QAction* top : welcome->menuBar()->actions()) titles << shown(top);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("File"), QStringLiteral("View")}));
    // The counterpart of action() for the welcome window, which is not a DocumentWindow. It also
    // opens each submenu on its way down, so the items it finds are freshly built.
    auto item = [&](const QStringList& path) -> QAction* {
        QList<QAction*> actions = welcome->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& text : path) {
            found = nullptr;
            for (QAction* candidate : actions)
                if (shown(candidate) == text) found = candidate;
            if (!found) return nullptr;
            if (found->menu()) {
                Q_EMIT found->menu()->aboutToShow();
                actions = found->menu()->actions();
            }
        }
        return found;
    };
    // The document's items in their Dante layout, all off; the zoom items off.
    for (const char* off : {"Compare With\u2026", "Import Portolan System\u2026", "Export PDF Report\u2026",
                            "Export Patch Changes PDF\u2026", "Export CSV"}) {
        QAction* found = item({"File", QString::fromUtf8(off)});
        ASSERT_NE(found, nullptr) << off;
        EXPECT_FALSE(found->isEnabled()) << off;
    }
    EXPECT_FALSE(item({"View", "Zoom In"})->isEnabled());
    for (const char* on : {"Open\u2026", "Open Folder of Switch Configurations\u2026", "Close", "Quit"})
        EXPECT_TRUE(item({"File", QString::fromUtf8(on)})->isEnabled()) << on;

    QApplication::setActiveWindow(welcome);
    ASSERT_TRUE(test::waitActive(welcome));
    QTest::keyClick(welcome, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(fakePanels.opens.size(), 1u) << "Ctrl+O asks for a file";
    QTest::keyClick(welcome, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(foldersAsked, 1) << "Ctrl+Shift+O asks for a folder";

    item({"File", "Open Recent", "festival-stage.xml"})->trigger();
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(shell.documentWindows().size(), 1u) << "a recent file opens from the welcome window";

    // The window may have gone by itself while the file was read, and it may still go during the
    // wait for activation. The guard is therefore tested again in the assertion and before the key
    // is sent.
    if (welcome) {
        QApplication::setActiveWindow(welcome);
        ASSERT_TRUE(test::waitActive(welcome) || !welcome);
    }
    if (welcome) QTest::keyClick(welcome, Qt::Key_W, Qt::ControlModifier);
    // Holds whether Ctrl+W closed the window or it had already gone by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return welcome.isNull() || !welcome->isVisible(); })) << "Ctrl+W closes it";
}
