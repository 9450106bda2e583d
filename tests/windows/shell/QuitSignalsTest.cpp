#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <csignal>
#include <unistd.h>

#include "HeldExport.h"
#include "ShellTestSupport.h"
#include "windows/common/ExportJob.h"
#include "windows/common/WindowKeys.h"
#include "windows/shell/QuitSignals.h"
#include "windows/shell/ShellParts.h"

using namespace rigmere;
using namespace rigmere::shelltest;

namespace {

class QuitSignalsTest : public ShellFixture {};

}  // namespace

// A logout, `kill` or Ctrl+C in the terminal while a report is made: the
// run ends as Quit ends it, every window closed and the export stopped
// before it wrote anything, and nothing said.
TEST_F(QuitSignalsTest, EachQuitSignalEndsTheRunAsQuitDoesLeavingNoExportBehind) {
    parts = shell::builtInParts(CLI::windowDispatch());
    make();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        controller->openDocument(example("festival-stage.xml"));
        ASSERT_EQ(controller->documentWindows().size(), 1u);
        QPointer<QWidget> window = controller->documentWindows().front();
        const QString out = dir.filePath(QStringLiteral("out-%1").arg(signal));
        QDir().mkpath(out);
        fakePanels.pathReplies.push_back(out + QStringLiteral("/report.pdf"));
        test::HeldExport held;
        held.start(controller->documentWindows().front()->page(), QStringLiteral("report.pdf"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.held() == 1; }, 20000));

        shell::QuitSignals quitSignals([] { WindowKeys::quit(); });
        QTimer::singleShot(0, qApp, [signal] { ::kill(::getpid(), signal); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, qApp, &QCoreApplication::quit);
        watchdog.start(60000);
        QApplication::exec();
        EXPECT_TRUE(watchdog.isActive()) << "the signal did not end the run";
        EXPECT_EQ(ExportJob::running(), 0) << "the run ended before the export stopped";
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_TRUE(window.isNull() || !window->isVisible()) << "a window stayed";
        EXPECT_TRUE(fakePanels.alerts.empty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
