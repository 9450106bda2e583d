// Every log and event table with one text of 100,000 characters among 2,000
// ordinary lines, beside the same table without it: the intercom event log,
// the intercom Support Info log, the console log and the Dante events page.
// For each: opening the page (made, shown and painted, with the long row in
// view), ten wheel steps over the long row (the median, and the slowest in
// parentheses), and the search
// keystroke that brings the row back (a search that hides it, then the
// backspace), and the tooltip over the long row where the table has one.
// CPU milliseconds, best of three; the goals are 100 ms to show and 50 ms a
// key or wheel step, whatever the length of one text.
//
//   ui_long_log_text_bench [length] [table]      (table: the start of its name)
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BestTime.h"
#include "console/ConsoleFile.h"
#include "intercom/IntercomFile.h"
#include "preset/PresetIndex.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/VirtualList.h"
#include "windows/console/ConsoleLogView.h"
#include "windows/dante/EventsPage.h"
#include "windows/dante/EventsTable.h"
#include "windows/intercom/IntercomEventLogView.h"
#include "windows/intercom/IntercomLogView.h"
#include "zip/ZipBuilder.h"

using namespace rigmere;

namespace {

int ordinary = 2000;  // fewer in a smoke run
constexpr int longAt = 3;  // the long text's line: in view when the page opens
constexpr int width = 1190, height = 900;

// Words, so the text wraps as prose does.
std::string longText(size_t length) {
    static const std::string words = "the unit reported a fault on its second link and restarted the port ";
    std::string text;
    text.reserve(length + words.size());
    while (text.size() < length) text += words;
    text.resize(length);
    return text;
}

std::string ordinaryText(int i) { return "Beltpack Pack " + std::to_string(i % 40) + " online"; }

std::string eventLog(size_t length) {
    std::string text = "Event Log Export - 2024-05-01\r\ntimestamp,level,eventCode,description\r\n";
    for (int i = 0; i < ordinary; ++i) {
        const std::string message = i == longAt && length ? longText(length) : ordinaryText(i);
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "2024-05-01T%02d:%02d:%02d.000Z", (i / 3600) % 24, (i / 60) % 60, i % 60);
        text += std::string(stamp) + ",0,100,\"" + message + "\"\r\n";
    }
    return text;
}

std::string unitLog(size_t length) {
    std::string text;
    for (int i = 0; i < ordinary; ++i) {
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "2024-05-01T%02d:%02d:%02d.000000+00:00", (i / 3600) % 24, (i / 60) % 60,
                      i % 60);
        text += std::string(stamp) + " arcadia neptune[812]: INF:: " +
                (i == longAt && length ? longText(length) : ordinaryText(i)) + "\n";
    }
    return text;
}

std::string consoleLog(size_t length) {
    std::string text;
    for (int i = 0; i < ordinary; ++i) {
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "14/03/2024 %02d:%02d:%02d 0000001000 ", (i / 3600) % 24, (i / 60) % 60,
                      i % 60);
        text += std::string(stamp) + (i == longAt && length ? longText(length) : ordinaryText(i)) + "\n";
    }
    return text;
}

Preset danteEvents(size_t length) {
    Preset preset;
    preset.live = LiveSnapshot{};
    int64_t t = int64_t(1709643481000) * 1000;
    for (int i = 0; i < ordinary; ++i) {
        t += 1'000'000;
        preset.live->events.emplace_back(i + 1, Instant{t}, "INFO", "Rack " + std::to_string(i % 37),
                                         i == longAt && length ? longText(length) : ordinaryText(i),
                                         LogEvent::Kind::info, "events");
    }
    return preset;
}

// One table kind: makes its page, gives its list and its search.
struct Table {
    const char* name;
    std::function<std::unique_ptr<QWidget>(size_t length)> make;
    std::function<VirtualList*(QWidget&)> list;
    std::function<void(QWidget&, const char*)> search;
};

struct Figures {
    double open = 0, wheel = 0, slowestWheel = 0, key = 0, tip = 0;
};

