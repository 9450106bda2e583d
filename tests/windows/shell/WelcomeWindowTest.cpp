#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "Grab.h"
#include "ShellTestSupport.h"
#include "WelcomeFailuresOnScreen.h"
#include "model/HostileFileNames.h"
#include "sweep/ShownTexts.h"
#include "windows/common/Appearance.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/shell/WelcomeDropZone.h"
#include "windows/shell/WelcomeFailureList.h"
#include "windows/shell/WelcomeRecentRow.h"
#include "windows/shell/WelcomeWindow.h"

using namespace rigmere;
using namespace rigmere::shell;
using namespace rigmere::shelltest;

namespace {

class WelcomeWindowTest : public ShellFixture {
protected:
    void TearDown() override {
        Appearance::setDark(false);
        ShellFixture::TearDown();
    }

    // The controller's welcome window goes by itself once a document is
    // open, so a test holds it through a guard.
    QPointer<WelcomeWindow> showWelcome() {
        auto& shell = make();
        shell.showWelcome();
        return shell.welcomeWindow();
    }

    static QString caption(WelcomeWindow* welcome, const char* name) {
        auto* label = dynamic_cast<DraftLabel*>(welcome->findChild<QWidget*>(QString::fromUtf8(name)));
        return label ? label->text() : QStringLiteral("(none)");
    }

    // The failures the window shows, an item a line.
    static QString message(WelcomeWindow* welcome) {
        WelcomeFailureList* list = welcome->failureList();
        if (!list->isVisible()) return {};
        QStringList items;
        for (const ShownText& failure : list->failures()) items << shownText(failure);
        return items.join(QLatin1Char('\n'));
    }

    // A drop of these URLs on the zone, as the platform delivers it.
    static bool drop(WelcomeDropZone* zone, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &enter);
        if (!enter.isAccepted() || !zone->targeted()) return false;
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &event);
        return event.isAccepted() && !zone->targeted();
    }
};

}  // namespace

TEST_F(WelcomeWindowTest, PictureInBothAppearances) {
    for (const char* name : {"festival-stage.xml", "Log.txt", "riverside-arena-techsupport.zip"})
        recents->note(example(name));
    recents->note((QDir::homePath() + QStringLiteral("/vanished/show.xml")).toStdString());
    for (bool dark : {false, true}) {
        Appearance::setDark(dark);
        QPointer<WelcomeWindow> welcome = showWelcome();
        ASSERT_TRUE(welcome);
        ASSERT_NE(welcome->menuBar(), nullptr);
        const int menus = welcome->menuBar()->height();
        EXPECT_EQ(welcome->size(), WelcomeWindow::contentSize + QSize(0, menus)) << "the content under the menus";
        const auto rows = welcome->findChildren<WelcomeRecentRow*>();
        ASSERT_EQ(rows.size(), 3) << "the vanished file takes no row";
        EXPECT_EQ(rows[0]->row().name, "riverside-arena-techsupport.zip");
        EXPECT_EQ(rows[0]->row().kind, "support data");
        EXPECT_TRUE(rows[0]->toolTip().contains(QStringLiteral("riverside-arena-techsupport.zip")));
        EXPECT_EQ(caption(welcome, "recentCaption"), QStringLiteral("OPENED LATELY"));
        // The build's version, whoever made the application (the render mode
        // sets no application version).
        EXPECT_EQ(caption(welcome, "version"), QStringLiteral("VERSION " RIGMERE_VERSION));
        EXPECT_NE(caption(welcome, "version"), QStringLiteral("VERSION DEV"));

        const QImage shot = welcome->grab().toImage();
        QDir().mkpath(QStringLiteral(RIGMERE_UI_SHOTS));
        shot.save(QStringLiteral(RIGMERE_UI_SHOTS "/welcome-%1.png").arg(QString::fromUtf8(dark ? "dark" : "light")));
        // The ground at a corner off the grid lines, and the zone's cell fill.
        const double ratio = shot.devicePixelRatio();
        EXPECT_EQ(shot.pixelColor(QPoint(int(12 * ratio), int((menus + 12) * ratio))).rgb(), Tone::ground().rgb());
        const QPoint inZone = welcome->dropZone()->geometry().topLeft() + QPoint(12, 12);
        EXPECT_EQ(shot.pixelColor(inZone * ratio).rgb(), Tone::cell().rgb());

        // A drag over the zone tints it and draws its border in the selection tone.
        welcome->dropZone()->setTargeted(true);
        const QImage targeted = welcome->dropZone()->grab().toImage();
        targeted.save(QStringLiteral(RIGMERE_UI_SHOTS "/welcome-drop-%1.png").arg(QString::fromUtf8(dark ? "dark" : "light")));
        EXPECT_NE(targeted.pixelColor(QPoint(12, 12)).rgb(), Tone::cell().rgb());
        EXPECT_EQ(targeted.pixelColor(QPoint(0, 1)).rgb(), Tone::selection().rgb()) << "the border, two points wide";
        EXPECT_EQ(targeted.pixelColor(QPoint(1, 1)).rgb(), Tone::selection().rgb());
        welcome->dropZone()->setTargeted(false);
        welcome->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controller.reset();
    }
}

