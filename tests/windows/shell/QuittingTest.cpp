// A quit request is seen before what the event loop had queued ahead of it:
// the windows draw nothing more once it has come, so a quit while windows
// are still being made and drawn ends the run at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <csignal>

#include "windows/common/Quitting.h"
#include "windows/shell/QuitSignals.h"

using namespace rigmere;

namespace {

class CountedPaints : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

// Runs the application's event loop to its end. A paint is queued, then a
// SIGTERM comes (to this thread, so its handler has run when raise returns):
// however the loop orders the two, the signal is taken first and the paint
// is never drawn.
TEST(Quitting, AQuitIsSeenBeforeThePaintsQueuedAheadOfIt) {
    shell::QuitSignals quitSignals;
    CountedPaints window;
    window.resize(320, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.paints > 0; }, 20000));
    const int before = window.paints;

    QTimer::singleShot(0, &window, [&window] {
        window.update();
        std::raise(SIGTERM);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(60000);
    EXPECT_EQ(QApplication::exec(), 0) << "the signal did not end the run";
    EXPECT_EQ(window.paints, before) << "a paint queued ahead of the quit was drawn";
    EXPECT_FALSE(Quitting::begun()) << "the run is over, and with it the quit";
}