// Until every read and walk asked has given its result.
void finishReads() {
    while (ReadQueue::pending() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

Figures measure(const Table& table, size_t length) {
    QImage screen(width, height, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&](QWidget& page) {
        QApplication::sendPostedEvents();
        page.render(&screen);
    };
    Figures figures;
    std::unique_ptr<QWidget> page;
    figures.open = bench::bestCpuMs([&] {
        page.reset();
        page = table.make(length);
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(width, height);
        page->show();
        // What a page reads away from it (a unit log) comes before its paint.
        finishReads();
        paint(*page);
    });

    VirtualList* list = table.list(*page);
    QWidget* viewport = list->viewport();

    // The tooltip of the long row, where the table has one.
    const QPoint over(viewport->width() * 3 / 4, int(list->rowRect(longAt).top()) + 4);
    figures.tip = bench::bestCpuMs([&] {
        QHelpEvent help(QEvent::ToolTip, over, viewport->mapToGlobal(over));
        QApplication::sendEvent(viewport, &help);
        QApplication::processEvents();
        QToolTip::hideText();
        QApplication::processEvents();
    });

    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    std::vector<double> steps;
    for (int step = 0; step < 10; ++step)
        steps.push_back(bench::bestCpuMs([&] {
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            paint(*page);
        }, 1));
    std::sort(steps.begin(), steps.end());
    figures.wheel = steps[steps.size() / 2];
    figures.slowestWheel = steps.back();

    // The best of three backspaces, each after the search that hid the row.
    double best = 1e300;
    for (int run = 0; run < bench::runs(3); ++run) {
        table.search(*page, "zzzz");
        paint(*page);
        best = std::min(best, bench::bestCpuMs([&] {
                                  table.search(*page, "");
                                  paint(*page);
                              }, 1));
    }
    figures.key = best;
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::smokeRun(argc, argv);
    QApplication app(argc, argv);
    if (smoke) ordinary = 100;
    const size_t length = smoke ? 1000 : argc > 1 ? size_t(std::strtoul(argv[1], nullptr, 10)) : 100'000;

    std::vector<std::shared_ptr<const void>> kept;  // the files the pages read
    const Table tables[] = {
        {"intercom event log",
         [&](size_t n) -> std::unique_ptr<QWidget> {
             auto file = std::make_shared<const IntercomFile>(eventLog(n), "EventLogExport.csv", std::nullopt);
             kept.push_back(file);
             return std::make_unique<IntercomEventLogView>(std::shared_ptr<const IntercomEventLog>(file, file->eventLog()), Query());
         },
         [](QWidget& page) { return static_cast<IntercomEventLogView&>(page).list(); },
         [](QWidget& page, const char* text) { static_cast<IntercomEventLogView&>(page).setQuery(Query(text)); }},
        {"Support Info log",
         [&](size_t n) -> std::unique_ptr<QWidget> {
             ziptest::ZipBuilder zip;
             zip.stored("etc/versionSW", "5.1.0\n").deflated("var/log/neptune.log", unitLog(n));
             auto file = std::make_shared<const IntercomFile>(zip.build(), "support.zip", std::nullopt);
             kept.push_back(file);
             return std::make_unique<IntercomLogView>(std::shared_ptr<const IntercomSnapshot>(file, file->snapshot()),
                                                      file->snapshot()->files().front(), Query());
         },
         [](QWidget& page) { return static_cast<IntercomLogView&>(page).list(); },
         [](QWidget& page, const char* text) { static_cast<IntercomLogView&>(page).setQuery(Query(text)); }},
        {"console log",
         [&](size_t n) -> std::unique_ptr<QWidget> {
             const std::string bytes = consoleLog(n);
             auto file = ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                           "Log.txt", std::nullopt);
             kept.push_back(file);
             auto page = std::make_unique<ConsoleLogView>(
                 file, std::make_shared<const ConsoleLogPageModel::Facts>(ConsoleLogPageModel::factsOf(*file->log())),
                 nullptr, Query());
             // Every line, oldest first, as the other tables list them.
             page->setFilters({ConsoleLogPageModel::Show::everything, std::nullopt, "", false});
             finishReads();
             return page;
         },
         [](QWidget& page) { return static_cast<ConsoleLogView&>(page).list(); },
         [](QWidget& page, const char* text) {
             // The lines are chosen away from the page: the step ends once they show.
             static_cast<ConsoleLogView&>(page).setQuery(Query(text));
             finishReads();
         }},
        {"Dante events",
         [&](size_t n) -> std::unique_ptr<QWidget> {
             auto index = std::make_shared<const PresetIndex>(danteEvents(n));
             kept.push_back(index);
             return std::make_unique<EventsPage>(*index, Query(), EventsPage::Open{}, EventsPage::OpenItem{});
         },
         [](QWidget& page) { return static_cast<EventsPage&>(page).table()->list(); },
         [](QWidget& page, const char* text) { static_cast<EventsPage&>(page).setQuery(Query(text)); }},
    };

    std::printf("one text of %zu characters among %d lines (left), none (right); CPU ms, best of three\n"
                "(goals 100 to show, 50 a key or wheel step)\n",
                length, ordinary);
    std::printf("%-20s %7s %15s %9s %7s   %7s %15s %9s %7s\n", "", "open", "wheel", "backspace", "tooltip",
                "open", "wheel", "backspace", "tooltip");
    const std::string only = argc > 2 && !smoke ? argv[2] : "";
    for (const Table& table : tables) {
        if (!std::string(table.name).starts_with(only)) continue;
        const Figures with = measure(table, length);
        const Figures without = measure(table, 0);
        std::printf("%-20s %7.1f %6.1f (%6.1f) %9.1f %7.1f   %7.1f %6.1f (%6.1f) %9.1f %7.1f\n", table.name, with.open,
                    with.wheel, with.slowestWheel, with.key, with.tip, without.open, without.wheel,
                    without.slowestWheel, without.key, without.tip);
    }
    return 0;
}