// A recent row names its file as every other place does, in its text, its
// accessible name and its tip, and a click still opens the file.
TEST_F(WelcomeWindowTest, RecentRowsShowHostileNamesAsFileNames) {
    QStringList expected;
    for (const auto& c : hostile::fileNames()) {
        const std::string path = scratch(c.name.c_str(), "");
        std::filesystem::copy_file(example("festival-stage.xml"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        recents->note(path);
        expected << QString::fromStdString(c.shown);
    }
    QPointer<WelcomeWindow> welcome = showWelcome();
    ASSERT_TRUE(welcome);
    const auto rows = welcome->findChildren<WelcomeRecentRow*>();
    ASSERT_EQ(rows.size(), qsizetype(hostile::fileNames().size()));
    QStringList names;
    for (WelcomeRecentRow* row : rows) {
        names << QString::fromStdString(row->row().name.text());
        EXPECT_EQ(row->accessibleName(), names.back());
        EXPECT_FALSE(row->toolTip().contains(QLatin1Char('\n'))) << row->toolTip().toStdString();
        EXPECT_FALSE(row->toolTip().contains(QChar(0x202E))) << row->toolTip().toStdString();
        EXPECT_FALSE(row->toolTip().contains(QChar(0x07))) << row->toolTip().toStdString();
    }
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    QDir().mkpath(QStringLiteral(RIGMERE_UI_SHOTS));
    welcome->grab().toImage().save(QStringLiteral(RIGMERE_UI_SHOTS "/welcome-hostile-names.png"));

    rows.front()->click();
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(controller->documentWindows().size(), 1u) << "the row opens the file as it is named on disk";
}

// A file whose name is not UTF-8, once opened, is listed with the others: a
// U+FFFD for the byte, and the row opens the file under its own name.
TEST_F(WelcomeWindowTest, AFileNamedInBytesThatAreNotUtf8IsListed) {
    auto& shell = make();
    const std::string odd = openedAndClosedUnderANameNotUtf8(shell);

    QPointer<WelcomeWindow> welcome(new WelcomeWindow(shell, std::nullopt));
    welcome->show();
    const auto rows = welcome->findChildren<WelcomeRecentRow*>();
    ASSERT_EQ(rows.size(), 1) << "the file is not listed";
    EXPECT_EQ(rows[0]->row().name, "festival \uFFFDstage.xml");
    EXPECT_EQ(rows[0]->row().path, odd);
    rows[0]->click();
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(shell.documentWindows().size(), 1u) << "the row opens the file";
    welcome->close();
}

// A failure line naming a file of 2,000 characters, one unbroken word,
// breaks inside the name and stays inside the window's edge.
TEST_F(WelcomeWindowTest, ALongNameInTheFailureLineWrapsInsideTheWindow) {
    auto& shell = make();
    const std::string gone = "/nowhere/" + std::string(2000, 'n') + ".xml";
    QPointer<WelcomeWindow> welcome(new WelcomeWindow(shell, std::vector<std::string>{gone}));
    welcome->setAttribute(Qt::WA_DontShowOnScreen);
    welcome->show();
    QCoreApplication::processEvents();
    const auto rows = welcome->findChildren<WelcomeRecentRow*>();
    ASSERT_EQ(rows.size(), 1);
    rows[0]->click();
    ASSERT_TRUE(test::finishReads());
    WelcomeFailureList* line = welcome->failureList();
    ASSERT_TRUE(line->isVisible());
    welcome->layout()->activate();
    EXPECT_LE(line->geometry().right(), welcome->width());
    const auto painted = test::paintedTexts(*line);
    ASSERT_GE(painted.size(), 2u) << "the line does not wrap";
    for (const test::PaintedText& piece : painted)
        EXPECT_LE(piece.box.right(), line->width() + 1) << "runs past the edge: " << piece.text.left(20).toStdString();
    test::grabIn(*welcome, QStringLiteral("welcome-long-failure"), false);
    welcome->close();
}

TEST_F(WelcomeWindowTest, DropsOpenLocalFilesAndListTheRefusedOnes) {
    QPointer<WelcomeWindow> welcome = showWelcome();
    const std::string refused = scratch("notes.txt", "not a console log\n");
    EXPECT_TRUE(drop(welcome->dropZone(), {QUrl(QStringLiteral("https://example.com/show.xml")),
                                           QUrl::fromLocalFile(QString::fromStdString(refused))}));
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(welcome && welcome->isVisible());
    EXPECT_EQ(message(welcome), QStringLiteral("notes.txt: This is not a DiGiCo console log: each line of one begins "
                                               "with a date, a time and the engine's running count."));
    EXPECT_TRUE(controller->documentWindows().empty());

    // Only a web link: nothing opens, the message clears, the drop counts.
    EXPECT_TRUE(drop(welcome->dropZone(), {QUrl(QStringLiteral("https://example.com/show.xml"))}));
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(welcome && welcome->isVisible());
    EXPECT_EQ(message(welcome), QString());

    // A readable file opens and, once the controller reports it, the window goes.
    drop(welcome->dropZone(), {QUrl::fromLocalFile(QString::fromStdString(example("festival-stage.xml")))});
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(controller->documentWindows().size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !welcome || !welcome->isVisible(); }, 10000));
}

