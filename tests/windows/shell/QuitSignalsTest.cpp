#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <unistd.h>

#include "HeldExport.h"
#include "ShellTestSupport.h"
#include "TestHttpsServer.h"
#include "WindowWaits.h"
#include "feedback/FeedbackSender.h"
#include "feedback/FeedbackSession.h"
#include "feedback/FeedbackStore.h"
#include "intercom/NotesStore.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/shell/Application.h"
#include "windows/shell/QuitSignals.h"
#include "windows/shell/ShellParts.h"
#include "windows/shell/WelcomeWindow.h"

using namespace rigmere;
using namespace rigmere::shelltest;

namespace {

// The ways a user, a desktop or a terminal asks the program to quit.
enum class Ask { quitItem, controlQ, sigterm, sigint, sighup, menuQuitAsAReadEnds };

const char* named(Ask ask) {
    switch (ask) {
        case Ask::quitItem: return "the Quit item";
        case Ask::controlQ: return "Ctrl+Q";
        case Ask::sigterm: return "SIGTERM";
        case Ask::sigint: return "SIGINT";
        case Ask::sighup: return "SIGHUP";
        case Ask::menuQuitAsAReadEnds: return "Quit clicked in the welcome window's File menu as a read ends";
    }
    return "?";
}

// Where a second request comes while the first one's quit goes on.
enum class During {
    nothing,       // no second request
    exportStops,   // the export under way sees its cancel
    notesWritten,  // the notes due are written as the loop ends
    submitGrace,   // the feedback report's submit is given its grace
};

constexpr const char* testFolderVariable = "RIGMERE_TEST_QUIT_FOLDER";

class QuitSignalsTest : public ShellFixture {
protected:
    // What a quit must keep, and where: one folder per run.
    struct Run {
        QString root;
        QString out;            // where the export was going
        std::string data;       // the notes' XDG_DATA_HOME
        std::string feedback;   // the feedback store
        QString recent;         // the recent documents' settings file
        QString outcome;        // what the feedback send told the form
    };

    QByteArray dataHome = qgetenv("XDG_DATA_HOME");

    void TearDown() override {
        qunsetenv(testFolderVariable);
        qputenv("XDG_DATA_HOME", dataHome);
        ShellFixture::TearDown();
    }

    // The run's folder in this test's folder: the parent's, which the child
    // finds in the environment (a death test starts this program anew, with
    // a fixture of its own, and the child must write where the parent
    // looks).
    Run runFolder(const std::string& name) {
        QByteArray folder = qgetenv(testFolderVariable);
        if (folder.isEmpty()) {
            folder = dir.path().toUtf8();
            qputenv(testFolderVariable, folder);
        }
        const QString root = QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromStdString(name);
        QDir().mkpath(root + QStringLiteral("/out"));
        return {root,
                root + QStringLiteral("/out"),
                (root + QStringLiteral("/data")).toStdString(),
                (root + QStringLiteral("/feedback")).toStdString(),
                root + QStringLiteral("/recent.ini"),
                root + QStringLiteral("/outcome.txt")};
    }

    // Asked through from turns of the event loop while the quit goes on, so
    // held through a guard.
    QPointer<shell::DocumentWindow> preset;

    // Asks to quit as `ask` does, from the main thread.
    void ask(Ask way) {
        if ((way == Ask::quitItem || way == Ask::controlQ) && !preset) ::_exit(19);
        switch (way) {
            case Ask::quitItem: controller->perform(preset, preset->page(), {shell::MenuCommand::quit, 0}); return;
            case Ask::controlQ: QTest::keyClick(preset, Qt::Key_Q, Qt::ControlModifier); return;
            case Ask::sigterm: ::kill(::getpid(), SIGTERM); return;
            case Ask::sigint: ::kill(::getpid(), SIGINT); return;
            case Ask::sighup: ::kill(::getpid(), SIGHUP); return;
            case Ask::menuQuitAsAReadEnds: quitFromMenuAsAReadEnds(); return;
        }
    }

    // The user opens the welcome window's File menu with the mouse, drops a
    // folder on the window and clicks Quit just as the folder's read ends:
    // the click comes after the read's result (as a click made while the
    // main thread builds the folder's window waits behind it). A second
    // folder, asked next, is read once the first one's result is on its way
    // to the main thread; its read posts the click, which therefore comes
    // after that result. The menu must still be there to take it.
    QPointer<QMenu> fileMenu;
    std::atomic<int> foldersRead{0};

    void quitFromMenuAsAReadEnds() {
        controller->showWelcome();
        QPointer<shell::WelcomeWindow> welcome = controller->welcomeWindow();
        if (!test::waitExposed(welcome)) ::_exit(15);
        QMenuBar* bar = welcome->menuBar();
        QAction* file = bar->actions().front();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        fileMenu = file->menu();
        if (!fileMenu || !fileMenu->isVisible()) ::_exit(16);
        welcome->open({example("riverside-switches")});
        controller->openFolder(example("riverside-switches-before"));
    }

