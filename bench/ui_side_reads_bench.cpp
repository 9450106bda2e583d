// The reads a user's action starts in an open window (another save to
// compare with, a network system, notes handed in, Engage's drawing) and
// the walks of a whole file a page makes (a comparison made the other way,
// a log's session loads), each on its family's largest input, through the
// window's own command: the longest the window's event loop waited for its
// turn (a timer due every 10 ms) from the action until its result came,
// when that was, and the longest wait after it while the window laid the
// result out and painted it. The goal: no wait over 100 ms while a file is
// read or walked.
//   ui_side_reads_bench [--smoke | --pages [intercom | roles | console | switches] | family...]
// Families named (dante, intercom, switches, console) run alone; `--pages`
// runs the pages' results and searches typed key by key, of one family
// when it is named.
#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/WindowDispatch.h"
#include "console/ConsoleFile.h"
#include "intercom/ArcadiaGenerator.h"
#include "intercom/IntercomFile.h"
#include "intercom/NotesStore.h"
#include "network/PortolanGenerator.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "switches/EngageGenerator.h"
#include "switches/SwitchFile.h"
#include "zip/ZipBuilder.h"
#include "windows/common/Appearance.h"
#include "windows/common/KitStyle.h"
#include "windows/common/Panels.h"
#include "windows/console/ConsoleLoadsTable.h"
#include "windows/console/ConsoleLoadsView.h"
#include "windows/console/ConsoleLogView.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/dante/ComparePage.h"
#include "windows/dante/DanteWindow.h"
#include "windows/intercom/IntercomLogView.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/switches/EngageDrawingSheet.h"
#include "windows/switches/SwitchCompareView.h"
#include "windows/switches/SwitchLinksPage.h"
#include "windows/switches/SwitchMulticastView.h"
#include "windows/switches/SwitchOverview.h"
#include "windows/switches/SwitchPageView.h"
#include "windows/switches/SwitchTopologyView.h"
#include "windows/switches/SwitchVLANsView.h"
#include "windows/switches/SwitchWindow.h"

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

struct Figure {
    double stallMs = 0;      // the longest wait of the event loop until the result came
    double shownMs = -1;     // when it came
    double afterMs = 0;      // the longest wait once it came, as the window laid it out and painted it
};

// How long the window must go without a wait over 20 ms to count as
// settled: a smoke run, which takes no figures, settles at once.
double settlingMs = 500;

// Runs `act` on a turn of the event loop, then the loop until `shown` and
// until the window has settled after it (half a second without a wait over
// 20 ms), so that the layouts and paints the result brings count too;
// meanwhile a timer due every 10 ms notes how late it came.

Figure measure(const std::function<void()>& act, const std::function<bool()>& shown) {
    QElapsedTimer clock;
    Figure figure;
    double lastTick = 0, lastWait = 0;
    bool acted = false;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        const double wait = now - lastTick - 10;
        // The turn the result came in counts with what follows it: the
        // window taking the result and laying it out.
        if (acted && figure.shownMs < 0 && shown()) figure.shownMs = now;
        double& longest = figure.shownMs < 0 ? figure.stallMs : figure.afterMs;
        longest = std::max(longest, wait);
        if (wait > 20) lastWait = now;
        lastTick = now;
    });
    QTimer::singleShot(0, &ticks, [&] {
        clock.start();
        ticks.start();
        act();
        acted = true;
    });
    QElapsedTimer limit;
    limit.start();
    const auto settled = [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        return figure.shownMs >= 0 && now - std::max(figure.shownMs, lastWait) >= settlingMs;
    };
    while (!settled() && limit.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return figure;
}

int failures = 0;

void print(const std::string& what, const Figure& figure) {
    std::printf("%-70s %9.0f %9.0f %9.0f\n", what.c_str(), figure.stallMs, figure.shownMs, figure.afterMs);
    std::fflush(stdout);
    if (figure.shownMs < 0) ++failures;
}

void show(QWidget& window) {
    window.resize(1440, 900);
    window.show();
    measure([] {}, [] { return true; });
}

