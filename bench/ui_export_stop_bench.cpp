// How soon an export stops when it is asked to: every export kind of each
// window family, on a large generated input (a console log of a million
// lines, a 1,000-device Dante preset, an intercom save of 4,000 roles, a rig
// of 300 switches whose trunks carry every VLAN), started through the
// window's own command, then stopped a moment later in the two ways the
// user has: Cancel on its card (Escape too), and quitting (Ctrl+Q and
// SIGTERM, SIGINT, SIGHUP, which stop every export and wait for it). It
// prints, for each, where the export was and how long the stop took to end
// it, and for Cancel how long until its card has gone from the window too;
// the goal is half a second. The folder must hold nothing afterwards.
// A dense 1,000-device preset (every device hears 64 others) is exported
// too, as its whole report and as its signal-flow map alone: a map of
// thousands of sheets, whose layout, tiling, flags and drawing each take
// seconds. Besides Cancel and quitting, each export is also cancelled and
// its window closed at once (Ctrl+W), and the time taken until the export
// has ended and the window is gone: no drawing may run on without it.
//   ui_export_stop_bench [--smoke] [word...] [moment-ms...]
// The stop comes 50 and 300 ms after the start unless moments are given;
// words keep only the exports whose family or name holds one of them
// ("dense", "switches").
// --smoke: once, on the smallest inputs, stopped at once. On the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/ConsoleFile.h"
#include "intercom/ArcadiaGenerator.h"
#include "intercom/IntercomFile.h"
#include "intercom/NotesStore.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "reports/PatchReport.h"
#include "switches/SwitchFile.h"
#include "windows/common/ExportJob.h"
#include "windows/common/ExportProgressSheet.h"
#include "windows/common/Panels.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/dante/DanteWindow.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/switches/SwitchWindow.h"

#include "AnsweringPanels.h"
#include "EngineLogText.h"
#include "GeneratedSwitch.h"

using namespace rigmere;

namespace {

struct Export {
    std::string family;
    std::string what;
    std::function<shell::DocumentPage*()> window;
    shell::Command command;
};

std::vector<Export> exports(bool smoke) {
    std::vector<Export> all;

    const int lines = smoke ? 2000 : 1000000;
    const std::string logText = bench::engineLogText(lines);
    const auto log = ConsoleFile::open(
        ByteView(reinterpret_cast<const uint8_t*>(logText.data()), logText.size()), "Log.txt", std::nullopt);
    all.push_back({"console", std::to_string(lines) + "-line log, Log CSV", [log] { return new ConsoleWindow(log); },
                   {shell::MenuCommand::consoleExportCSV, int(ConsoleCSVKind::log)}});

    presetfixture::RigOptions rig;
    rig.devices = smoke ? 20 : 1000;
    rig.hears = 4;
    const std::string xml = presetfixture::makePreset(rig);
    const auto index =
        std::make_shared<const PresetIndex>(PresetParser::parse(std::string_view(xml), "bench.xml", std::nullopt));
    const std::string devices = std::to_string(rig.devices) + "-device preset, ";
    all.push_back({"dante", devices + "patch report PDF", [index] { return new DanteWindow(index); },
                   {shell::MenuCommand::danteExportPDF, 0}});

    presetfixture::RigOptions denseRig;
    denseRig.devices = smoke ? 20 : 1000;
    denseRig.hears = smoke ? 8 : 64;
    const std::string denseXml = presetfixture::makePreset(denseRig);
    const auto dense =
        std::make_shared<const PresetIndex>(PresetParser::parse(std::string_view(denseXml), "dense.xml", std::nullopt));
    const std::string denseText = "dense " + std::to_string(denseRig.devices) + "-device, ";
    all.push_back({"dante", denseText + "patch report PDF", [dense] { return new DanteWindow(dense); },
                   {shell::MenuCommand::danteExportPDF, 0}});
    all.push_back({"dante", denseText + "map-only PDF",
                   [dense] {
                       auto* window = new DanteWindow(dense);
                       PatchReportOptions& options = window->exporter().pdfOptions;
                       options.summary = options.sourcesList = options.patchList = options.devicePages = false;
                       return window;
                   },
                   {shell::MenuCommand::danteExportPDF, 0}});
    for (const auto& [kind, name] : {std::pair{CSVKind::patch, "patch CSV"}, {CSVKind::channels, "channels CSV"}})
        all.push_back({"dante", devices + name, [index] { return new DanteWindow(index); },
                       {shell::MenuCommand::danteExportCSV, int(kind)}});

    const int roles = smoke ? 24 : 4000;
    const auto save = std::make_shared<const IntercomFile>(
        intercomtest::showSave({.roles = roles, .channels = 40, .keysPerRole = 12}), "big.cca", std::nullopt);
    const auto intercomWindow = [save] {
        // Notes kept in memory: nothing reaches the user's store.
        auto notes = std::make_shared<NotesStore>(std::nullopt, "intercom", save->index()->system().systemId,
                                                  save->systemName(), FileNotes(), nullptr);
        return new IntercomWindow(save, shell::Dispatch{}, notes);
    };
    const std::string rolesText = std::to_string(roles) + "-role save, ";
    all.push_back({"intercom", rolesText + "roles report PDF", intercomWindow, {shell::MenuCommand::intercomExportPDF, 0}});
    for (const auto& [kind, name] :
         {std::pair{IntercomCSVKind::roles, "roles CSV"}, {IntercomCSVKind::channels, "channels CSV"}})
        all.push_back({"intercom", rolesText + name, intercomWindow, {shell::MenuCommand::intercomExportCSV, int(kind)}});

    const int units = smoke ? 4 : 300;
    std::vector<SwitchFile::FolderFile> files;
    for (int unit = 0; unit < units; ++unit)
        files.push_back({"unit" + std::to_string(unit) + ".cfg", bench::generatedSwitch(unit, units), std::nullopt});
    const auto switches = std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(files, "bench", {}));
    const std::string unitsText = std::to_string(units) + "-switch rig, ";
    for (const auto& [kind, name] : {std::pair{SwitchCSVKind::ports, "ports CSV"},
                                     {SwitchCSVKind::vlans, "VLANs CSV"},
                                     {SwitchCSVKind::checks, "checks CSV"},
                                     {SwitchCSVKind::settings, "settings CSV"}})
        all.push_back({"switches", unitsText + name,
                       [switches] { return new SwitchWindow(switches, std::nullopt, nullptr, {}); },
                       {shell::MenuCommand::switchExportCSV, int(kind)}});
    return all;
}

