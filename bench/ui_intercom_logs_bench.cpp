// The intercom window's long pages: the event log page over an export of
// 100,000 events and the Support Info log page over a unit log of 100,000
// lines. For each: building the page (the unit log read from the snapshot
// on first show), measuring its rows at a window's width, and one change
// of the filters. Best of three.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <memory>
#include <string>

#include "BestTime.h"
#include "intercom/ArcadiaGenerator.h"
#include "intercom/IntercomFile.h"
#include "windows/common/VirtualList.h"
#include "windows/intercom/IntercomEventLogView.h"
#include "windows/common/ReadQueue.h"
#include "windows/intercom/IntercomLogView.h"

using namespace rigmere;

namespace {

// Builds the export as CSV text: a title line, a heading line, then one CRLF-ended row an event.
// The description is quoted because one of the messages contains a comma.
std::string eventLog(int events) {
    std::string text = "Event Log Export - 2024-05-01\r\ntimestamp,level,eventCode,description\r\n";
    text.reserve(size_t(events) * 100);
    // Each message must hold exactly one %d, since the snprintf below passes one int. The 5 in
    // messages[i % 5] must match the number of messages.
    const char* messages[] = {"Beltpack Pack %d online", "Beltpack Pack %d offline",
                              "Remote Station: %d LX Desk: mic level high, check the gain at the station",
                              "Transceiver %d PTP is unlocked", "Speaker Station: Stage %d: PIN was changed to 1234"};
    char line[256], message[160];
    for (int i = 0; i < events; ++i) {
        std::snprintf(message, sizeof message, messages[i % 5], i % 40);
        // Events are one second apart and the date is fixed, so event 86,400 is back at 00:00:00.
        // Multiples of 7 get level 2, other multiples of 3 level 1, the rest 0: event 21 gets 2,
        // event 3 gets 1, event 1 gets 0. In every 21 events that makes 3, 6 and 12.
        std::snprintf(line, sizeof line, "2024-05-01T%02d:%02d:%02d.000Z,%d,%d,\"%s\"\r\n", (i / 3600) % 24, (i / 60) % 60,
                      i % 60, i % 7 == 0 ? 2 : i % 3 == 0 ? 1 : 0, 100 + i % 50, message);
        text += line;
    }
    return text;
}

// Writes one line a second, with the four kinds in turn, so each kind has a quarter of the lines
// when the count divides by four.
std::string unitLog(int lines) {
    std::string text;
    text.reserve(size_t(lines) * 100);
    const char* kinds[] = {"INF", "ERR", "WRN", "DBG"};
    char line[256];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "2024-05-01T%02d:%02d:%02d.%06d+00:00 arcadia neptune[812]: %s:: message %d about port %d\n",
                      (i / 3600) % 24, (i / 60) % 60, i % 60, i % 1000000, kinds[i % 4], i, i % 32);
        text += line;
    }
    return text;
}

// Packs the log into a zip in memory. The log entry is deflated, so reading it includes unpacking
// it.
std::shared_ptr<const IntercomFile> snapshot(int lines) {
    ziptest::ZipBuilder zip;
    zip.stored("etc/versionSW", "5.1.0\n").deflated("var/log/neptune.log", unitLog(lines));
    return std::make_shared<const IntercomFile>(zip.build(), "support.zip", std::nullopt);
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = bench::smokeRun(argc, argv) ? 200 : 100000;
    // Set only when the caller has chosen no platform, and before QApplication reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each step ends with the page's first paint, as the window's frame after the event.
    QImage screen(1190, 900, QImage::Format_ARGB32_Premultiplied);
    // Delivers the posted events first, such as pending layout requests, so that the render draws
    // the settled page.
    auto paint = [&](QWidget& page) {
        QApplication::sendPostedEvents();
        page.render(&screen);
    };

    const auto events = std::make_shared<const IntercomFile>(eventLog(lines), "EventLogExport.csv", std::nullopt);
    // Starts far above any real time, so the first run's result always replaces it.
    double buildMs = 1e300, measureMs = 1e300, filterMs = 1e300;
    for (int run = 0; run < bench::runs(3); ++run) {
        std::unique_ptr<IntercomEventLogView> page;
        // The shared_ptr points at the event log but shares ownership of the file, so the file
        // lives as long as the page holds it. Each step is timed once a run, because a page has
        // only one first show; the loop makes a new page for each run.
        buildMs = std::min(buildMs, bench::bestMs([&] { page = std::make_unique<IntercomEventLogView>(std::shared_ptr<const IntercomEventLog>(events, events->eventLog()), Query()); }, 1));
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(1190, 900);
        measureMs = std::min(measureMs, bench::bestMs([&] {
                                 page->show();
                                 // The answer is dropped: the call is there to have the rows
                                 // measured within the timed step.
                                 page->list()->rowAt(QPoint(0, 0));
                                 paint(*page);
                             }, 1));
        filterMs = std::min(filterMs, bench::bestMs([&] {
                                auto filters = page->filters();
                                // Changes a copy of the page's filters, so the other settings stay
                                // as they were.
                                filters.floor = 1;
                                page->setFilters(filters);
                                // A long log's events are chosen away from the page.
                                while (ReadQueue::pending() > 0)
                                    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
                                page->list()->rowAt(QPoint(0, 0));
                                paint(*page);
                            }, 1));
    }
    std::printf("event log page, %d events: build %.1f ms, first measure %.1f ms, one filter change %.1f ms\n", lines,
                buildMs, measureMs, filterMs);

    double readMs = 1e300, logBuildMs = 1e300, logFilterMs = 1e300;
    for (int run = 0; run < bench::runs(3); ++run) {
        // A fresh snapshot each run, so the first show reads and parses the log.
        const auto file = snapshot(lines);
        std::unique_ptr<IntercomLogView> page;
        // Takes the first file the snapshot lists, so the list must not be empty; the line count
        // checked at the end of the run shows whether it was the generated log. The snapshot
        // pointer shares ownership of the file here too.
        logBuildMs = std::min(logBuildMs, bench::bestMs([&] {
                                  page = std::make_unique<IntercomLogView>(
                                      std::shared_ptr<const IntercomSnapshot>(file, file->snapshot()),
                                      file->snapshot()->files().front(), Query());
                              }, 1));
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(1190, 900);
        // The wait sleeps until an event arrives instead of spinning, and the loop ends when no
        // read is pending. Only then are the rows measured and painted, so the time covers the
        // whole first show.
        readMs = std::min(readMs, bench::bestMs([&] {
                              page->show();
                              // The log is read away from the page; the step ends once it shows.
                              while (ReadQueue::pending() > 0)
                                  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
                              page->list()->rowAt(QPoint(0, 0));
                              paint(*page);
                          }, 1));
        logFilterMs = std::min(logFilterMs, bench::bestMs([&] {
                                   // Hides every fourth line, beginning with the first: of 100,000
                                   // lines, 75,000 stay.
                                   page->setLevelShown("INF", false);
                                   page->list()->rowAt(QPoint(0, 0));
                                   paint(*page);
                               }, 1));
        // Compares with the full count although INF is hidden by now, so lines() must hold every
        // parsed line and not just those shown. A mismatch is printed but does not change the exit
        // code.
        if (page->model().lines().size() != size_t(lines)) std::printf("unexpected: %zu lines\n", page->model().lines().size());
    }
    std::printf("Support Info log page, %d lines: build %.1f ms, first show (read, parse, measure) %.1f ms, "
                "one filter change %.1f ms\n", lines, logBuildMs, readMs, logFilterMs);
    return 0;
}
