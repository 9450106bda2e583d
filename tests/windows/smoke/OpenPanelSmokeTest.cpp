#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <memory>

#include "../HeldReport.h"
#include "../WindowWaits.h"
#include "app/WindowDispatch.h"
#include "intercom/FileNotes.h"
#include "intercom/NotesStore.h"
#include "windows/common/ExportJob.h"
#include "windows/common/ExportProgressSheet.h"
#include "windows/common/Panels.h"
#include "windows/console/ConsoleChannelsView.h"
#include "windows/console/ConsoleStripTableView.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/dante/ComparePage.h"
#include "windows/dante/DanteWindow.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/shell/DocumentController.h"
#include "windows/shell/DocumentWindow.h"
#include "windows/shell/RecentDocumentsStore.h"
#include "windows/shell/WelcomeWindow.h"
#include "windows/shell/ShellParts.h"
#include "windows/switches/SwitchWindow.h"
#include "XServer.h"

// Every open panel of every window kind, confirmed as a user confirms it:
// the path typed into the panel's name field and Return pressed. The panel
// is Qt's own, on the suite's X server; the window must live through the
// panel's going and show what the chosen file gave.

using namespace rigmere;

namespace {

constexpr int patience = 30000;  // ms; generous, for a loaded machine

// Whether the X server gives the keyboard to `window` now: what decides where
// a key goes, whatever Qt believes is active.
bool holdsServerKeyboard(QWidget* window) {
    return window && xserver::inputFocus() == xcb_window_t(window->winId());
}

// A left click at `at` in `widget`, sent through the X server as the
// pointer's press and release reach the window.
void clickOnServer(QWidget* widget, QPoint at) {
    QWidget* window = widget->window();
    const QPoint local = widget->mapTo(window, at) * window->devicePixelRatio();
    xserver::click(xcb_window_t(window->winId()), local.x(), local.y());
}

// Waits until `window` is active and holds the server's keyboard; false
// when it went meanwhile.
bool keyboardCameBack(QWidget* shown) {
    const QPointer<QWidget> window(shown);
    return QTest::qWaitFor([&] { return window && window->isActiveWindow() && holdsServerKeyboard(window); }, patience);
}

QString example(const char* name) { return QStringLiteral(RIGMERE_EXAMPLES "/") + QString::fromUtf8(name); }

// The alert in front, once it shows; null when none comes. An alert goes
// once answered, so it is handed on through a guard.
QPointer<QMessageBox> alertShown() {
    QPointer<QMessageBox> alert;
    (void)QTest::qWaitFor(
        [&] {
            alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return alert && alert->isVisible();
        },
        patience);
    return alert;
}

class OpenPanelSmoke : public ::testing::Test {
protected:
    QTemporaryDir home;
    std::unique_ptr<shell::RecentDocumentsStore> recents;
    std::unique_ptr<shell::DocumentController> controller;
    QByteArray savedDataHome;

    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QApplication::setQuitOnLastWindowClosed(false);
        // The notes and network systems the windows keep stay in the test's folder.
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        recents = std::make_unique<shell::RecentDocumentsStore>(home.filePath(QStringLiteral("recents.ini")));
        const shell::Dispatch dispatch = CLI::windowDispatch();
        shell::ShellParts parts = shell::builtInParts(dispatch);
        parts.startFeedback = {};
        parts.presentFeedback = {};
        controller = std::make_unique<shell::DocumentController>(dispatch, parts, *recents);
    }

    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controller.reset();
        qputenv("XDG_DATA_HOME", savedDataHome);
        QApplication::setQuitOnLastWindowClosed(true);
    }

    // The window of `key` (a document's or a folder's path), on screen and
    // holding the keyboard.
    // The window is the controller's: it is handed on through a guard.
    QPointer<shell::DocumentWindow> shownWindow(const QString& path) {
        QPointer<shell::DocumentWindow> found;
        (void)QTest::qWaitFor(
            [&] {
                auto all = controller->documentWindows();
                for (auto* folder : controller->folderWindows()) all.push_back(folder);
                for (auto* window : all)
                    if (window->key() == QFileInfo(path).canonicalFilePath()) found = window;
                return !found.isNull();
            },
            patience);
        if (found) {
            found->activateWindow();
            EXPECT_TRUE(test::waitActive(found, patience)) << path.toStdString();
        }
        return found;
    }

    QPointer<shell::DocumentWindow> open(const QString& path) {
        controller->openDocument(QFile::encodeName(path).toStdString());
        return shownWindow(path);
    }

    // Clicks the button of that text shown in `root`, once it shows; false
    // when `root` went meanwhile.
    static bool click(QWidget* shown, const QString& text) {
        const QPointer<QWidget> root(shown);
        QAbstractButton* button = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                if (!root) return true;
                for (auto* candidate : root->findChildren<QAbstractButton*>())
                    if (candidate->isVisible() && candidate->text() == text) button = candidate;
                return button != nullptr;
            },
            patience);
        if (!root || !button) return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // Chooses an item of the window's menu bar, as the user picks it.
    static bool choose(QMainWindow* window, const QStringList& path) {
        QList<QAction*> actions = window->menuBar()->actions();
        for (const QString& text : path) {
            QAction* found = nullptr;
            for (QAction* action : actions) {
                if (QString(action->text()).remove(QLatin1Char('&')) != text) continue;  // without its letter's mark
                if (action->menu()) Q_EMIT action->menu()->aboutToShow();  // the menu builds its items as it opens
                found = action;
            }
            if (!found) return false;
            if (!found->menu()) {
                found->trigger();
                return true;
            }
            actions = found->menu()->actions();
        }
        return false;
    }

    // The alert in front: presses its button of that text.
    static bool answerAlert(const QString& button) {
        const QPointer<QMessageBox> alert = alertShown();
        return alert && click(alert.data(), button);
    }

    // The panels on screen now.
    static std::vector<QFileDialog*> shownPanels() {
        std::vector<QFileDialog*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
                shown.push_back(dialog);
        return shown;
    }

    // The open panel in front, once it holds the keyboard in its name field.
    static QLineEdit* panelNameField() {
        QFileDialog* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                const auto shown = shownPanels();
                found = shown.empty() ? nullptr : shown.back();
                return found != nullptr;
            },
            patience);
        EXPECT_NE(found, nullptr) << "no open panel came";
        if (!found) return nullptr;
        QPointer<QFileDialog> panel(found);
        EXPECT_TRUE(test::waitActive(panel.data(), patience)) << "the panel never took the keyboard";
        const QPointer<QLineEdit> name = panel ? panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        EXPECT_TRUE(name);
        if (!name || !QTest::qWaitFor([&] { return !name || name->hasFocus(); }, patience) || !name) {
            ADD_FAILURE() << "the name field has no keyboard";
            return nullptr;
        }
        return name;
    }

    // The open panel in front: types `path` into its name field and presses
    // Return there, then waits until the panel has gone.
    static void confirmWithReturn(const QString& path) {
        QLineEdit* name = panelNameField();
        ASSERT_NE(name, nullptr);
        QPointer<QWidget> panel(name->window());
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, patience)) << "the panel stayed";
        // What the panel's going sets off (focus changes, deferred deletes) runs now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(OpenPanelSmoke, DanteWindowCompareAndPortolanImport) {
    QPointer<shell::DocumentWindow> window = open(example("festival-stage.xml"));
    ASSERT_TRUE(window);
    auto* dante = dynamic_cast<DanteWindow*>(window->page());
    ASSERT_NE(dante, nullptr);

    ASSERT_TRUE(click(window, QStringLiteral("Compare\u2026")));
    confirmWithReturn(example("DanteControllerSupport-20240305-140709.zip"));
    ASSERT_TRUE(window) << "the window died with the panel";
    EXPECT_TRUE(QTest::qWaitFor([&] { return dante->compare().diff().has_value(); }, patience))
        << dante->compare().errorMessage().value_or(Sentence("no comparison")).text();
    EXPECT_NE(dynamic_cast<ComparePage*>(dante->page()), nullptr) << "the compare page shows";

    // The same panel from the menu's shortcut, over the compare page.
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    confirmWithReturn(example("festival-stage.xml"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dante->compare().diff() && dante->compare().diff()->changes.empty(); },
                                patience))
        << "the preset compared with itself";

    // The network page, with its zoomable map once a system is attached.
    dante->setSelection(SidebarItem::of(SidebarItem::Case::network));
    ASSERT_FALSE(dante->index().network()) << "no stored system in the test's folder";
    ASSERT_TRUE(choose(window, {QStringLiteral("File"), QStringLiteral("Import Portolan System\u2026")}));
    confirmWithReturn(example("festival-stage-network.json"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dante->index().network().has_value(); }, patience)) << "no network attached";
}

