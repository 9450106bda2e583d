// The console window's heaviest pages: the log page over an engine log of
// 100,000 lines (building the page, measuring its rows at a window's width,
// and one change of the filters), and the channels page of a session of 256
// input channels, each with an EQ. Best of three.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <memory>
#include <string>

#include "BestTime.h"
#include "EngineLogText.h"
#include "console/ConsoleFile.h"
#include "console/SessionBuilder.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/VirtualList.h"
#include "windows/console/ConsoleChannelsView.h"
#include "windows/console/ConsoleLogRows.h"
#include "windows/console/ConsoleLogView.h"

using namespace rigmere;
using namespace rigmere::fixtures;

namespace {

// Six messages: the last three literals join into one, much longer than the others.
std::string log(int lines) {
    return bench::engineLogLines(lines, {"heartbeat ok", "loading session D:\\S\\show.ses", "starting session",
                                         "AudioMaster switched to MASTER", "card 3 Rx error count 4",
                                         "Primary audio sync locked to the Optocore loop after the engine's slot scan "
                                         "found every card it expected and a few it did not, which it lists in the "
                                         "next lines"});
}

// 256 named input channels, each patched to a socket and with its EQ in.
Bytes session(int channels) {
    // The tables give strips and sockets their ids and names; the blocks after them refer to a
    // strip by the same name and to a socket by its id.
    SessionBuilder b;
    b.header();
    std::vector<PortSpec> strips, sockets;
    // The OR gives distinct ids for at most 256 channels: i = 255 is 0x01FF, but i = 256 would be
    // 0x0100 again, the id of the first.
    for (int i = 0; i < channels; ++i) strips.push_back({uint16_t(0x0100 | i), uint16_t(i + 1), "Channel " + std::to_string(i + 1)});
    for (int i = 0; i < 64; ++i) sockets.push_back({uint16_t(0x1E00 + i), uint16_t(i + 1), "In " + std::to_string(i + 1)});
    b.table(1, "Input Channels", strips);
    b.table(30, "Rack", sockets);
    b.zeros(64);
    std::vector<BlockSpec> live;
    // live is empty before this loop, and its size is read before push_back adds the block, so it
    // equals the channel's index: channels 1 and 65 both get socket 0x1E00.
    for (const auto& strip : strips) live.push_back({1, strip.name, {idParam(0x100, 0, uint16_t(0x1E00 + live.size() % 64))}});
    // A second block for each strip, under the same name, holds the EQ values. With 256 channels
    // and 64 sockets, live ends with 576 blocks.
    for (const auto& strip : strips)
        live.push_back({4, strip.name, {floatParam(0x402, 0, 1.0f), floatParam(0x405, 0, 1000.0f), floatParam(0x404, 0, 1.0f),
                                        floatParam(0x406, 0, 1.0f), floatParam(0x407, 0, 6.0f)}});
    for (const auto& s : sockets) live.push_back({17, s.name, {}});
    b.run(live);
    b.zeros(64);
    return b.bytes;
}

std::shared_ptr<const ConsoleFile> open(const std::string& bytes, const char* name) {
    return ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), name, std::nullopt);
}

// Until every read and walk asked has given its result.
void finishReads() {
    while (ReadQueue::pending() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::smokeRun(argc, argv);
    // Qt chooses its platform plugin when QApplication is made, so the variable must be set before
    // it. One already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each step ends with the page's first paint, as the window's frame after the event.
    QImage screen(1190, 900, QImage::Format_ARGB32_Premultiplied);
    // Posted events go first, so that a pending layout request is carried out before the page is
    // drawn.
    auto paint = [&](QWidget& page) {
        QApplication::sendPostedEvents();
        page.render(&screen);
    };

    const int lines = smoke ? 200 : 100000;
    const auto logFile = open(log(lines), "Log.txt");
    double buildMs = 1e300, measureMs = 1e300, filterMs = 1e300;
    long laidOut = 0;
    for (int run = 0; run < bench::runs(3); ++run) {
        // Each run has a page of its own, declared outside the timed steps: they share it, and its
        // destruction is in none of their times.
        std::unique_ptr<ConsoleLogView> page;
        // The page with its first lines, chosen away from it; the log's facts
        // walked first, as the window walks them once.
        buildMs = std::min(buildMs, bench::bestMs([&] {
                               page = std::make_unique<ConsoleLogView>(
                                   logFile,
                                   std::make_shared<const ConsoleLogPageModel::Facts>(
                                       ConsoleLogPageModel::factsOf(*logFile->log())),
                                   nullptr, Query());
                               // Without this wait the clock would stop while reads are still
                               // pending.
                               finishReads();
                           }, 1));
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(1190, 900);
        // One repeat only, as a page can be shown for the first time just once; the outer loop,
        // with its new page, gives the best of several.
        measureMs = std::min(measureMs, bench::bestMs([&] {
                                 page->show();
                                 page->list()->rowAt(QPoint(0, 0));
                                 paint(*page);
                             }, 1));
        filterMs = std::min(filterMs, bench::bestMs([&] {
                                auto filters = page->filters();
                                // filters is a copy, so the change reaches the page only through
                                // setFilters.
                                filters.show = ConsoleLogPageModel::Show::everything;
                                page->setFilters(filters);
                                finishReads();
                                page->list()->rowAt(QPoint(0, 0));
                                paint(*page);
                            }, 1));
        // Overwritten in each run, so the count printed is the last run's, read after the filter
        // change.
        laidOut = page->list()->measuredRows();
    }
    std::printf("log page, %d lines: build %.1f ms, first measure %.1f ms, one filter change %.1f ms (%ld row heights asked)\n",
                lines, buildMs, measureMs, filterMs, laidOut);

    const Bytes bytes = session(smoke ? 4 : 256);
    const auto sessionFile = ConsoleFile::open(ByteView(bytes.data(), bytes.size()), "big.ses", std::nullopt);
    // Built once, outside the times, and declared before the pages, which are made from it and
    // destroyed before it.
    const ConsoleIndex index(*sessionFile->session());
    double channelsMs = 1e300, paintMs = 1e300;
    for (int run = 0; run < bench::runs(3); ++run) {
        std::unique_ptr<ConsoleChannelsView> page;
        channelsMs = std::min(channelsMs, bench::bestMs([&] { page = std::make_unique<ConsoleChannelsView>(index, Query()); }, 1));
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(1190, 900);
        // grab() lays out the page as far as needed and paints it into a pixmap, so both are in
        // this time.
        paintMs = std::min(paintMs, bench::bestMs([&] { page->grab(); }, 1));
    }
    // The channels are counted in the index, not taken from the number asked for, so the line
    // shows how many were read back from the bytes.
    std::printf("channels page, %zu channels: build %.1f ms, first show and paint %.1f ms\n",
                index.section(ConsoleWords::channels)->strips.size(), channelsMs, paintMs);
    return 0;
}
