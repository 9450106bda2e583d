// How soon a file asked for shows in its window, by the routes a user has,
// and whether a window costs the same however many are open.
//
// 1. From the request to the window, for one large file, asked for by a
//    drop on the welcome window and by Open… (the panel answered at once):
//    a 1,000-device Dante preset and a console log of 3 million lines. The
//    drop is read once, as Open… reads it: its figure should be within 10 %
//    of Open…'s.
// 2. A drop of 300 files of five kinds on the welcome window: the seconds
//    the first 50 windows took to come, and the last 50; the last should
//    cost no more than 1.3 times the first. With the memory the process
//    grew by, per window.
//   ui_open_bench [--smoke]
// --smoke: once, a small preset and log, and a drop of 10 files. On the
// offscreen platform unless QT_QPA_PLATFORM says otherwise (run it under
// `xvfb-run -a` with QT_QPA_PLATFORM=xcb for real windows).
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/WindowDispatch.h"
#include "console/ConsoleExamples.h"
#include "intercom/ArcadiaGenerator.h"
#include "preset/PresetGenerator.h"
#include "windows/common/Appearance.h"
#include "windows/common/KitStyle.h"
#include "windows/common/Panels.h"
#include "windows/common/ReadQueue.h"
#include "windows/shell/DocumentController.h"
#include "windows/shell/DocumentWindow.h"
#include "windows/shell/RecentDocumentsStore.h"
#include "windows/shell/ShellParts.h"
#include "windows/shell/WelcomeDropZone.h"
#include "windows/shell/WelcomeWindow.h"

#include "AnsweringPanels.h"
#include "EngineLogText.h"
#include "GeneratedSwitch.h"
#include "Smoke.h"

using namespace rigmere;