TEST_F(OpenPanelSmoke, IntercomWindowCompareAndNotesImport) {
    QPointer<shell::DocumentWindow> window = open(example("riverside-arena_2024-05-01_14-30.cca"));
    ASSERT_TRUE(window);
    auto* intercom = dynamic_cast<IntercomWindow*>(window->page());
    ASSERT_NE(intercom, nullptr);

    intercom->setSelection(IntercomItem::of(IntercomItem::Case::compare));
    ASSERT_TRUE(click(window, QStringLiteral("Choose File\u2026")));
    confirmWithReturn(example("riverside-arena-support.zip"));
    ASSERT_TRUE(window) << "the window died with the panel";
    EXPECT_TRUE(QTest::qWaitFor([&] { return intercom->compare().diff().has_value(); }, patience))
        << intercom->compare().errorMessage().value_or(Sentence("no comparison")).text();

    // Again from the compare page's own button, now that one is loaded.
    ASSERT_TRUE(click(window, QStringLiteral("Choose\u2026")));
    confirmWithReturn(example("riverside-arena_2024-05-01_14-30.cca"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return intercom->compare().diff().has_value(); }, patience));

    FileNotes handed;
    handed.showName = "Load-in";
    handed.text = "Ring B stays with stage management.";
    const QString notesPath = home.filePath(QStringLiteral("handed notes.json"));
    {
        QFile out(notesPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const auto& store = *intercom->notes();
        out.write(QByteArray::fromStdString(
            NotesFile::encode({1, store.kind(), store.system(), store.systemName(), handed})));
    }
    ASSERT_TRUE(intercom->notes()->notes().isEmpty());
    ASSERT_TRUE(choose(window, {QStringLiteral("File"), QStringLiteral("Import Notes\u2026")}));
    confirmWithReturn(notesPath);
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return intercom->notes()->notes() == handed; }, patience)) << "no notes imported";
}

