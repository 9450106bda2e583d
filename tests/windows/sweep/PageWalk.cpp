/*
 * Turns a fixture into the things a sweep checks: its pages as live widgets, and its reports as
 * PDFs with a record of their text. The fixture's family picks the branch in shots() and pdfs(),
 * and small openers read the files and throw when one is of the wrong kind. walk() stages each
 * shot in each appearance, lets settle() finish the put-off work, and only then calls the visitor.
 * The appearance is shared by the whole process, so walk() puts it back at the end.
 */
#include "PageWalk.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLayout>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "ShownTexts.h"
#include "app/CommandLine.h"
#include "app/OpenedFile.h"
#include "app/WindowDispatch.h"
#include "network/NetworkModel.h"
#include "preset/PresetDiff.h"
#include "reports/IntercomChangesReport.h"
#include "reports/IntercomRolesReport.h"
#include "reports/PatchReport.h"
#include "windows/common/Appearance.h"
#include "windows/common/ReadQueue.h"
#include "windows/console/ConsoleShots.h"
#include "windows/dante/DanteShots.h"
#include "windows/intercom/IntercomShots.h"
#include "windows/shell/DocumentWindow.h"
#include "windows/switches/SwitchShots.h"

namespace rigmere::test::walk {

namespace {

// A render run with no steering variable set.
const RenderShots::Environment plainEnvironment{};

// The moment the reports say they were made, so their text is the same on every run.
constexpr Instant reportMoment{1'714'570'200'000'000};

// The network is matched against the preset the index already holds, so the index is made first.
// Without a network in the fixture none is set.
std::shared_ptr<PresetIndex> danteIndex(const Fixture& fixture) {
    auto index = std::make_shared<PresetIndex>(CLI::readPreset(fixture.path));
    if (fixture.network) index->setNetwork(NetworkSource::match(NetworkSource::open(*fixture.network), index->preset()));
    return index;
}

// Throws instead of returning null, so callers use the result without a check, and the message
// names the path at fault.
std::shared_ptr<const IntercomFile> intercomFile(const std::string& path) {
    auto file = OpenedFile::read(path).intercom();
    if (!file) throw std::runtime_error(path + " is no intercom file");
    return file;
}

std::shared_ptr<const SwitchRig> switchRig(const std::string& path) {
    auto rig = OpenedFile::read(path).switches();
    if (!rig) throw std::runtime_error(path + " is no switch configuration");
    return rig;
}

// A report made with a recording of what it composed and a tracing of
// what it painted.
template <typename Make>
Pdf report(const std::string& name, Make make) {
    // The passes hold bare pointers to this record and to the recorder, so both must live until
    // make() returns.
    Pdf pdf;
    pdf.name = name;
    TextRecorder painted({20000, 20000}, 72);
    PDFRender::Passes passes;
    passes.drawingRecording = &pdf.composed;
    passes.tracing = &painted;
    pdf.bytes = make(&passes);
    // Read only after make() has run, since the recorder fills while the report is painted.
    pdf.painted = painted.texts();
    return pdf;
}

}  // namespace

const char* familyName(Family family) {
    switch (family) {
        case Family::dante: return "dante";
        case Family::intercom: return "intercom";
        case Family::console: return "console";
        case Family::switches: return "switches";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns of unhandled values can point out a new family.
    return "?";
}

// Taking the detail column's 960 by 640 off Dante's size leaves 244 across for sidebar and handle,
// and 39 down for the toolbar. A value outside the enumeration gets an invalid size.
QSize leastWindowSize(Family family) {
    switch (family) {
        case Family::dante: return {1204, 679};
        case Family::intercom: return {1181, 672};
        case Family::console: return {1184, 679};
        case Family::switches: return {1184, 677};
    }
    return {};
}

QSize defaultWindowSize() { return shell::DocumentWindow::defaultSize; }

std::vector<CameraShot> shots(const Fixture& fixture) {
    switch (fixture.family) {
        case Family::dante: {
            // Stays null when the fixture names no older save, and is handed on that way; the
            // intercom and switch branches do the same.
            std::shared_ptr<const PresetIndex> older;
            if (fixture.compareWith) older = std::make_shared<const PresetIndex>(CLI::readPreset(*fixture.compareWith));
            return danteShots(plainEnvironment, danteIndex(fixture), older, CLI::windowDispatch());
        }
        case Family::intercom: {
            std::shared_ptr<const IntercomIndex> older;
            if (fixture.compareWith) older = CLI::configuration(intercomFile(*fixture.compareWith));
            return intercomShots(plainEnvironment, intercomFile(fixture.path), fixture.notes, older,
                                 CLI::windowDispatch());
        }
        case Family::console: {
            auto file = OpenedFile::read(fixture.path).console();
            if (!file) throw std::runtime_error(fixture.path + " is no console file");
            return consoleShots(plainEnvironment, file);
        }
        case Family::switches: {
            std::shared_ptr<const SwitchRig> older;
            if (fixture.compareWith) older = switchRig(*fixture.compareWith);
            std::shared_ptr<const SwitchRig> rig = switchRig(fixture.path);
            // Only the Engage part of the second file is taken, and the rig is const, so the two
            // are joined in a new rig that replaces the first.
            if (fixture.engage) rig = std::make_shared<const SwitchRig>(rig->with(switchRig(*fixture.engage)->engage()));
            return switchShots(plainEnvironment, rig, older,
                               SwitchOpeners::throughDispatch(CLI::windowDispatch()));
        }
    }
    return {};
}

void settle() {
    // Views put work off with posted events and zero-time timers, which may
    // post more; a few rounds finish every chain the windows make.
    const auto rounds = [] {
        for (int round = 0; round < 6; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    };
    // Comes before the count of pending reads, because a posted event may be what asks for the
    // file.
    rounds();
    // A file a step asked for (a recent row pressed) is read away from the
    // main thread; its window or its failure belongs to the step, and must
    // come while the view that asked is still there.
    if (ReadQueue::pending() == 0) return;
    // Bounds the wait: after 60 seconds the walk goes on even if a read is still pending.
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    // Events are handled during the wait, in turns of at most 20 ms, so that the count and the
    // deadline are looked at again soon.
    while (ReadQueue::pending() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // A window or failure that came with the read puts off work of its own, which these rounds
    // finish.
    rounds();
}

void walk(const Fixture& fixture, const Frame& frame, const std::function<void(const Visit&)>& visit) {
    const bool wasDark = Appearance::isDark();
    // Restores in a destructor, so the appearance comes back even when a visitor or a file opener
    // throws.
    struct Restore {
        bool dark;
        ~Restore() { Appearance::setDark(dark); }
    } restore{wasDark};
    for (const CameraShot& shot : shots(fixture)) {
        for (bool dark : frame.appearances) {
            // Set before staging, so the view is built under the appearance it is visited in. Each
            // appearance gets a new view.
            Appearance::setDark(dark);
            const std::unique_ptr<QWidget> view = RenderCamera::stage(shot, dark, frame.pageSize);
            settle();
            QWidget* window = view.get();
            if (!shot.alone()) {
                view->layout()->activate();
                // A page is staged inside a shot window whose layout holds the family's window as
                // its first item; a view alone is its own window.
                window = view->layout()->itemAt(0)->widget();
            }
            visit({shot.name, view.get(), window, dark, shot.alone()});
            // The view is destroyed at the end of this turn, so a visitor must not keep the
            // pointers it was given.
            view->hide();
        }
    }
}

std::vector<Pdf> pdfs(const Fixture& fixture) {
    std::vector<Pdf> out;
    switch (fixture.family) {
        case Family::dante: {
            const auto index = danteIndex(fixture);
            out.push_back(report("patch-report", [&](PDFRender::Passes* passes) {
                return Reports::patchReport(*index, PatchReportOptions{}, reportMoment, passes);
            }));
            if (fixture.compareWith) {
                // The older preset goes first and the fixture's own second; the intercom
                // comparison below keeps the same order.
                const PresetDiff diff = PresetDiff::compare(CLI::readPreset(*fixture.compareWith), index->preset());
                out.push_back(report("changes-report", [&](PDFRender::Passes* passes) {
                    return Reports::compareReport(diff, reportMoment, passes);
                }));
            }
            break;
        }
        case Family::intercom: {
            const auto file = intercomFile(fixture.path);
            // An event-log export holds no configuration to report.
            if (!file->index()) break;
            const auto index = CLI::configuration(file);
            out.push_back(report("roles-report", [&](PDFRender::Passes* passes) {
                return Reports::intercomReport(*index, fixture.notes, {}, file->stations(), passes);
            }));
            if (fixture.compareWith) {
                const auto diff = CLI::intercomDiff(*fixture.compareWith, fixture.path);
                // The message blames the older file, as the fixture's own has already been opened
                // as an intercom file above.
                if (!diff) throw std::runtime_error(*fixture.compareWith + " is no intercom file");
                out.push_back(report("changes-report", [&](PDFRender::Passes* passes) {
                    return Reports::intercomChangesReport(*diff, fixture.notes, passes);
                }));
            }
            break;
        }
        case Family::console:
        case Family::switches:
            break;
    }
    return out;
}

std::string pdfText(const QByteArray& pdf) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("report.pdf")).toStdString();
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before pdftotext opens it. The folder goes when the function returns.
    std::ofstream(path, std::ios::binary).write(pdf.constData(), pdf.size());
    std::string text;
    // The lone dash sends the text to standard output, and error messages are dropped. If the tool
    // is missing or fails before writing, the result is an empty string, not an exception.
    if (FILE* pipe = ::popen(("pdftotext -enc UTF-8 '" + path + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        // Appends just the bytes read, until a read gives none: 10,000 bytes arrive as 4096, 4096
        // and 1808.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

}  // namespace rigmere::test::walk