// What a drop hands on is read away from the window and opens then; the
// welcome window goes only once the drop has returned, since a drop from
// another program is still in the platform's hands until then (a real one
// runs in the smoke suite).
TEST_F(WelcomeWindowTest, ADroppedFolderOpensAndTheWindowGoesAfterTheDrop) {
    const QUrl folder = QUrl::fromLocalFile(QString::fromStdString(example("riverside-switches")));
    const QUrl file = QUrl::fromLocalFile(QString::fromStdString(example("festival-stage.xml")));
    const struct {
        const char* what;
        QList<QUrl> urls;
        size_t documents;
    } cases[] = {
        {"a folder alone", {folder}, 0},
        {"a folder, then a file", {folder, file}, 1},
        {"a file, then a folder", {file, folder}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<WelcomeWindow> welcome = showWelcome();
        ASSERT_TRUE(drop(welcome->dropZone(), c.urls));
        EXPECT_TRUE(welcome && welcome->isVisible()) << "closed inside its own drop";
        ASSERT_TRUE(test::finishReads());
        EXPECT_EQ(controller->folderWindows().size(), 1u);
        EXPECT_EQ(controller->documentWindows().size(), c.documents);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !welcome || !welcome->isVisible(); }, 10000));
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WelcomeWindowTest, OpensAtItsContentSizeInTheMiddleOfTheScreen) {
    QPointer<WelcomeWindow> welcome = showWelcome();
    ASSERT_NE(welcome->menuBar(), nullptr);
    EXPECT_EQ(welcome->size(), WelcomeWindow::contentSize + QSize(0, welcome->menuBar()->height()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Within the frame the platform adds around it.
    EXPECT_LE((welcome->frameGeometry().center() - screen.center()).manhattanLength(), 8);
}

TEST_F(WelcomeWindowTest, ClosesItselfWhenADocumentIsAlreadyOpen) {
    auto& shell = make();
    shell.openDocument(example("Log.txt"));
    ASSERT_TRUE(test::finishReads());
    QElapsedTimer sinceShown;
    sinceShown.start();
    shell.showWelcome();
    QPointer<WelcomeWindow> welcome(shell.welcomeWindow());
    ASSERT_TRUE(welcome && welcome->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !welcome || !welcome->isVisible(); }, 10000));
    // Timed from before the window was shown, so a busy machine can only make
    // the wait look longer; Qt's coarse timers may fire up to 5% early.
    EXPECT_GE(sinceShown.elapsed(), 475) << "not before half a second";
}