TEST_F(OpenPanelSmoke, SwitchWindowDrawingCheckAndComparisons) {
    const QString folder = example("riverside-switches");
    controller->openFolder(QFile::encodeName(folder).toStdString());
    QPointer<shell::DocumentWindow> window = shownWindow(folder);
    ASSERT_TRUE(window);
    auto* switches = dynamic_cast<SwitchWindow*>(window->page());
    ASSERT_NE(switches, nullptr);

    switches->setSelection(SwitchItem{SwitchItem::Case::links});
    ASSERT_TRUE(click(window, QStringLiteral("Check Against Engage's Drawing\u2026")));
    confirmWithReturn(example("riverside-arena-techsupport.zip"));
    ASSERT_TRUE(window) << "the window died with the panel";
    EXPECT_TRUE(QTest::qWaitFor([&] { return switches->topologyModel().engage() != nullptr; }, patience))
        << switches->topologyModel().errorMessage().value_or(Sentence("no drawing")).text();

    // A comparison asks file or folder first, in an alert, then the panel.
    switches->setSelection(SwitchItem{SwitchItem::Case::compare});
    ASSERT_TRUE(click(window, QStringLiteral("Compare With\u2026")));
    ASSERT_TRUE(answerAlert(QStringLiteral("Choose a File\u2026")));
    confirmWithReturn(example("riverside-switches-before/foh-core.cfg"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return switches->compareModel().changes().has_value(); }, patience))
        << switches->compareModel().errorMessage().value_or(Sentence("no comparison")).text();
}