namespace {

std::string write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Runs the event loop until `done`, at most a generous while, waking at
// least every few milliseconds to look.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (timer.elapsed() > 20 * 60 * 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Seconds of processor time the calling thread has used.
double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void dropOn(shell::WelcomeWindow& welcome, const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(welcome.dropZone(), &enter);
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(welcome.dropZone(), &event);
}

// The process's resident memory now, in bytes.
long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

struct Shell {
    shell::RecentDocumentsStore recents;
    shell::DocumentController controller;
    explicit Shell(const QString& settings)
        : recents(settings), controller(CLI::windowDispatch(), shell::builtInParts(CLI::windowDispatch()), recents) {}
    ~Shell() {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Milliseconds from the request to the file's window, by a drop on the
// welcome window or by its Open… button.
double msToWindow(const std::string& path, bool byDrop, bench::OpenAnswering& panels, const QString& settings) {
    Shell shell(settings);
    shell.controller.showWelcome();
    shell::WelcomeWindow* welcome = shell.controller.welcomeWindow();
    runUntil([&] { return welcome->isVisible(); });
    QElapsedTimer timer;
    timer.start();
    if (byDrop) {
        dropOn(*welcome, {path});
    } else {
        panels.path = path;
        welcome->dropZone()->openButton()->click();
    }
    if (!runUntil([&] { return !shell.controller.documentWindows().empty(); })) return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    runUntil([] { return ReadQueue::pending() == 0; });
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::smokeRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // No stored network system is looked for, no recent list of the user's is touched.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's look, which every window is made and painted in.
    Appearance::guessFromPalette();
    installKitLook();
    bench::OpenAnswering panels;
    setPanels(&panels);
    const std::string folder = home.path().toStdString();
    int failures = 0;

    // 1. One large file, by a drop and by Open….
    presetfixture::RigOptions rig;
    rig.devices = smoke ? 20 : 1000;
    rig.hears = 4;
    const int lines = smoke ? 2000 : 3000000;
    const struct {
        std::string what;
        std::string path;
    } large[] = {
        {std::to_string(rig.devices) + "-device Dante preset", write(folder + "/big-rig.xml", presetfixture::makePreset(rig))},
        {std::to_string(lines) + "-line console log", write(folder + "/Log.txt", bench::engineLogText(lines))},
    };
    std::printf("%-32s %12s %12s %8s\n", "file", "Open… ms", "drop ms", "drop/Open…");
    const int runs = bench::runs(3);
    for (const auto& file : large) {
        std::vector<double> open, drop;
        for (int run = 0; run < runs; ++run) {
            const QString settings = home.filePath(QStringLiteral("settings-%1.ini").arg(run));
            open.push_back(msToWindow(file.path, false, panels, settings));
            drop.push_back(msToWindow(file.path, true, panels, settings));
        }
        const double bestOpen = *std::min_element(open.begin(), open.end());
        const double bestDrop = *std::min_element(drop.begin(), drop.end());
        if (bestOpen < 0 || bestDrop < 0) ++failures;
        std::printf("%-32s %12.0f %12.0f %8.2f\n", file.what.c_str(), bestOpen, bestDrop, bestDrop / bestOpen);
        std::fflush(stdout);
    }

    // 2. A drop of many files: does the last window cost what the first did?
    const int count = smoke ? 10 : 300;
    const int band = smoke ? 2 : 50;
    std::vector<std::string> paths;
    const std::string preset = presetfixture::makePreset({});
    const std::string save = intercomtest::showSave({.roles = 120, .channels = 16, .keysPerRole = 8});
    const std::vector<uint8_t> session = fixtures::exampleSession();
    const std::string log = bench::engineLogText(20000);
    for (int i = 0; i < count; ++i) {
        const std::string n = folder + "/many-" + std::to_string(i);
        switch (i % 5) {
            case 0: paths.push_back(write(n + ".xml", preset)); break;
            case 1: paths.push_back(write(n + ".cca", save)); break;
            case 2: paths.push_back(write(n + ".ses", std::string(session.begin(), session.end()))); break;
            case 3: paths.push_back(write(n + "-Log.txt", log)); break;
            case 4: paths.push_back(write(n + ".cfg", bench::generatedSwitch(i, count))); break;
        }
    }
    {
        Shell shell(home.filePath(QStringLiteral("settings-many.ini")));
        shell.controller.showWelcome();
        shell::WelcomeWindow* welcome = shell.controller.welcomeWindow();
        runUntil([&] { return welcome->isVisible(); });
        const long long before = residentBytes();
        QElapsedTimer timer;
        timer.start();
        dropOn(*welcome, paths);
        // Seconds from the drop to each window, and of the main thread's
        // processor time (the windows are made there: on a busy machine its
        // time says more than the clock's).
        std::vector<double> cameAt, busyAt;
        const double busyBefore = threadSeconds();
        const bool all = runUntil([&] {
            const size_t shown = shell.controller.documentWindows().size();
            while (cameAt.size() < shown) {
                cameAt.push_back(timer.nsecsElapsed() / 1e9);
                busyAt.push_back(threadSeconds() - busyBefore);
            }
            return shown >= size_t(count);
        });
        if (!all) ++failures;
        const long long grown = residentBytes() - before;
        if (cameAt.size() >= size_t(count)) {
            const double first = cameAt[band - 1];
            const double last = cameAt[count - 1] - cameAt[count - band - 1];
            const double firstBusy = busyAt[band - 1];
            const double lastBusy = busyAt[count - 1] - busyAt[count - band - 1];
            std::printf("\n%d windows by one drop: windows 1-%d in %.2f s, %d-%d in %.2f s (%.2fx); "
                        "main thread %.2f s and %.2f s (%.2fx); %.1f MB a window\n",
                        count, band, first, count - band + 1, count, last, last / first, firstBusy, lastBusy,
                        lastBusy / firstBusy, double(grown) / count / (1024.0 * 1024.0));
        }
    }
    setPanels(nullptr);
    return failures == 0 ? 0 : 1;
}
