// The map-only patch report of dense rigs (every receiver hears 64 devices),
// and how soon a report stops when asked to at each of its phases.
//   dense_map_report_bench [--smoke] [devices...] [--stops-only | --no-stops]
//
// The map part: the report with nothing but the signal-flow map, of the
// dense 250- and 1,000-device presets. Such a map runs to thousands of
// sheets, so an even sample of about forty of them is printed (the sheets
// are numbered as in the whole map, and every sheet's window is still
// widened for its flags before the first is drawn). It prints the sheets,
// how many times a sheet's flags were measured for that widening,
// the time to the first sheet of the counting pass (the layout and tiling),
// the time the drawing pass takes before its first sheet (the layout and
// tiling again, and the windows widened for the flags), the time per drawn
// sheet, and the whole map's time estimated from them, all in processor time.
//
// The stop part: a report made on a thread of its own, as an export makes it,
// is cancelled in the middle of each phase (found by a first run that notes
// when each began) and the time from the cancel to the report's return is
// printed, with where the report then was. The whole report of the largest
// rig stops 0.05, 0.3, 1 and 2 s in; its map-only report in its map layout,
// its tiling, its counting of sheets and the drawing pass's layout and
// tiling, then from inside the measuring of a sheet's flags for the widening
// and the drawing of a sheet, as they begin.
#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include "diagrams/layout/MapLayout.h"
#include "drawing/Fonts.h"
#include "drawing/GuiApplication.h"
#include "drawing/TextEngine.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "reports/MapFigures.h"
#include "reports/PatchReport.h"
#include "util/WorkProgress.h"
#include "Smoke.h"

using namespace rigmere;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The process's processor time: the map's figures are taken on one thread,
// and a machine busy with other work disturbs it far less than the wall clock.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::shared_ptr<const PresetIndex> denseIndex(int devices, int hears) {
    presetfixture::RigOptions options;
    options.devices = devices;
    options.hears = hears;
    const std::string xml = presetfixture::makePreset(options);
    return std::make_shared<const PresetIndex>(PresetParser::parse(std::string_view(xml), "dense.xml", std::nullopt));
}

PatchReportOptions mapOnly() {
    PatchReportOptions options;
    options.summary = false;
    options.networkMap = false;
    options.sourcesList = false;
    options.patchList = false;
    options.devicePages = false;
    return options;
}

// When the map's sheets were reached: the sample is asked of each sheet in
// the counting pass, then again in the drawing pass, right before each
// sheet is drawn.
struct SheetTimes {
    std::mutex mutex;
    Clock::time_point start;
    double cpuStart = -1;  // set: the times are processor time
    double now() const { return cpuStart >= 0 ? cpuMs() - cpuStart : msSince(start); }
    int count = 0;
    int asked = 0;
    double firstCounted = -1, lastCounted = -1, firstDrawn = -1, lastDrawn = -1;
    int drawn = 0;
    int stride = 1;
};

SheetSample sampling(SheetTimes& times, int wanted) {
    return [&times, wanted](int sheet, int count) {
        std::lock_guard lock(times.mutex);
        const double now = times.now();
        times.count = count;
        times.stride = std::max(1, count / std::max(1, wanted));
        const bool take = (sheet - 1) % times.stride == 0;
        // The counting pass asks sheets 1…n, the drawing pass asks them again.
        const bool drawing = times.asked >= count;
        ++times.asked;
        if (!drawing) {
            if (times.firstCounted < 0) times.firstCounted = now;
            times.lastCounted = now;
        } else if (take) {
            if (times.firstDrawn < 0) times.firstDrawn = now;
            times.lastDrawn = now;
            ++times.drawn;
        }
        return take;
    };
}

struct MapTimes {
    int sheets = 0;
    int drawn = 0;
    int measured = 0;
    double beforeCounting = 0, counting = 0, beforeDrawing = 0, perSheet = 0, report = 0;
};