TEST_F(OpenPanelSmoke, ApplicationOpenPanel) {
    QPointer<shell::DocumentWindow> dante = open(example("festival-stage.xml"));
    ASSERT_TRUE(dante);
    dynamic_cast<DanteWindow*>(dante->page())->setSelection(SidebarItem::of(SidebarItem::Case::map));

    QTest::keyClick(dante, Qt::Key_O, Qt::ControlModifier);
    confirmWithReturn(example("tour-show.ses"));
    ASSERT_TRUE(dante) << "the window died with the panel";
    EXPECT_TRUE(shownWindow(example("tour-show.ses"))) << "the chosen file opened";

    // Two files chosen at once, one that opens and one that cannot be read:
    // the one opens, and the other is told in an alert over its window.
    const QString bad = home.filePath(QStringLiteral("cut.xml"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<preset");
    }
    QTest::keyClick(dante, Qt::Key_O, Qt::ControlModifier);
    confirmWithReturn(QLatin1Char('"') + example("Log.txt") + QStringLiteral("\" \"") + bad + QLatin1Char('"'));
    QPointer<shell::DocumentWindow> log = shownWindow(example("Log.txt"));
    ASSERT_TRUE(log) << "the file that opens did not";
    const QPointer<QMessageBox> alert = alertShown();
    ASSERT_TRUE(alert) << "the file that cannot be read is not told";
    ASSERT_TRUE(log) << "the window that opened went";
    EXPECT_EQ(alert->parentWidget(), log.data()) << "the alert is not over the window that opened";
    EXPECT_TRUE(alert->text().contains(QStringLiteral("cut.xml"))) << alert->text().toStdString();
    ASSERT_TRUE(answerAlert(QStringLiteral("OK")));
}

TEST_F(OpenPanelSmoke, FolderPanelsAreSheetsWithTheKeyboard) {
    controller->showWelcome();
    QPointer<QWidget> welcome = controller->welcomeWindow();
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(test::waitActive(welcome, patience));

    // A sheet of the window, one at a time, and Escape cancels it.
    QTest::keyClick(welcome, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QLineEdit* name = panelNameField();
    ASSERT_NE(name, nullptr);
    QPointer<QWidget> panel(name->window());
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_EQ(panel->parentWidget(), welcome.data());
    controller->chooseSwitchFolder(welcome);
    EXPECT_EQ(shownPanels().size(), 1u) << "a second request opened a second panel";
    QTest::keyClick(name, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, patience)) << "Escape left the panel";
    EXPECT_TRUE(keyboardCameBack(welcome)) << "the keyboard did not come back";
    EXPECT_TRUE(controller->folderWindows().empty());

    // A folder typed and confirmed with Return opens its window.
    QTest::keyClick(welcome, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    confirmWithReturn(example("riverside-switches"));
    QPointer<shell::DocumentWindow> window = shownWindow(example("riverside-switches"));
    ASSERT_TRUE(window) << "no folder window";
    auto* switches = dynamic_cast<SwitchWindow*>(window->page());
    ASSERT_NE(switches, nullptr);

    // The switch window's comparison with a folder.
    switches->setSelection(SwitchItem{SwitchItem::Case::compare});
    ASSERT_TRUE(click(window, QStringLiteral("Compare With\u2026")));
    ASSERT_TRUE(answerAlert(QStringLiteral("Choose a Folder\u2026")));
    confirmWithReturn(example("riverside-switches-before"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return switches->compareModel().changes().has_value(); }, patience))
        << switches->compareModel().errorMessage().value_or(Sentence("no comparison")).text();
    EXPECT_TRUE(keyboardCameBack(window)) << "the keyboard did not come back";
}

// A name typed into a panel that is not there: the kit's own panel says so
// in a note of its own, answered with Return as the keyboard sends it. The
// panel has the keyboard again, with no window manager to hand it back, so
// that what is typed next reaches it: then a name that is there opens.
TEST_F(OpenPanelSmoke, APanelHasTheKeyboardBackAfterItsNoteThatANameIsNotThere) {
    QPointer<shell::DocumentWindow> window = open(example("festival-stage.xml"));
    ASSERT_TRUE(window);
    const QString missing = home.filePath(QStringLiteral("not there"));
    const struct {
        const char* what;
        std::function<void()> ask;
        QString found;
    } panelsOf[] = {
        {"the open panel", [&] { controller->chooseDocument(window); }, example("tour-show.ses")},
        {"the folder panel", [&] { controller->chooseSwitchFolder(window); }, example("riverside-switches")},
    };
    for (const auto& each : panelsOf) {
        SCOPED_TRACE(each.what);
        ASSERT_TRUE(window);
        each.ask();
        QPointer<QLineEdit> name = panelNameField();
        ASSERT_TRUE(name);
        const QPointer<QWidget> panel(name->window());
        // The note comes from inside the panel's Return and holds it until
        // it is answered: it is answered from the event loop it runs.
        bool noted = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, qApp, [&] {
            auto* note = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!note || !note->isVisible() || note->window() == panel || !holdsServerKeyboard(note)) return;
            noted = true;
            answer.stop();
            xserver::typeKey(xcb_window_t(note->winId()), xserver::keys::returnKey);
        });
        answer.start(20);
        QTest::keyClicks(name, missing);
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return noted || panel.isNull(); }, patience));
        answer.stop();
        ASSERT_TRUE(noted) << "the panel took a name that is not there";
        ASSERT_TRUE(panel) << "the panel went with its note";
        EXPECT_TRUE(keyboardCameBack(panel)) << "the keyboard did not come back to the panel";
        ASSERT_TRUE(name);
        name->clear();
        QTest::keyClicks(name, each.found);
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, patience)) << "the panel stayed";
        EXPECT_TRUE(shownWindow(each.found)) << "what was chosen then did not open";
    }
}

