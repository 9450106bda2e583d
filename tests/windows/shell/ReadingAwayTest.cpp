// A file is read away from the main thread: however long it takes, the
// windows stay live meanwhile, and a quit asked during the read ends the
// run at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "ShellTestSupport.h"
#include "windows/common/Quitting.h"

using namespace rigmere;
using namespace rigmere::shelltest;

namespace {

// The command line's dispatch, whose reads each wait at their start until
// the test lets them go (or a generous while has passed).
struct HeldReads {
    std::shared_ptr<std::atomic<int>> started = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);

    shell::Dispatch dispatch() const {
        shell::Dispatch held = CLI::windowDispatch();
        held.read = [read = held.read, started = started, released = released](
                        std::string_view data, const std::string& name, std::optional<Instant> modified) {
            ++*started;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!*released && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return read(data, name, modified);
        };
        return held;
    }
};

class ReadingAway : public ShellFixture {
protected:
    HeldReads reads;

    void TearDown() override {
        *reads.released = true;
        EXPECT_TRUE(test::finishReads());
        ShellFixture::TearDown();
    }

    shell::DocumentController& makeHeld() {
        controller = std::make_unique<shell::DocumentController>(reads.dispatch(), parts, *recents);
        return *controller;
    }
};

}  // namespace

TEST_F(ReadingAway, TheWindowsStayLiveWhileAFileIsRead) {
    auto& shell = makeHeld();
    shell.showWelcome();
    shell.openDocument(example("festival-stage.xml"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return *reads.started == 1; }, 20000));
    // The read holds; the loop goes on: a timer fires, a window answers.
    bool fired = false;
    QTimer::singleShot(10, qApp, [&] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, 20000));
    EXPECT_TRUE(shell.documentWindows().empty());
    EXPECT_EQ(ReadQueue::pending(), 1);

    // The same file asked for again while it is read is read once.
    shell.openDocument(example("festival-stage.xml"));
    *reads.released = true;
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(shell.documentWindows().size(), 1u);
    EXPECT_EQ(*reads.started, 1);
}

// Runs the application's event loop to its end: the quit does not wait
// for the read, which is still held when the run has ended.
TEST_F(ReadingAway, AQuitDuringAReadEndsTheRunAtOnce) {
    auto& shell = makeHeld();
    shell.openDocument(example("festival-stage.xml"));
    shell.openDocument(example("Log.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return *reads.started == 1; }, 20000));
    QTimer::singleShot(0, qApp, &Quitting::request);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(60000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(watchdog.isActive());
    EXPECT_EQ(ReadQueue::pending(), 2) << "the quit waited for a read";
    EXPECT_TRUE(shell.documentWindows().empty());
}