const char* stageName(WorkProgress::Stage stage) {
    switch (stage) {
        case WorkProgress::Stage::making: return "making";
        case WorkProgress::Stage::counting: return "laying out";
        case WorkProgress::Stage::drawing: return "drawing";
        case WorkProgress::Stage::writing: return "writing";
    }
    return "?";
}

// One turn of the event loop, as the program's own loop makes it: with the
// objects let go of later (an ended export's job) deleted too.
void turn() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop for `ms`, or until no export is left.
void runFor(double ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() / 1e6 < ms && ExportJob::running() > 0) turn();
}

// Cancels the export as the user does, with the Cancel button of its card;
// before the card shows, through the job.
void cancelAsTheUser(QWidget* window, ExportJob* job) {
    if (const ExportProgressSheet* sheet = ExportProgressSheet::of(window))
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == QStringLiteral("Cancel")) {
                button->click();
                return;
            }
    job->cancel();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool smoke = false;
    std::vector<double> moments;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            smoke = true;
        else if (std::isalpha(static_cast<unsigned char>(argv[i][0])))
            words.emplace_back(argv[i]);
        else
            moments.push_back(std::atof(argv[i]));
    }
    auto chosen = [&](const Export& e) {
        return words.empty() || std::any_of(words.begin(), words.end(), [&](const std::string& word) {
                   return e.family.find(word) != std::string::npos || e.what.find(word) != std::string::npos;
               });
    };
    // Early in the making, and well into it.
    if (moments.empty()) moments = {50, 300};
    if (smoke) moments = {0};

    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("export.out"));
    bench::AnsweringPanels panels(target);
    setPanels(&panels);
    int failures = 0;
    std::printf("%-9s %-36s %-7s %6s %-22s %10s %8s %6s\n", "family", "export", "stop", "after", "where it was",
                "stopped ms", "card ms", "left");
    for (const Export& e : exports(smoke)) {
        if (!chosen(e)) continue;
        for (const double momentMs : moments)
        for (const char* way : {"cancel", "quit", "close"}) {
            std::unique_ptr<shell::DocumentPage> window(e.window());
            window->resize(1280, 800);
            window->show();
            QCoreApplication::processEvents();
            window->perform(e.command);
            if (ExportJob::running() == 0) {
                std::printf("%-9s %-36s %-7s (no export started)\n", e.family.c_str(), e.what.c_str(), way);
                ++failures;
                continue;
            }
            runFor(momentMs);
            std::string where = "ended before the stop";
            double stoppedMs = 0, cardMs = -1;
            if (ExportJob::running() > 0) {
                ExportJob* job = ExportJob::unfinished().back();
                const WorkProgress::Snapshot at = job->progress();
                char place[64];
                if (at.done <= 0)
                    std::snprintf(place, sizeof place, "%s", stageName(at.stage));
                else if (at.total <= 0)
                    std::snprintf(place, sizeof place, "%s %lld", stageName(at.stage), (long long)at.done);
                else
                    std::snprintf(place, sizeof place, "%s %lld/%lld", stageName(at.stage), (long long)at.done,
                                  (long long)at.total);
                where = place;
                QElapsedTimer clock;
                clock.start();
                if (std::strcmp(way, "cancel") == 0) {
                    cancelAsTheUser(window.get(), job);
                    while (ExportJob::running() > 0) turn();
                    stoppedMs = clock.nsecsElapsed() / 1e6;
                    auto cardShown = [&] {
                        const ExportProgressSheet* sheet = ExportProgressSheet::of(window.get());
                        return sheet && sheet->isVisible();
                    };
                    while (cardShown() && clock.nsecsElapsed() < 10'000'000'000LL) turn();
                    cardMs = clock.nsecsElapsed() / 1e6;
                } else if (std::strcmp(way, "close") == 0) {
                    // Cancel, then Ctrl+W: the window stays while its export
                    // runs, and goes once it has ended.
                    cancelAsTheUser(window.get(), job);
                    window->close();
                    while (ExportJob::running() > 0 || window->isVisible()) turn();
                } else {
                    ExportJob::stopAll();
                }
                if (cardMs < 0) stoppedMs = clock.nsecsElapsed() / 1e6;
            }
            runFor(60000);  // one that ended by itself is written and gone
            const qsizetype left =
                QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size();
            const bool stopped = where != "ended before the stop";
            char card[16] = "";
            if (cardMs >= 0) std::snprintf(card, sizeof card, "%.0f", cardMs);
            std::printf("%-9s %-36s %-7s %6.0f %-22s %10.0f %8s %6lld\n", e.family.c_str(), e.what.c_str(), way,
                        momentMs, where.c_str(), stoppedMs, card, (long long)(stopped ? left : 0));
            std::fflush(stdout);
            if (stopped && left != 0) ++failures;
            QFile::remove(target);
        }
    }
    setPanels(nullptr);
    // A smoke run fails too when an export did not start or a stop left a file.
    return failures ? 1 : 0;
}