TEST_F(OpenPanelSmoke, TheEQSheetGivesTheKeyboardBackHoweverItCloses) {
    QPointer<shell::DocumentWindow> window = open(example("tour-show.ses"));
    ASSERT_TRUE(window);
    auto* console = dynamic_cast<ConsoleWindow*>(window->page());
    ASSERT_NE(console, nullptr);
    console->setSelection(ConsoleItem::of(ConsoleItem::Case::channels));
    auto* page = dynamic_cast<ConsoleChannelsView*>(console->page());
    ASSERT_NE(page, nullptr);
    ConsoleStripTableView* table = page->stripTables().at(0);
    ASSERT_FALSE(table->model().rows.empty());
    // The page laid out on screen before its curve is clicked.
    const auto curveAt = [&] { return table->eqRect(0).center().toPoint(); };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return table->isVisible() && table->visibleRegion().contains(curveAt()); }, patience));
    const QPoint curve = curveAt();

    // Ctrl+W as the keyboard sends it: the sheet holds the keyboard over the
    // window's menus.
    enum class Close { escape, returnKey, done, controlW };
    for (const Close how : {Close::escape, Close::returnKey, Close::done, Close::controlW}) {
        clickOnServer(table, curve);
        QPointer<QDialog> sheet;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = page->eqSheet()) != nullptr; }, patience)) << "no EQ sheet";
        ASSERT_TRUE(test::waitActive(sheet.data(), patience)) << "the sheet never took the keyboard";
        switch (how) {
            case Close::escape: QTest::keyClick(sheet, Qt::Key_Escape); break;
            case Close::returnKey:
                QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet.data(), Qt::Key_Return);
                break;
            case Close::done: ASSERT_TRUE(click(sheet, QStringLiteral("Done"))); break;
            case Close::controlW:
                ASSERT_TRUE(QTest::qWaitFor([&] { return holdsServerKeyboard(sheet); }, patience));
                xserver::typeKeyToFocus('w', xserver::keys::control);
                break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }, patience)) << "the sheet stayed";
        EXPECT_TRUE(keyboardCameBack(window)) << "the keyboard did not come back";
    }

    // Ctrl+Q over the sheet quits: the application's run ends (the program
    // then ends its process, windows and all).
    clickOnServer(table, curve);
    QPointer<QDialog> sheet;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = page->eqSheet()) != nullptr; }, patience)) << "no EQ sheet";
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsServerKeyboard(sheet); }, patience));
    QTimer::singleShot(0, qApp, [] { xserver::typeKeyToFocus('q', xserver::keys::control); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(patience);
    EXPECT_EQ(QApplication::exec(), 0) << "Ctrl+Q did not end the run";
}

TEST_F(OpenPanelSmoke, AlertsAskedTogetherComeOneAtATime) {
    QPointer<shell::DocumentWindow> window = open(example("festival-stage.xml"));
    ASSERT_TRUE(window);
    std::vector<int> answered;
    for (int i = 0; i < 2; ++i)
        panels().alert(window, {Sentence("Alert ") + Sentence::number(i), {}, AlertRequest::Style::warning, {}},
                       [&answered, i](int) { answered.push_back(i); });
    for (int i = 0; i < 2; ++i) {
        QMessageBox* alert = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return alert && alert->isVisible() && alert->isActiveWindow();
            },
            patience))
            << "alert " << i << " never took the keyboard";
        EXPECT_EQ(alert->text(), QStringLiteral("Alert %1").arg(i));
        int shown = 0;
        for (QWidget* each : QApplication::topLevelWidgets())
            shown += qobject_cast<QMessageBox*>(each) && each->isVisible();
        EXPECT_EQ(shown, 1) << "alerts stacked";
        QTest::keyClick(alert, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(answered, (std::vector<int>{0, 1}));
    EXPECT_TRUE(keyboardCameBack(window)) << "the keyboard did not come back";
}