TEST_F(WelcomeWindowTest, GivenRecentsStayAndARowOpensItsFile) {
    auto& shell = make();
    const std::vector<std::string> given = {example("tour-show.ses"), "/nowhere/gone.xml"};
    QPointer<WelcomeWindow> welcome(new WelcomeWindow(shell, given));
    welcome->show();
    const auto rows = welcome->findChildren<WelcomeRecentRow*>();
    ASSERT_EQ(rows.size(), 2) << "listed as given, untested";
    rows[1]->click();
    ASSERT_TRUE(test::finishReads());
    EXPECT_TRUE(message(welcome).startsWith(QStringLiteral("gone.xml: ")));
    // A row that opens its file: the window goes, with nothing to tell.
    rows[0]->click();
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(shell.documentWindows().size(), 1u);
    EXPECT_TRUE(fakePanels.alerts.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !welcome || !welcome->isVisible(); }, 10000));
}

// Tab reaches each recent row: the row shows a frame in the focus tone, and
// Return, Enter on the keypad or Space opens it as a click does.
TEST_F(WelcomeWindowTest, AFocusedRowShowsItAndOpensFromTheKeyboard) {
    auto& shell = make();
    const std::vector<std::string> given = {"/nowhere/gone.xml", "/nowhere/lost.xml"};
    WelcomeWindow welcome(shell, given);
    welcome.show();
    QApplication::setActiveWindow(&welcome);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&welcome));
    const auto rows = welcome.findChildren<WelcomeRecentRow*>();
    ASSERT_EQ(rows.size(), 2);

    rows[0]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(rows[0]->hasFocus());
    const QImage focused = test::grabIn(*rows[0], QStringLiteral("welcome-row-focused"), false);
    const QImage plain = rows[1]->grab().toImage();
    const QColor mark = Tone::selection();
    for (const QPoint& edge : {QPoint(focused.width() / 2, 1), QPoint(1, focused.height() / 2)}) {
        const QPoint at(int(edge.x() * focused.devicePixelRatio()), int(edge.y() * focused.devicePixelRatio()));
        EXPECT_TRUE(test::near(focused.pixelColor(at), mark)) << at.x() << "," << at.y();
        EXPECT_FALSE(test::near(plain.pixelColor(at), mark)) << "an unfocused row has no frame";
    }

    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        rows[1]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rows[1], key, modifiers);
        ASSERT_TRUE(test::finishReads());
        EXPECT_TRUE(message(&welcome).startsWith(QStringLiteral("lost.xml: "))) << message(&welcome).toStdString();
        rows[0]->click();  // another line, so the next key is seen to write its own
        ASSERT_TRUE(test::finishReads());
        EXPECT_TRUE(message(&welcome).startsWith(QStringLiteral("gone.xml: ")));
    }
    // Return with a modifier is not an opening.
    rows[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rows[1], Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(test::finishReads());
    EXPECT_TRUE(message(&welcome).startsWith(QStringLiteral("gone.xml: ")));
}

TEST_F(WelcomeWindowTest, OpenFolderButtonOpensTheFolderWindowAndDismisses) {
    QPointer<WelcomeWindow> welcome = showWelcome();
    folderReplies = {std::nullopt, QString::fromStdString(example("riverside-switches"))};
    welcome->dropZone()->openFolderButton()->click();
    ASSERT_TRUE(test::finishReads());
    EXPECT_TRUE(controller->folderWindows().empty());
    ASSERT_TRUE(welcome && welcome->isVisible()) << "a cancel changes nothing";
    welcome->dropZone()->openFolderButton()->click();
    // The folder is read away from the window, which stays until the
    // folder's window shows, and then goes once the event loop has it back.
    EXPECT_TRUE(welcome && welcome->isVisible());
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(controller->folderWindows().size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !welcome || !welcome->isVisible(); }, 10000));
}