    void clickQuit() {
        // What the click meets where Quit was: nothing of the menu.
        if (!fileMenu || !fileMenu->isVisible()) ::_exit(17);
        for (QAction* item : fileMenu->actions())
            if (item->text().remove(QLatin1Char('&')) == QStringLiteral("Quit"))
                return QTest::mouseClick(fileMenu, Qt::LeftButton, {}, fileMenu->actionGeometry(item).center());
        ::_exit(18);
    }

    // The same from any thread: a signal goes at once, a key or menu item
    // waits for the main thread to take it.
    void askFromAnyThread(Ask way) {
        if (way == Ask::quitItem || way == Ask::controlQ)
            QMetaObject::invokeMethod(qApp, [this, way] { ask(way); }, Qt::QueuedConnection);
        else
            ask(way);
    }

    // In the child: the application busy as a user leaves it. An intercom
    // save whose notes were typed a moment ago (their save still due), a
    // report being made of a preset, and a feedback report on its way to a
    // service that has its screenshot and log and is slow to answer its
    // submit; then the quit comes as `first` asks, and when `second` is set
    // another request comes `during` that quit. The run goes to its end,
    // which ends the process. A step that fails ends it with a code of its
    // own.
    [[noreturn]] void quitWhileBusy(const Run& run, Ask first, During during = During::nothing,
                                    Ask second = Ask::quitItem) {
        // A quit that never comes ends the child all the same.
        QTimer::singleShot(60000, qApp, [] { ::_exit(9); });
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(run.data));
        recents = std::make_unique<shell::RecentDocumentsStore>(run.recent);
        parts = shell::builtInParts(CLI::windowDispatch());
        if (first == Ask::menuQuitAsAReadEnds)
            parts.switchFolder = [this, read = parts.switchFolder](const std::string& folder) {
                if (++foldersRead == 2)
                    QMetaObject::invokeMethod(qApp, [this] { clickQuit(); }, Qt::QueuedConnection);
                return read(folder);
            };
        // Right after the notes are written, as the loop ends.
        if (during == During::notesWritten)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this, second] { ask(second); });
        make();
        controller->openDocument(example("riverside-arena_2024-05-01_14-30.cca"));
        controller->openDocument(example("festival-stage.xml"));
        if (!test::finishReads() || controller->documentWindows().size() != 2) ::_exit(10);
        for (shell::DocumentWindow* window : controller->documentWindows()) {
            if (auto* intercom = dynamic_cast<IntercomWindow*>(window->page())) {
                FileNotes notes = intercom->notes()->notes();
                notes.showName = "Typed just before quitting";
                intercom->notes()->setNotes(notes);
                if (!intercom->notes()->savePending()) ::_exit(11);
            } else {
                preset = window;
            }
        }
        if (!preset) ::_exit(12);
        QApplication::setActiveWindow(preset);
        fakePanels.pathReplies.push_back(run.out + QStringLiteral("/report.pdf"));
        test::HeldExport held;
        if (during == During::exportStops) held.whenCancelled([this, second] { askFromAnyThread(second); });
        held.start(preset->page(), QStringLiteral("report.pdf"));
        if (!QTest::qWaitFor([&] { return held.held() == 1; }, 20000)) ::_exit(13);

        // Attachments are taken at once; the submit is answered only after
        // six seconds, well past its grace.
        test::TestHttpsServer service;
        service.setHandler([](const test::HttpRequest& request) {
            if (request.path.endsWith("/native/attachment"))
                return test::HttpResponse::json(201, "{\"url\":\"https://files.example/1\"}");
            return test::HttpResponse::later(201, "{\"id\":41}", 6000);
        });
        FeedbackSession session;
        session.network = new QNetworkAccessManager(qApp);
        session.tls = test::TestHttpsServer::trustingClientTls();
        FeedbackSession::setShared(session);
        const FeedbackStore store(run.feedback);
        store.saveReporter({"ann@example.org", "Ann", "token"});
        FeedbackReport report;
        report.app = "rigmere";
        report.type = "bug";
        report.title = "Sent as the user quit";
        const KelvaneFeedback::Config config("rigmere", "Rigmere", service.url());
        FeedbackSender(config, store).send(report, QByteArray("PNG of the window"), std::string("the log"),
                                           [outcome = run.outcome](const FeedbackSender::Outcome& answered) {
                                               QFile file(outcome);
                                               if (file.open(QIODevice::WriteOnly))
                                                   file.write(answered == FeedbackSender::Outcome::queued()
                                                                  ? "queued"
                                                                  : "something else");
                                           });
        const auto submitted = [&] {
            for (const test::HttpRequest& request : service.requests())
                if (request.path.endsWith("/native")) return true;
            return false;
        };
        if (!QTest::qWaitFor(submitted, 20000) || FeedbackSender::sendsUnderWay() != 1) ::_exit(14);

        // In the first turn of the loop that waits for the submit's answer.
        if (during == During::submitGrace)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                             [this, second] { QTimer::singleShot(0, qApp, [this, second] { ask(second); }); });
        shell::QuitSignals quitSignals;
        QTimer::singleShot(0, qApp, [this, first] { ask(first); });
        shell::runToTheEnd(parts.finishFeedback);
    }

    // What every quit must have kept in `run`, and left behind of nothing.
    void expectKept(const Run& run) {
        EXPECT_EQ(QDir(run.out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList())
            << "a part of the export was left";
        std::vector<std::filesystem::path> notesFiles;
        std::error_code absent;
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(run.data));
        for (const auto& entry : std::filesystem::directory_iterator(NotesStore::folder(), absent))
            notesFiles.push_back(entry.path());
        ASSERT_EQ(notesFiles.size(), 1u) << "the notes due were not written";
        EXPECT_EQ(NotesStore::read(notesFiles.front().string()).showName, "Typed just before quitting");
        EXPECT_EQ(shell::RecentDocumentsStore(run.recent).list(),
                  (std::vector<std::string>{std::filesystem::canonical(example("festival-stage.xml")).string(),
                                            std::filesystem::canonical(
                                                example("riverside-arena_2024-05-01_14-30.cca"))
                                                .string()}));
        const FeedbackStore feedback(run.feedback);
        const std::vector<std::string> queued = feedback.queued("rigmere");
        ASSERT_EQ(queued.size(), 1u) << "the feedback report on its way was lost";
        const std::optional<FeedbackStore::Loaded> loaded = feedback.load(queued.front());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->queued.report.title, "Sent as the user quit");
        EXPECT_EQ(loaded->screenshot, QByteArray("PNG of the window"));
        EXPECT_EQ(loaded->log, "the log");
        QFile outcome(run.outcome);
        ASSERT_TRUE(outcome.open(QIODevice::ReadOnly)) << "the form never heard how its report went";
        EXPECT_EQ(outcome.readAll(), QByteArray("queued")) << "the form would keep its draft and send it again";
    }
};

}  // namespace