namespace {

// The report's save panel in front, a dialog of ours around Qt's chooser:
// types `path` into its name field and presses Return there, then waits
// until the panel has gone.
void confirmReportPanel(const QString& path) {
    QLineEdit* name = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* panel = QApplication::activeModalWidget();
            name = panel ? panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            return name && name->hasFocus();
        },
        patience))
        << "no save panel with the keyboard in its name field";
    QPointer<QWidget> panel(name->window());
    name->clear();
    QTest::keyClicks(name, path);
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, patience)) << "the panel stayed";
}

// The alert in front, once it shows: its text and informative text.
std::optional<std::pair<QString, QString>> alertInFront() {
    const QPointer<QMessageBox> alert = alertShown();
    if (!alert) return std::nullopt;
    return std::pair{alert->text(), alert->informativeText()};
}

}  // namespace

// A long report through the real save panel: confirmed with Return, the
// report is made while the window keeps the keyboard and answers it. Escape
// in the search field is the field's: it clears it, then leaves it; only then
// does Escape stop the report, and nothing is left in the folder.
TEST_F(OpenPanelSmoke, ALongReportLeavesTheWindowWorkingAndEscapeStopsIt) {
    QFile::copy(example("festival-stage.xml"), home.filePath(QStringLiteral("festival-stage.xml")));
    QPointer<shell::DocumentWindow> window = open(home.filePath(QStringLiteral("festival-stage.xml")));
    ASSERT_TRUE(window);
    auto* dante = dynamic_cast<DanteWindow*>(window->page());
    ASSERT_NE(dante, nullptr);
    test::HeldReport report;
    dante->exporter().makeReport = report.maker();
    QDir().mkpath(home.filePath(QStringLiteral("out")));
    ASSERT_TRUE(choose(window, {QStringLiteral("File"), QStringLiteral("Export PDF Report\u2026")}));

    ASSERT_NO_FATAL_FAILURE(confirmReportPanel(home.filePath(QStringLiteral("out/report.pdf"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return report.held(); }, patience));
    ASSERT_TRUE(keyboardCameBack(window));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* sheet = ExportProgressSheet::of(dante);
            return sheet && !sheet->shownCards().empty();
        },
        patience));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isActiveWindow()) << "the progress sheet took no keyboard";

    // The window's search field takes what is typed meanwhile, and its
    // Escape, as the keyboard gives them.
    QLineEdit* search = dante->searchField();
    clickOnServer(search, search->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }, patience)) << "a click left the field without the keyboard";
    for (const char letter : {'s', 't', 'a', 'g', 'e'}) xserver::typeKeyToFocus(xcb_keysym_t(letter));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->text() == QStringLiteral("stage"); }, patience))
        << search->text().toStdString();
    ASSERT_EQ(ExportJob::running(), 1);
    ExportJob* job = ExportJob::unfinished().front();
    xserver::typeKeyToFocus(xserver::keys::escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->text().isEmpty(); }, patience)) << "Escape did not clear the field";
    EXPECT_TRUE(search->hasFocus());
    xserver::typeKeyToFocus(xserver::keys::escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search->hasFocus(); }, patience)) << "Escape did not leave the field";
    QCoreApplication::processEvents();
    ASSERT_EQ(ExportJob::running(), 1);
    EXPECT_FALSE(job->cancelled()) << "Escape in the field stopped the report";

    // The page has no use for it: Escape stops the report.
    xserver::typeKeyToFocus(xserver::keys::escape);
    ASSERT_TRUE(test::finishExports());
    EXPECT_TRUE(report.held());
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// A pipe chosen in the real save panel: refused at once with the sentence
// naming it, no "Replace?" question first, no export left waiting on the
// pipe, and the window goes on working.
TEST_F(OpenPanelSmoke, APipeChosenForAReportIsRefusedAtOnce) {
    QFile::copy(example("festival-stage.xml"), home.filePath(QStringLiteral("festival-stage.xml")));
    QPointer<shell::DocumentWindow> window = open(home.filePath(QStringLiteral("festival-stage.xml")));
    ASSERT_TRUE(window);
    const QString pipe = home.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(choose(window, {QStringLiteral("File"), QStringLiteral("Export PDF Report\u2026")}));
    confirmReportPanel(pipe);

    const auto alert = alertInFront();
    ASSERT_TRUE(alert.has_value()) << "no alert";
    EXPECT_EQ(alert->first, QStringLiteral("Export failed"));
    EXPECT_EQ(alert->second, QStringLiteral("Could not write pipe.pdf: it is a pipe, not a regular file."));
    EXPECT_EQ(ExportJob::running(), 0) << "an export was started on the pipe";
    ASSERT_TRUE(answerAlert(QStringLiteral("OK")));
    EXPECT_TRUE(keyboardCameBack(window));
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
}