MapTimes mapReport(const PresetIndex& index, int wanted) {
    SheetTimes times;
    times.cpuStart = cpuMs();
    const FigureHooks saved = figureHooks();
    figureHooks().signalFlowSheets = sampling(times, wanted);
    // How many times a sheet's flags were measured to widen the windows.
    int measured = 0;
    if (const auto measure = saved.signalFlowMap.flagExtent)
        figureHooks().signalFlowMap.flagExtent = [&measured, measure](const MapLayout& layout,
                                                                      const MapFigures::SheetPart& part) {
            ++measured;
            return measure(layout, part);
        };
    const QByteArray pdf = Reports::patchReport(index, mapOnly(), Instant{0});
    const double total = times.now();
    figureHooks() = saved;
    MapTimes f;
    f.sheets = times.count;
    f.drawn = times.drawn;
    f.measured = measured;
    f.report = total;
    f.beforeCounting = times.firstCounted;
    f.counting = times.lastCounted - times.firstCounted;
    // The drawing pass begins as the counting pass's last page ends; the
    // sheets counted end it, as the map is all the report holds.
    f.beforeDrawing = times.firstDrawn - times.lastCounted;
    // Each drawn sheet's time: from the first sheet drawn to the report's end.
    f.perSheet = times.drawn > 0 ? (total - times.firstDrawn) / times.drawn : 0;
    if (pdf.isEmpty()) f.sheets = -1;
    return f;
}

// A report made as an export makes it: on a thread of its own with its own
// text engine, counting into a progress that can be cancelled.
class ReportRun {
public:
    ReportRun(const PresetIndex& index, PatchReportOptions options, SheetSample sample)
        : start_(Clock::now()) {
        figureHooks().signalFlowSheets = std::move(sample);
        thread_ = std::thread([this, &index, options] {
            TextEngine::ThreadScope engine;
            WorkProgress::Scope reporting(progress_);
            try {
                Reports::patchReport(index, options, Instant{0});
            } catch (const WorkCancelled&) {
                cancelled_ = true;
            }
            endCpu_ = threadCpuMs(CLOCK_THREAD_CPUTIME_ID);
            over_ = true;
        });
        pthread_getcpuclockid(thread_.native_handle(), &clock_);
    }
    ~ReportRun() {
        if (thread_.joinable()) thread_.join();
        figureHooks().signalFlowSheets = {};
    }

    WorkProgress& progress() { return progress_; }
    double elapsed() const { return msSince(start_); }
    bool over() const { return over_; }
    // Cancels and waits: the milliseconds from the cancel to the report's
    // return, and the report thread's processor time in them (what the wait
    // would be on a machine with a core to spare).
    double stop() {
        const auto at = Clock::now();
        const double cpuAt = threadCpuMs(clock_);
        progress_.cancel();
        thread_.join();
        stopCpu_ = endCpu_ - cpuAt;
        return msSince(at);
    }
    // The report thread's processor time from the cancel to its return;
    // `from` is its processor time at the cancel.
    double cpuSince(double from) const { return endCpu_ - from; }
    double cpuNow() const { return threadCpuMs(clock_); }
    double stopCpu() const { return stopCpu_; }
    void waitForEnd() { thread_.join(); }
    bool cancelled() const { return cancelled_; }

private:
    Clock::time_point start_;
    WorkProgress progress_;
    std::thread thread_;
    std::atomic<bool> over_{false};
    std::atomic<bool> cancelled_{false};
    clockid_t clock_{};
    std::atomic<double> endCpu_{0};
    double stopCpu_ = 0;
};

const char* stageName(WorkProgress::Stage stage) {
    switch (stage) {
        case WorkProgress::Stage::making: return "making";
        case WorkProgress::Stage::counting: return "counting";
        case WorkProgress::Stage::drawing: return "drawing";
        case WorkProgress::Stage::writing: return "writing";
    }
    return "?";
}

void sleepMs(double ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(ms * 1000)));
}