// Quitting while the application is busy, by the Quit command (Ctrl+Q, a
// menu's Quit clicked as a read ends) or as a logout, `kill` or Ctrl+C in
// the terminal do (SIGTERM, SIGHUP, SIGINT): the process ends with status 0
// without closing the windows one by one, having stopped the export before
// it wrote anything, written the notes whose save was still due, kept the
// documents opened in the recent list and queued the feedback report on its
// way whole, once its submit had its grace. Each run goes in a child
// process, which the quit ends.
TEST_F(QuitSignalsTest, QuittingEndsTheProcessKeepingWhatMustBeKeptAndLeavingNoExportBehind) {
    // The child is this program started anew (other tests may have left
    // threads running, which a fork would copy in whatever state they are).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Ask ways[] = {Ask::quitItem, Ask::controlQ, Ask::sigterm, Ask::sigint, Ask::sighup,
                        Ask::menuQuitAsAReadEnds};
    // Every child first, then the checks: a child runs this test from its
    // start and leaves at its own quit.
    for (const Ask way : ways) {
        const Run run = runFolder(named(way));
        EXPECT_EXIT(quitWhileBusy(run, way), testing::ExitedWithCode(0), "") << named(way);
    }
    for (const Ask way : ways) {
        SCOPED_TRACE(named(way));
        expectKept(runFolder(named(way)));
    }
}

// Once a quit has begun, another request changes nothing, wherever it
// comes: while the export stops, as the notes are written, in the grace a
// feedback report's submit is given. Every wait ends as with one request,
// and everything is kept as above.
TEST_F(QuitSignalsTest, ASecondRequestChangesNothingOfTheQuitUnderWay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        Ask first;
        During during;
        Ask second;
    } cases[] = {
        {"two Ctrl+Q, the second in the submit's grace", Ask::controlQ, During::submitGrace, Ask::controlQ},
        {"two SIGTERM, the second in the submit's grace", Ask::sigterm, During::submitGrace, Ask::sigterm},
        {"SIGTERM, then SIGHUP as the notes are written", Ask::sigterm, During::notesWritten, Ask::sighup},
        {"the Quit item twice, the second as the notes are written", Ask::quitItem, During::notesWritten,
         Ask::quitItem},
        {"Ctrl+Q, then SIGTERM while the export stops", Ask::controlQ, During::exportStops, Ask::sigterm},
        {"SIGINT, then the Quit item while the export stops", Ask::sigint, During::exportStops, Ask::quitItem},
    };
    const auto folder = [](size_t i) { return "case-" + std::to_string(i); };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Run run = runFolder(folder(i));
        EXPECT_EXIT(quitWhileBusy(run, cases[i].first, cases[i].during, cases[i].second), testing::ExitedWithCode(0),
                    "")
            << cases[i].what;
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        expectKept(runFolder(folder(i)));
    }
}
