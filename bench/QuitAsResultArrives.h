// ui_side_reads_bench's quit as a switch comparison's result arrives: the
// benchmark starts itself again as the program would run (its window, the
// quit signals, the run to its end), has it compare a folder with another,
// and at the moment the comparison's result is handed to the window (the
// first one, or the one made the other way) the child sends itself SIGTERM,
// which quits as Ctrl+Q does, and notes when. The parent takes the time from
// then to the end of the child process. Goal: about 0.3 s.
// Included by ui_side_reads_bench.cpp after its helpers.
#pragma once
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/WindowDispatch.h"
#include "switches/SwitchFile.h"
#include "windows/common/Appearance.h"
#include "windows/common/KitStyle.h"
#include "windows/common/ReadQueue.h"
#include "windows/shell/Application.h"
#include "windows/shell/QuitSignals.h"
#include "windows/switches/SwitchCompareView.h"
#include "windows/switches/SwitchWindow.h"

#include "AnsweringPanels.h"

extern char** environ;

namespace {

constexpr char quitChildFlag[] = "--quit-as-compare-arrives";

long long steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The child: `older` and `newer` are folders; the quit goes as the
// `arrival`th comparison result (1: the first, 2: the other way) is handed
// to the window; when it went is written to `stampPath`. Never returns.
[[noreturn]] void quitChild(int argc, char** argv, const std::string& older, const std::string& newer, int arrival,
                            const std::string& stampPath) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // On the heap, as the program's own start makes it: the run's end never deletes it.
    new QApplication(argc, argv);
    Appearance::guessFromPalette();
    installKitLook();
    static bench::OpenAnswering panels;
    panels.printsQuestions = false;
    panels.path = older;
    setPanels(&panels);
    static shell::QuitSignals quitSignals;
    auto* window = new SwitchWindow(std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(newer)), std::nullopt,
                                    nullptr, SwitchOpeners::throughDispatch(CLI::windowDispatch()));
    window->resize(1440, 900);
    window->show();
    // The window's own worker, with the quit sent as the chosen result is handed over.
    auto handed = std::make_shared<int>(0);
    window->compareModel().setWorker(
        [inner = ReadQueue::workerFor(window), handed, arrival, stampPath](ModelWork work) {
            inner([work = std::move(work), handed, arrival, stampPath]() -> ModelStep {
                ModelStep step = work();
                return [step = std::move(step), handed, arrival, stampPath] {
                    if (++*handed == arrival) {
                        if (FILE* stamp = std::fopen(stampPath.c_str(), "w")) {
                            std::fprintf(stamp, "%lld\n", steadyNanoseconds());
                            std::fclose(stamp);
                        }
                        ::kill(::getpid(), SIGTERM);
                    }
                    if (step) step();
                };
            });
        });
    QTimer::singleShot(0, window, [window] { window->perform({shell::MenuCommand::switchCompareWith, 0}); });
    if (arrival == 2) {
        // Once the first result shows, the comparison is asked the other way.
        auto* asker = new QTimer(window);
        QObject::connect(asker, &QTimer::timeout, window, [window, asker] {
            auto* page = dynamic_cast<SwitchCompareView*>(window->page());
            if (!page || !window->compareModel().changes()) return;
            asker->stop();
            page->choiceButton(false)->click();
        });
        asker->start(10);
    }
    // A comparison that never comes ends the child rather than the run.
    QTimer::singleShot(std::chrono::minutes(5), [] { ::_exit(3); });
    shell::runToTheEnd(nullptr);
}

// The parent: milliseconds from the child's SIGTERM to its end, or -1 when
// it never quit as asked.
double quitAsCompareArrives(const char* self, const std::string& older, const std::string& newer, int arrival,
                            const std::string& folder) {
    const std::string stampPath = folder + "/quit-stamp";
    std::remove(stampPath.c_str());
    const std::string arrivalText = std::to_string(arrival);
    std::vector<std::string> arguments{self, quitChildFlag, older, newer, arrivalText, stampPath};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const long long ended = steadyNanoseconds();
    long long sent = 0;
    FILE* stamp = std::fopen(stampPath.c_str(), "r");
    const bool stamped = stamp && std::fscanf(stamp, "%lld", &sent) == 1;
    if (stamp) std::fclose(stamp);
    if (!stamped || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(ended - sent) / 1e6;
}

void printQuits(const std::string& what, const std::vector<double>& quits) {
    std::printf("%-70s", what.c_str());
    for (double ms : quits) {
        std::printf(" %5.0f", ms);
        if (ms < 0) ++failures;
    }
    std::printf("   ms from the quit to the end\n");
    std::fflush(stdout);
}

}  // namespace