// The document moved onto the report's target while the report is made:
// the export fails with the refusal's sentence, naming the document where
// it is now, and the document is whole.
TEST_F(OpenPanelSmoke, ADocumentMovedOntoTheTargetDuringAnExportIsNotWrittenOver) {
    const QString doc = home.filePath(QStringLiteral("festival-stage.xml"));
    QFile::copy(example("festival-stage.xml"), doc);
    QPointer<shell::DocumentWindow> window = open(doc);
    ASSERT_TRUE(window);
    auto* dante = dynamic_cast<DanteWindow*>(window->page());
    ASSERT_NE(dante, nullptr);
    test::HeldReport report;
    dante->exporter().makeReport = report.maker();
    const QString target = home.filePath(QStringLiteral("target.pdf"));
    ASSERT_TRUE(choose(window, {QStringLiteral("File"), QStringLiteral("Export PDF Report\u2026")}));
    confirmReportPanel(target);
    ASSERT_TRUE(QTest::qWaitFor([&] { return report.held(); }, patience));

    ASSERT_TRUE(QFile::rename(doc, target));
    report.release();
    ASSERT_TRUE(test::finishExports());
    auto alert = alertInFront();
    ASSERT_TRUE(alert.has_value()) << "the export failed silently";
    alert->second.remove(QChar(0x200B)).remove(QChar(0x2060));  // the alert's places to break long file text
    EXPECT_EQ(alert->first, QStringLiteral("Export failed"));
    // The document named where it is now, however the folder is spelt.
    EXPECT_TRUE(alert->second.startsWith(QStringLiteral("Could not write target.pdf: it is the document \u201C")))
        << alert->second.toStdString();
    EXPECT_TRUE(alert->second.endsWith(QStringLiteral("/target.pdf\u201D, and Rigmere never writes over a file it reads.")))
        << alert->second.toStdString();
    ASSERT_TRUE(answerAlert(QStringLiteral("OK")));
    QFile moved(target);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    QFile original(example("festival-stage.xml"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), original.readAll());
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral(".rigmere-*")}, QDir::Hidden | QDir::Files), QStringList());
}