// Starts a report, cancels it `at` ms in and prints how soon it returned.
// Returns false when it did not stop.
bool stopAt(const PresetIndex& index, const PatchReportOptions& options, const char* phase, double at,
            SheetSample sample) {
    ReportRun run(index, options, std::move(sample));
    sleepMs(at - run.elapsed());
    const WorkProgress::Snapshot where = run.progress().snapshot();
    const bool before = run.over();
    const double took = run.stop();
    const char* note = before ? "  (over before the stop)" : run.cancelled() ? "" : "  (ran to its end)";
    std::printf("  %-34s %9.0f  %-9s %9lld  %9.1f  %9.1f%s\n", phase, at, stageName(where.stage),
                static_cast<long long>(where.done), took, before ? 0.0 : run.stopCpu(), note);
    return before || run.cancelled();
}

// Stops the map-only report from inside its flag measuring (at the `at`-th
// sheet measured) or its drawing (as the `at`-th sheet begins to be drawn),
// where a moment would land only by luck, and prints how soon it returned.
enum class Inside { measuring, drawing };
bool stopInside(const PresetIndex& index, const char* phase, Inside inside, int at, const SheetSample& sample) {
    const FigureHooks saved = figureHooks();
    std::atomic<WorkProgress*> progress{nullptr};
    std::atomic<int> count{0};
    std::atomic<bool> stopped{false};
    Clock::time_point stoppedAt;
    double stoppedCpu = 0;
    auto stopHere = [&] {
        WorkProgress* stopping = progress;
        if (++count != at || !stopping) return;
        stoppedAt = Clock::now();
        stoppedCpu = threadCpuMs(CLOCK_THREAD_CPUTIME_ID);
        stopped = true;
        stopping->cancel();
    };
    if (inside == Inside::measuring)
        figureHooks().signalFlowMap.flagExtent = [&, measure = saved.signalFlowMap.flagExtent](
                                                     const MapLayout& layout, const MapFigures::SheetPart& part) {
            stopHere();
            return measure(layout, part);
        };
    else
        figureHooks().signalFlowMap.draw = [&, draw = saved.signalFlowMap.draw](
                                               QPainter& painter, const MapLayout& layout,
                                               const std::optional<MapFigures::SheetPart>& part) {
            stopHere();
            draw(painter, layout, part);
        };
    bool cancelled = false;
    double took = -1, cpu = -1;
    {
        ReportRun run(index, mapOnly(), sample);
        progress = &run.progress();
        run.waitForEnd();
        cancelled = run.cancelled();
        if (stopped) {
            took = msSince(stoppedAt);
            cpu = run.cpuSince(stoppedCpu);
        }
    }
    figureHooks() = saved;
    std::printf("  %-34s %9s  %-9s %9d  %9.1f  %9.1f%s\n", phase, "inside", "drawing", at, took, cpu,
                !stopped ? "  (never got there)" : cancelled ? "" : "  (ran to its end)");
    return !stopped || cancelled;
}

// When each phase of the map-only report begins, from one run drawing a
// small sample of its sheets.
struct Phases {
    double layout = 0;          // the map's layout alone
    double firstCounted = 0;    // the first sheet of the counting pass
    double lastCounted = 0;     // its last
    double drawingBegins = 0;   // the progress turned to the drawing pass
    double tiling = 0;          // the tiling alone (the counting pass's time before its first sheet, less the layout)
    int sheets = 0;
};

Phases findPhases(const PresetIndex& index) {
    Phases p;
    const auto at = Clock::now();
    { const MapLayout layout(index, MapMetrics::print); }
    p.layout = msSince(at);

    // Up to the drawing pass's start: the phases after it are stopped from inside.
    SheetTimes times;
    times.start = Clock::now();
    ReportRun run(index, mapOnly(), sampling(times, 8));
    double drawing = -1;
    while (!run.over() && drawing < 0) {
        if (run.progress().snapshot().stage == WorkProgress::Stage::drawing) drawing = run.elapsed();
        sleepMs(0.5);
    }
    if (!run.over()) run.stop();
    p.firstCounted = times.firstCounted;
    p.lastCounted = times.lastCounted;
    p.drawingBegins = drawing < 0 ? times.lastCounted : drawing;
    p.tiling = std::max(0.0, p.firstCounted - p.layout);
    p.sheets = times.count;
    return p;
}