TEST(WelcomeDropZone, TakesLocalFilesOnly) {
    const QStringList paths = WelcomeDropZone::localPaths({QUrl(QStringLiteral("https://example.com/a.xml")),
                                                           QUrl::fromLocalFile(QStringLiteral("/shows/a.xml")),
                                                           QUrl(QStringLiteral("smb://server/share/b.xml")),
                                                           QUrl::fromLocalFile(QStringLiteral("/shows/rig"))});
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/shows/a.xml"), QStringLiteral("/shows/rig")}));
}

// However many files of a drop fail, the window keeps its size and every
// part of it whole: the drop zone's table of kinds, the failures (each read
// in full in their list, which scrolls past a bound) and the six recent
// rows, which scroll below them. In both appearances.
TEST_F(WelcomeWindowTest, EveryFailureIsReadAndNothingBesideThemIsSqueezed) {
    auto& shell = make();
    std::vector<std::string> given;
    for (const char* name : {"festival-stage.xml", "Log.txt", "tour-show.ses", "riverside-arena-techsupport.zip",
                             "riverside-arena-events.csv", "engine-a_20240315_091500.ddr"})
        given.push_back(example(name));
    for (const int count : {1, 12, 13, 40})
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::to_string(count) + (dark ? " failures, dark" : " failures, light"));
            Appearance::setDark(dark);
            // A name that wraps its line, then short ones.
            std::vector<std::string> paths;
            std::vector<QString> names;
            for (int i = 1; i <= count; ++i) {
                const std::string name = i == 1 ? std::string("a file whose name is long enough to wrap its line onto a "
                                                              "second line of the list, and then some more.xml")
                                                 : "gone-" + std::to_string(i) + ".xml";
                paths.push_back("/nowhere/" + name);
                names.push_back(QString::fromStdString(name));
            }
            QPointer<WelcomeWindow> welcome(new WelcomeWindow(shell, given));
            welcome->setAttribute(Qt::WA_DontShowOnScreen);
            welcome->show();
            QCoreApplication::processEvents();
            welcome->open(paths);
            ASSERT_TRUE(test::finishReads());
            ASSERT_TRUE(welcome && welcome->isVisible());
            EXPECT_EQ(welcome->size(), WelcomeWindow::contentSize);
            EXPECT_TRUE(fakePanels.alerts.empty());

            // The scroll bars come and go as the event loop turns.
            QCoreApplication::processEvents();
            const shelltest::FailuresOnScreen seen = shelltest::failuresOnScreen(*welcome);
            for (const std::string& fault : seen.faults) ADD_FAILURE() << fault;
            std::optional<double> before;
            for (const QString& name : names) {
                // The long name may wrap: its start is what is looked for.
                const std::optional<double> top = seen.topOf(name.left(40));
                EXPECT_TRUE(top) << name.toStdString() << " is not read on screen";
                if (top && before) EXPECT_GT(*top, *before) << name.toStdString() << " out of its order";
                if (top) before = top;
            }
            WelcomeFailureList* list = welcome->failureList();
            EXPECT_LE(list->height(), WelcomeFailureList::mostHeight);
            // A short list takes only its items' height: no bar, nothing cut.
            if (count == 1) EXPECT_FALSE(list->verticalScrollBar()->isVisible());
            if (count >= 12) EXPECT_TRUE(list->verticalScrollBar()->isVisible());

            // The recent rows keep their height; their list scrolls to reach the last.
            const auto rows = welcome->findChildren<WelcomeRecentRow*>();
            ASSERT_EQ(rows.size(), 6) << "at most six are shown";
            for (WelcomeRecentRow* row : rows) EXPECT_GE(row->height(), row->sizeHint().height());
            auto* scroller = welcome->findChild<QScrollArea*>(QStringLiteral("recentScroller"));
            ASSERT_TRUE(scroller);
            EXPECT_GE(scroller->viewport()->height(), rows.front()->height()) << "no recent row shows whole";
            const QRect last(rows.back()->mapTo(scroller->widget(), QPoint()), rows.back()->size());
            EXPECT_LE(last.bottom(), scroller->viewport()->height() + scroller->verticalScrollBar()->maximum());
            test::grabIn(*welcome, QStringLiteral("welcome-failures-%1").arg(count), dark);
            welcome->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}
