// The whole intercom window on a save whose first channel label is one
// unbroken word ("P" repeated) of 0, 30,000 and 100,000 characters: the
// window made, shown and painted; every page of its sidebar chosen and
// painted (the slowest and the page it was); the slowest search keystroke
// on the Channels page and on the page of channel 1; and the window closed.
// A page shows a few lines of any text, so none of these should grow with
// the label. Best of three for the window, one run for the rest.
//
//   ui_intercom_long_text_bench [--write <dir>]
//
// With --write it also writes the saves (long-label-<n>.cca) for the render
// mode and a real window.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "BestTime.h"
#include "intercom/ArcadiaGenerator.h"
#include "intercom/IntercomFile.h"
#include "windows/intercom/IntercomSidebar.h"
#include "windows/intercom/IntercomWindow.h"

using namespace rigmere;

namespace {

shell::Dispatch dispatch() {
    shell::Dispatch d;
    d.read = [](std::string_view data, const std::string& name, std::optional<Instant> modified) -> shell::Dispatch::Opened {
        return std::make_shared<const IntercomFile>(data, name, modified);
    };
    d.attachNetwork = [](PresetIndex&) {};
    return d;
}

std::shared_ptr<NotesStore> memoryNotes() {
    return std::make_shared<NotesStore>(std::nullopt, "intercom", "sys-4f2a", "Riverside Arena", FileNotes{}, nullptr);
}

const char* caseName(IntercomItem::Case which) {
    using C = IntercomItem::Case;
    switch (which) {
        case C::overview: return "overview";
        case C::roles: return "roles";
        case C::channels: return "channels";
        case C::hardware: return "hardware";
        case C::programs: return "programs";
        case C::logic: return "logic";
        case C::compare: return "compare";
        case C::eventLog: return "event log";
        case C::department: return "department";
        case C::channel: return "channel";
        case C::role: return "role";
        case C::log: return "log";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string writeDir = argc > 2 && std::string(argv[1]) == "--write" ? argv[2] : "";
    constexpr int width = 1520, height = 960;
    QImage screen(width, height, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&](QWidget& window) {
        QApplication::sendPostedEvents();
        window.render(&screen);
    };
    std::printf("%8s %9s %16s %16s %13s %13s %9s   (goals 100, 100, 50 and 50, 500 ms)\n", "label", "shown ms",
                "slowest page ms", "(page)", "channels key", "channel key", "close ms");
    for (const size_t length : bench::sizes({size_t(0), size_t(30000), size_t(100000)}, size_t(0))) {
        intercomtest::ShowOptions options;
        options.firstChannelLabel = std::string(length, 'P');
        const std::string bytes = intercomtest::showSave(options);
        if (!writeDir.empty()) {
            std::ofstream(writeDir + "/long-label-" + std::to_string(length) + ".cca", std::ios::binary) << bytes;
        }
        const auto file = std::make_shared<const IntercomFile>(bytes, "long.cca", std::nullopt);
        std::unique_ptr<IntercomWindow> window;
        const double shownMs = bench::bestMs([&] {
            window.reset();
            window = std::make_unique<IntercomWindow>(file, dispatch(), memoryNotes());
            window->setAttribute(Qt::WA_DontShowOnScreen);
            window->resize(width, height);
            window->show();
            paint(*window);
        });

        double slowestPage = 0;
        const char* slowestName = "";
        std::vector<IntercomItem> items;
        for (const auto& section : window->sidebar()->rows().model().sections)
            for (const auto& row : section.rows) items.push_back(row.item);
        for (const IntercomItem& item : items) {
            const double ms = bench::bestMs([&] {
                window->setSelection(item);
                paint(*window);
            }, 1);
            if (ms > slowestPage) slowestPage = ms, slowestName = caseName(item.which);
        }

        auto slowestKey = [&](const IntercomItem& item) {
            window->setSelection(item);
            paint(*window);
            double slowest = 0;
            for (const char* text : {"p", "pp", "ppp", "pp", "p", ""})
                slowest = std::max(slowest, bench::bestMs([&] {
                                       window->searchField()->setText(QString::fromLatin1(text));
                                       paint(*window);
                                   }, 1));
            return slowest;
        };
        const double channelsKey = slowestKey(IntercomItem::of(IntercomItem::Case::channels));
        const double channelKey = slowestKey(IntercomItem::channel(1));

        const double closeMs = bench::bestMs([&] {
            window->close();
            window.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }, 1);
        std::printf("%8zu %9.1f %16.1f %16s %13.1f %13.1f %9.1f\n", length, shownMs, slowestPage, slowestName,
                    channelsKey, channelKey, closeMs);
    }
    return 0;
}