bool stops(const PresetIndex& index, int devices) {
    bool ok = true;
    std::printf("\nStops, %d devices\n", devices);
    std::printf("  %-34s %9s  %-9s %9s  %9s  %9s\n", "phase", "stop at ms", "stage", "done", "stopped ms",
                "its cpu ms");
    for (double at : {50.0, 300.0, 1000.0, 2000.0}) {
        const std::string phase = "whole report, " + std::to_string(static_cast<int>(at)) + " ms in";
        ok = stopAt(index, PatchReportOptions{}, phase.c_str(), at, {}) && ok;
    }
    const Phases p = findPhases(index);
    std::printf("  map only (layout %.0f ms, first sheet counted at %.0f, last at %.0f, drawing pass from %.0f):\n",
                p.layout, p.firstCounted, p.lastCounted, p.drawingBegins);
    struct Moment {
        const char* phase;
        double at;
    };
    const std::vector<Moment> moments = {
        {"map layout (counting pass)", p.layout / 2},
        {"tiling (counting pass)", p.layout + p.tiling / 2},
        {"counting the sheets", (p.firstCounted + p.lastCounted) / 2},
        {"map layout (drawing pass)", p.drawingBegins + p.layout / 2},
        {"tiling (drawing pass)", p.drawingBegins + p.layout + p.tiling / 2},
    };
    // A few sheets drawn, evenly spread.
    const SheetSample few = [](int sheet, int count) { return (sheet - 1) % std::max(1, count / 8) == 0; };
    for (const Moment& m : moments) ok = stopAt(index, mapOnly(), m.phase, m.at, few) && ok;
    // The measuring goes sheet by sheet alike; the 200th is as good as any
    // and comes sooner on a map of tens of thousands.
    ok = stopInside(index, "measuring a sheet's flags", Inside::measuring, std::clamp(p.sheets / 2, 1, 200), few) &&
         ok;
    ok = stopInside(index, "drawing a sheet", Inside::drawing, 2, few) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::smokeRun(argc, argv);
    // Each line as it comes: a large rig's figures take minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto app = makeHeadlessGuiApplication(argc, argv);
    Fonts::registerFonts();
    std::vector<int> sizes;
    bool mapPart = true, stopPart = true;
    for (int i = 1; i < argc && !smoke; ++i) {
        if (std::strcmp(argv[i], "--stops-only") == 0)
            mapPart = false;
        else if (std::strcmp(argv[i], "--no-stops") == 0)
            stopPart = false;
        else if (const int n = std::atoi(argv[i]); n > 0)
            sizes.push_back(n);
    }
    if (sizes.empty()) sizes = bench::sizes({250, 1000}, 12);
    // The smallest rig hears fewer devices, so its map still has several sheets at once.
    const int hears = smoke ? 8 : 64;

    bool ok = true;
    if (mapPart) {
        std::printf("%8s  %7s  %7s  %9s  %14s  %12s  %15s  %12s  %14s\n", "devices", "sheets", "drawn", "measured",
                    "to counting ms", "counting ms", "before draw ms", "ms a sheet", "whole map s");
        for (int devices : sizes) {
            const auto index = denseIndex(devices, hears);
            const MapTimes f = mapReport(*index, 40);
            if (f.sheets < 0) ok = false;
            const double whole = f.beforeCounting + f.counting + f.beforeDrawing + f.perSheet * f.sheets;
            std::printf("%8d  %7d  %7d  %9d  %14.0f  %12.0f  %15.0f  %12.1f  %14.1f\n", devices, f.sheets, f.drawn,
                        f.measured, f.beforeCounting, f.counting, f.beforeDrawing, f.perSheet, whole / 1000);
            std::fflush(stdout);
        }
    }
    if (stopPart) {
        const int devices = smoke ? 12 : sizes.back();
        ok = stops(*denseIndex(devices, hears), devices) && ok;
    }
    return ok ? 0 : 1;
}