namespace {

// Whether `window` stands over every other window on the server and holds
// its keyboard: where the user sees their keys go.
bool inFrontWithTheKeyboard(QWidget* window) {
    return window && window->isVisible() && xserver::topWindow() == xcb_window_t(window->winId()) &&
           holdsServerKeyboard(window) && window->isActiveWindow();
}

}  // namespace

// A file chosen in a panel, from any window and by any route, opens in a
// window in front of the one that asked, with the keyboard: the next key
// goes to what the user sees.
TEST_F(OpenPanelSmoke, AWindowThePanelsAnswerOpensComesToTheFrontWithTheKeyboard) {
    enum class Route { documentOpen, welcomeOpen, welcomeOpenButton, welcomeFolder, openRecent, alreadyOpen };
    for (const Route route : {Route::documentOpen, Route::welcomeOpen, Route::welcomeOpenButton, Route::welcomeFolder,
                              Route::openRecent, Route::alreadyOpen}) {
        SCOPED_TRACE(int(route));
        QString chosen = example("Log.txt");
        QPointer<QWidget> asking;
        switch (route) {
            case Route::welcomeOpen:
            case Route::welcomeOpenButton:
            case Route::welcomeFolder:
                controller->showWelcome();
                asking = controller->welcomeWindow();
                // Its check for documents already open, half a second after
                // it shows, passes before anything opens.
                QTest::qWait(600);
                break;
            case Route::alreadyOpen:
                ASSERT_TRUE(open(chosen));
                [[fallthrough]];
            default: asking = open(example("tour-show.ses")); break;
        }
        ASSERT_TRUE(asking);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inFrontWithTheKeyboard(asking); }, patience));

        switch (route) {
            case Route::documentOpen:
            case Route::welcomeOpen:
            case Route::alreadyOpen:
                QTest::keyClick(asking, Qt::Key_O, Qt::ControlModifier);
                confirmWithReturn(chosen);
                break;
            case Route::welcomeOpenButton:
                ASSERT_TRUE(click(asking, QStringLiteral("Open\u2026")));
                confirmWithReturn(chosen);
                break;
            case Route::welcomeFolder:
                chosen = example("riverside-switches");
                QTest::keyClick(asking, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
                confirmWithReturn(chosen);
                break;
            case Route::openRecent:
                recents->note(QFile::encodeName(chosen).toStdString());
                ASSERT_TRUE(choose(static_cast<QMainWindow*>(asking.data()),
                                   {QStringLiteral("File"), QStringLiteral("Open Recent"), QStringLiteral("Log.txt")}));
                break;
        }
        QPointer<QWidget> opened;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto all = controller->documentWindows();
                for (auto* folder : controller->folderWindows()) all.push_back(folder);
                for (auto* window : all)
                    if (window->key() == QFileInfo(chosen).canonicalFilePath()) opened = window;
                return opened != nullptr;
            },
            patience))
            << "nothing opened";
        EXPECT_TRUE(QTest::qWaitFor([&] { return inFrontWithTheKeyboard(opened); }, patience))
            << "the window opened is not in front with the keyboard";
        QCoreApplication::processEvents();
        EXPECT_TRUE(inFrontWithTheKeyboard(opened)) << "the window that asked took the keyboard back";

        // The next key goes to the window in front: Ctrl+W closes it, and the
        // keyboard goes back to the one that asked.
        xserver::typeKeyToFocus('w', xserver::keys::control);
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.isNull() || !opened->isVisible(); }, patience))
            << "Ctrl+W closed another window";
        EXPECT_TRUE(asking && asking->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return inFrontWithTheKeyboard(asking); }, patience))
            << "the keyboard did not come back";

        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