std::string number(int n) {
    std::string digits = std::to_string(n);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

// A Support Info snapshot whose unit log holds `lines` lines, one in seven
// an error.
std::shared_ptr<const IntercomFile> snapshotWithUnitLog(int lines) {
    std::string log;
    log.reserve(size_t(lines) * 96);
    for (int i = 0; i < lines; ++i)
        log += "2024-05-01T12:" + std::to_string(10 + i / 60000 % 50) + ":" + std::to_string(10 + i / 1000 % 50) +
               "." + std::to_string(100000 + i % 900000) + "+00:00 arcadia neptune[812]: " +
               (i % 7 ? "INF:: Port 3 keeps its sync with the transceiver" : "ERR:: Port 3 lost sync") + "\n";
    ziptest::ZipBuilder zip;
    zip.stored("etc/versionSW", "5.1.0\n").deflated("var/log/neptune.log", log);
    return std::make_shared<const IntercomFile>(zip.build(), "support.zip", std::nullopt);
}

}  // namespace

#include "QuitAsResultArrives.h"
#include "SideReadsPages.h"

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], quitChildFlag) == 0) quitChild(argc, argv, argv[2], argv[3], std::atoi(argv[4]), argv[5]);
    const bool smoke = bench::smokeRun(argc, argv);
    if (smoke) settlingMs = 20;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // No stored network system is looked for, no notes of the user's are touched.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Appearance::guessFromPalette();
    installKitLook();
    bench::OpenAnswering panels;
    panels.printsQuestions = false;
    setPanels(&panels);
    const std::string folder = home.path().toStdString();
    const shell::Dispatch dispatch = CLI::windowDispatch();
    std::printf("%-70s %9s %9s %9s\n", "action", "stall ms", "came ms", "then ms");
    // `--pages`: the cases of SideReadsPages.h alone.
    if (argc > 1 && std::string(argv[1]) == "--pages")
        return pageCases(smoke, argv[0], folder, dispatch, panels, argc > 2 ? argv[2] : "");
    const auto runs = [&](const char* family) {
        if (smoke || argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], family) == 0) return true;
        return false;
    };

    if (runs("dante")) {
        presetfixture::RigOptions rig;
        rig.devices = smoke ? 20 : 1000;
        rig.hears = 4;
        const std::string self = presetfixture::makePreset(rig);
        // The other save hears other devices on every channel: nearly every
        // subscription changed.
        rig.description = "Main stage, day 3";
        rig.hears = 5;
        const std::string other = write(folder + "/other-rig.xml", presetfixture::makePreset(rig));
        DanteWindow window(
            std::make_shared<const PresetIndex>(PresetParser::parse(std::string_view(self), "big-rig.xml", std::nullopt)));
        show(window);
        const std::string devices = number(rig.devices) + "-device";
        panels.path = other;
        print("Dante, Compare with another " + devices + " preset",
              measure([&] { window.perform({shell::MenuCommand::danteCompareWith, 0}); },
                      [&] { return window.compare().diff().has_value(); }));
        std::printf("  (%s changes)\n", number(int(window.compare().diff()->changes.size())).c_str());
        // Through the page's picker, so that the page shows the comparison made the other way.
        print("Dante, the comparison the other way",
              measure([&] { dynamic_cast<ComparePage&>(*window.page()).agePicker()->setCurrentIndex(1); },
                      [&] { return !dynamic_cast<ComparePage&>(*window.page()).model().otherIsOlder(); }));
        // Two clicks in the sidebar, each its own action: the Overview page
        // of the whole rig, then the Compare page again.
        print("Dante, the Overview page, leaving Compare",
              measure([&] { window.setSelection(SidebarItem::of(SidebarItem::Case::overview)); },
                      [&] { return dynamic_cast<ComparePage*>(window.page()) == nullptr; }));
        print("Dante, the Compare page opened again",
              measure([&] { window.setSelection(SidebarItem::of(SidebarItem::Case::compare)); },
                      [&] { return dynamic_cast<ComparePage*>(window.page()) != nullptr; }));
        // A search typed on the Compare page, one key at a time, then cleared.
        const auto changesFor = [&](const std::string& typed) {
            auto* page = dynamic_cast<ComparePage*>(window.page());
            return page && page->model().query().raw() == typed;
        };
        for (const char* typed : {"s", "st", "sta", ""})
            print(std::string("Dante, Compare page, search \"") + typed + "\"",
                  measure([&] { window.searchField()->setText(QString::fromUtf8(typed)); }, [&] { return changesFor(typed); }));
        const int hosts = smoke ? 40 : 4000;
        panels.path = write(folder + "/site.json",
                            portolanfixture::systemFile(portolanfixture::largeSite(smoke ? 2 : 80, 48, hosts, rig.devices)));
        print("Dante, Import Network (a site of " + number(hosts) + " hosts)",
              measure([&] { window.perform({shell::MenuCommand::danteImportNetwork, 0}); },
                      [&] { return window.exporter().networkStamp() > 0; }));
    }
    if (runs("intercom")) {
        // The largest save the reader takes (its documents stay within 32 MiB).
        const int roles = smoke ? 24 : 20000;
        auto file = std::make_shared<const IntercomFile>(
            intercomtest::showSave({.roles = roles, .channels = 16, .keysPerRole = 4}), "big.cca", std::nullopt);
        auto notes = std::make_shared<NotesStore>(std::nullopt, "intercom", "sys-bench", "Bench", FileNotes{}, nullptr);
        IntercomWindow window(file, dispatch, notes);
        show(window);
        panels.path = write(folder + "/other.cca",
                            intercomtest::showSave({.roles = roles - roles / 10, .channels = 16, .keysPerRole = 3}));
        print("intercom, Compare with another " + number(roles) + "-role save",
              measure([&] { window.perform({shell::MenuCommand::intercomCompareWith, 0}); },
                      [&] { return window.compare().diff().has_value(); }));
        print("intercom, the comparison the other way",
              measure([&] { window.compare().setOtherIsOlder(!window.compare().otherIsOlder()); },
                      [&, before = window.compare().otherIsOlder()] { return window.compare().otherIsOlder() != before; }));
        FileNotes handed;
        handed.showName = "Handed";
        for (int role = 1; role <= roles; ++role) handed.set("role", role, "Note of role " + std::to_string(role));
        panels.path = write(folder + "/notes.json", NotesFile::encode({1, "intercom", "sys-bench", "Bench", handed}));
        print("intercom, Import Notes (a note for each of " + number(roles) + " roles)",
              measure([&] { window.perform({shell::MenuCommand::intercomImportNotes, 0}); },
                      [&] { return notes->notes().showName == "Handed"; }));
    }
    if (runs("intercom")) {
        // A Support Info snapshot whose unit log is as large as the reader
        // unpacks (64 MiB).
        const int lines = smoke ? 2000 : 600000;
        auto file = snapshotWithUnitLog(lines);
        // Open on another page, so that the log is read when chosen.
        IntercomWindow window(file, dispatch, nullptr, IntercomItem::of(IntercomItem::Case::overview));
        show(window);
        print("intercom, a unit log of " + number(lines) + " lines in a Support Info snapshot",
              measure([&] { window.setSelection(IntercomItem::log("var/log/neptune.log")); },
                      [&] {
                          auto* page = dynamic_cast<IntercomLogView*>(window.page());
                          return page && page->model().loaded();
                      }));
    }
    if (runs("switches")) {
        const int switches = smoke ? 6 : 300;
        const std::string older = folder + "/older", newer = folder + "/newer";
        std::filesystem::create_directories(older);
        std::filesystem::create_directories(newer);
        for (int i = 0; i < switches; ++i) {
            write(newer + "/switch-" + std::to_string(i) + ".cfg", bench::generatedSwitch(i, switches));
            // An older date of the folder, as different as real ones are at this
            // size: half the VLANs not yet made, every access port moved and
            // described otherwise, every management address another.
            write(older + "/switch-" + std::to_string(i) + ".cfg",
                  bench::generatedSwitch(i, switches,
                                         {.addressesRepeatEvery = 100, .lastVLAN = 2200, .accessVLANShift = 1,
                                          .portWord = "Stage port"}));
        }
        const auto rig = std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(newer));
        // The window opens on its Overview, whose findings cover every VLAN
        // of every switch: until they are on the page.
        std::unique_ptr<SwitchWindow> opened;
        print("switches, the window of " + number(switches) + " configurations, until its Overview has its checks",
              measure(
                  [&] {
                      opened = std::make_unique<SwitchWindow>(rig, std::nullopt, nullptr,
                                                              SwitchOpeners::throughDispatch(dispatch));
                      show(*opened);
                  },
                  [&] {
                      auto* overview = dynamic_cast<SwitchOverview*>(opened->page());
                      return overview && overview->model().checksMade;
                  }));
        SwitchWindow& window = *opened;
        // The question whether to choose a file or a folder is answered
        // "file"; the panel answers with the folder all the same.
        panels.path = older;
        print("switches, Compare with a folder of " + number(switches) + " configurations",
              measure([&] { window.perform({shell::MenuCommand::switchCompareWith, 0}); },
                      [&] { return window.compareModel().changes().has_value(); }));
        std::printf("  (%s changes)\n", number(int(window.compareModel().changes()->size())).c_str());
        print("switches, the comparison the other way",
              measure([&] { dynamic_cast<SwitchCompareView&>(*window.page()).choiceButton(false)->click(); },
                      [&] { return !dynamic_cast<SwitchCompareView&>(*window.page()).pageModel().otherIsOlder; }));
        // A search typed on the Compare page, one key at a time, then cleared.
        const auto changesFor = [&](const std::string& typed) {
            auto* page = dynamic_cast<SwitchCompareView*>(window.page());
            return page && page->pageModel().changes && page->pageModel().changes->query.raw() == typed;
        };
        for (const char* typed : {"v", "vl", "vla", ""})
            print(std::string("switches, Compare page, search \"") + typed + "\"",
                  measure([&] { window.searchField()->setText(QString::fromUtf8(typed)); }, [&] { return changesFor(typed); }));
        for (int arrival : {1, 2}) {
            std::vector<double> quits;
            for (int run = 0; run < (smoke ? 1 : 3); ++run)
                quits.push_back(quitAsCompareArrives(argv[0], older, newer, arrival, folder));
            printQuits(arrival == 1 ? "switches, a quit as the comparison arrives" : "switches, a quit as the other way arrives",
                       quits);
        }
        window.searchField()->clear();
        print("switches, the VLANs page",
              measure([&] { window.setSelection(SwitchItem::of(SwitchItem::Case::vlans)); },
                      [&] {
                          auto* page = dynamic_cast<SwitchVLANsView*>(window.page());
                          return page && page->model().built;
                      }));
        std::printf("  (%s VLANs)\n",
                    number(int(dynamic_cast<SwitchVLANsView&>(*window.page()).model().table.rows.size())).c_str());
        // Its filter typed one key at a time ("300" keeps every row: each is
        // on 300 of 300 switches), then cleared.
        const auto vlansFor = [&](const std::string& typed) {
            auto* page = dynamic_cast<SwitchVLANsView*>(window.page());
            return page && page->model().built && page->model().table.query.raw() == typed;
        };
        for (const char* typed : {"3", "30", "300", "3000", ""})
            print(std::string("switches, VLANs page, filter \"") + typed + "\"",
                  measure([&] { window.searchField()->setText(QString::fromUtf8(typed)); }, [&] { return vlansFor(typed); }));
        // The other pages that follow the search, each visited and then
        // searched (not in a smoke run: nothing of this benchmark's own).
        const std::pair<SwitchItem::Case, const char*> otherPages[] = {{SwitchItem::Case::overview, "Overview"},
                                                                       {SwitchItem::Case::av, "AV"},
                                                                       {SwitchItem::Case::management, "Management"},
                                                                       {SwitchItem::Case::checks, "Checks"},
                                                                       {SwitchItem::Case::device, "first switch's"}};
        for (const auto& [page, name] : otherPages) {
            if (smoke) break;
            // The last: one switch's own page, of its 4,094 VLANs and its ports.
            const SwitchItem item = page == SwitchItem::Case::device
                                        ? SwitchItem::device(window.rig().switches().front().key)
                                        : SwitchItem::of(page);
            print(std::string("switches, the ") + name + " page",
                  measure([&] { window.setSelection(item); }, [&] { return window.selection() == item && window.page(); }));
            QWidget* before = window.page();
            // A switch's page takes the search itself; the others are made anew.
            const auto searched = [&] {
                if (auto* device = dynamic_cast<SwitchPageView*>(window.page()))
                    return device->model().vlans.query.raw() == "unit1";
                return window.page() != before;
            };
            print(std::string("switches, ") + name + " page, search \"unit1\"",
                  measure([&] { window.searchField()->setText(QStringLiteral("unit1")); }, searched));
            window.searchField()->clear();
        }
        print("switches, the Links page of " + number(switches) + " configurations",
              measure([&] { window.setSelection(SwitchItem::of(SwitchItem::Case::links)); },
                      [&] {
                          auto* page = dynamic_cast<SwitchLinksPage*>(window.page());
                          return page && page->model().built;
                      }));
        const int drawn = smoke ? 40 : 20000;
        panels.path = write(folder + "/tech-support.zip",
                            engagetest::techSupport("Site", engagetest::gridDrawing(drawn, true)).build());
        // Until the Links page shows the drawing's links checked.
        print("switches, Engage's drawing of " + number(drawn) + " switches against them",
              measure([&] { window.exporter().chooseTopologyFile(&window); },
                      [&] {
                          auto* page = dynamic_cast<SwitchLinksPage*>(window.page());
                          return window.topologyModel().comparison().has_value() && page && page->model().built &&
                                 page->model().tables.size() > 1;
                      }));
        // A search typed on the Links page, one key at a time, then cleared.
        const auto linksFor = [&](const std::string& typed) {
            auto* page = dynamic_cast<SwitchLinksPage*>(window.page());
            return page && !page->tables().empty() && page->query().raw() == typed;
        };
        for (const char* typed : {"s", "sw", "swi", ""})
            print(std::string("switches, Links page, search \"") + typed + "\"",
                  measure([&] { window.searchField()->setText(QString::fromUtf8(typed)); }, [&] { return linksFor(typed); }));
        print("switches, the Topology page of the drawing",
              measure([&] { window.setSelection(SwitchItem::of(SwitchItem::Case::topology)); },
                      [&] {
                          // Drawn: parsed, and the tiles in view drawn.
                          auto* page = dynamic_cast<SwitchTopologyView*>(window.page());
                          return page && page->sheet() && page->sheet()->settled() &&
                                 page->sheet()->tiles().tileCount() > 0 && !page->sheet()->drawingAway();
                      }));
        const auto multicastFor = [&](const std::string& typed) {
            auto* page = dynamic_cast<SwitchMulticastView*>(window.page());
            return page && page->model().built && page->model().igmp.query.raw() == typed;
        };
        print("switches, the Multicast page of " + number(switches) + " configurations",
              measure([&] { window.setSelection(SwitchItem::of(SwitchItem::Case::multicast)); },
                      [&] { return multicastFor(""); }));
        // A search typed on the Multicast page, one key at a time, then cleared.
        for (const char* typed : {"s", "sw", "swi", ""})
            print(std::string("switches, Multicast page, search \"") + typed + "\"",
                  measure([&] { window.searchField()->setText(QString::fromUtf8(typed)); },
                          [&] { return multicastFor(typed); }));
    }
    if (runs("console")) {
        const int lines = smoke ? 2000 : 3000000;
        const std::string text = bench::engineLogText(lines);
        auto file = std::make_shared<const ConsoleFile>(
            ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()), "Log.txt", std::nullopt);
        ConsoleWindow window(file);
        show(window);
        const auto loadsShown = [&] {
            auto* page = dynamic_cast<ConsoleLoadsView*>(window.page());
            return page && page->table() && page->model().size() > 0;
        };
        const std::string log = "a " + number(lines) + "-line log";
        print("console, Session loads of " + log + ", first visit",
              measure([&] { window.setSelection(ConsoleItem::of(ConsoleItem::Case::loads)); }, loadsShown));
        measure([&] { window.setSelection(ConsoleItem::of(ConsoleItem::Case::overview)); }, [] { return true; });
        print("console, Session loads, second visit",
              measure([&] { window.setSelection(ConsoleItem::of(ConsoleItem::Case::loads)); }, loadsShown));
        print("console, Session loads, a search typed",
              measure([&] { window.searchField()->setText(QStringLiteral("show")); },
                      [&] {
                          auto* page = dynamic_cast<ConsoleLoadsView*>(window.page());
                          return page && page->model().query.raw() == "show";
                      }));
        window.searchField()->clear();
        const auto linesShown = [&](const char* search) {
            auto* page = dynamic_cast<ConsoleLogView*>(window.page());
            return page && !page->model().shown().empty() && page->model().query().raw() == search;
        };
        print("console, Log page of " + log, measure([&] { window.setSelection(ConsoleItem::of(ConsoleItem::Case::log)); },
                                                     [&] { return linesShown(""); }));
        print("console, Log page, a search typed",
              measure([&] { window.searchField()->setText(QStringLiteral("session")); }, [&] { return linesShown("session"); }));
        window.searchField()->clear();
        measure([&] { window.setSelection(ConsoleItem::of(ConsoleItem::Case::loads)); }, loadsShown);
        print("console, Log page, second visit",
              measure([&] { window.setSelection(ConsoleItem::of(ConsoleItem::Case::log)); }, [&] { return linesShown(""); }));
    }
    // The pages' cases run with every family, not when families are named.
    return smoke || argc < 2 ? pageCases(smoke, argv[0], folder, dispatch, panels, "") : 0;
}
