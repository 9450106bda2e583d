#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTcpServer>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <unistd.h>

#include "HeldExport.h"
#include "ShellTestSupport.h"
#include "feedback/FeedbackSender.h"
#include "feedback/FeedbackStore.h"
#include "intercom/NotesStore.h"
#include "windows/common/WindowKeys.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/shell/Application.h"
#include "windows/shell/QuitSignals.h"
#include "windows/shell/ShellParts.h"

using namespace rigmere;
using namespace rigmere::shelltest;

namespace {

class QuitSignalsTest : public ShellFixture {
protected:
    // What a quit must keep, and where: one folder per way of quitting.
    struct Run {
        QString out;              // where the export was going
        std::string data;         // the notes' XDG_DATA_HOME
        std::string feedback;     // the feedback store
        QString recent;           // the recent documents' settings file
    };

    Run runFolder(const char* name) {
        const QString root = dir.filePath(QString::fromUtf8(name));
        Run run{root + QStringLiteral("/out"), (root + QStringLiteral("/data")).toStdString(),
                (root + QStringLiteral("/feedback")).toStdString(), root + QStringLiteral("/recent.ini")};
        QDir().mkpath(run.out);
        return run;
    }

    // In the child: the application busy as a user leaves it. An intercom
    // save whose notes were typed a moment ago (their save still due), a
    // report being made of a preset, and a feedback report on its way to a
    // service that never answers; then the quit comes (the Quit command, or
    // `signal`) and the run goes to its end, which ends the process. A step
    // that fails ends it with a code of its own.
    [[noreturn]] void quitWhileBusy(const Run& run, int signal) {
        recents = std::make_unique<shell::RecentDocumentsStore>(run.recent);
        parts = shell::builtInParts(CLI::windowDispatch());
        make();
        controller->openDocument(example("riverside-arena_2024-05-01_14-30.cca"));
        controller->openDocument(example("festival-stage.xml"));
        if (controller->documentWindows().size() != 2) ::_exit(10);
        shell::DocumentWindow* preset = nullptr;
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
        fakePanels.pathReplies.push_back(run.out + QStringLiteral("/report.pdf"));
        test::HeldExport held;
        held.start(preset->page(), QStringLiteral("report.pdf"));
        if (!QTest::qWaitFor([&] { return held.held() == 1; }, 20000)) ::_exit(13);

        QTcpServer silent;
        if (!silent.listen(QHostAddress::LocalHost)) ::_exit(14);
        const FeedbackStore store(run.feedback);
        store.saveReporter({"ann@example.org", "Ann", "token"});
        FeedbackReport report;
        report.app = "rigmere";
        report.type = "bug";
        report.title = "Sent as the user quit";
        const KelvaneFeedback::Config config("rigmere", "Rigmere",
                                             QUrl(QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort())));
        FeedbackSender(config, store).send(report, std::nullopt, std::nullopt, [](const FeedbackSender::Outcome&) {});
        if (FeedbackSender::sendsUnderWay() != 1) ::_exit(15);

        shell::QuitSignals quitSignals([] { WindowKeys::quit(); });
        if (signal != 0) {
            QTimer::singleShot(0, qApp, [signal] { ::kill(::getpid(), signal); });
        } else {
            QTimer::singleShot(0, qApp, [this, preset] {
                controller->perform(preset, preset->page(), {shell::MenuCommand::quit, 0});
            });
        }
        shell::runToTheEnd(parts.finishFeedback);
    }
};

}  // namespace

// Quitting while the application is busy, by the Quit command (Ctrl+Q) or
// as a logout, `kill` or Ctrl+C in the terminal do (SIGTERM, SIGHUP,
// SIGINT): the process ends with status 0 without closing the windows one
// by one, having stopped the export before it wrote anything, written the
// notes whose save was still due, kept the documents opened in the recent
// list and queued the feedback report on its way, whole. Each run goes in
// a child process, which the quit ends.
TEST_F(QuitSignalsTest, QuittingEndsTheProcessKeepingWhatMustBeKeptAndLeavingNoExportBehind) {
    // The child goes on from here, with the fixture as it stands.
    GTEST_FLAG_SET(death_test_style, "fast");
    const struct {
        const char* what;
        int signal;
    } ways[] = {{"quit-command", 0}, {"sigterm", SIGTERM}, {"sigint", SIGINT}, {"sighup", SIGHUP}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        const Run run = runFolder(way.what);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(run.data));
        EXPECT_EXIT(quitWhileBusy(run, way.signal), testing::ExitedWithCode(0), "");

        EXPECT_EQ(QDir(run.out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList())
            << "a part of the export was left";
        std::vector<std::filesystem::path> notesFiles;
        std::error_code absent;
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
        EXPECT_EQ(feedback.load(queued.front())->queued.report.title, "Sent as the user quit");
    }
}
