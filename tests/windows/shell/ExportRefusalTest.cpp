#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <sys/stat.h>

#include "ShellTestSupport.h"
#include "console/ConsoleCsv.h"
#include "intercom/IntercomCsv.h"
#include "preset/PresetCsv.h"
#include "switches/SwitchCsv.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/model/ReadFiles.h"
#include "windows/dante/DanteWindow.h"
#include "windows/shell/ShellParts.h"
#include "windows/switches/SwitchWindow.h"

using namespace rigmere;
using namespace rigmere::shelltest;
namespace fs = std::filesystem;

namespace {

// Every file a window reads is a copy in the test's own folder, so a write
// that should have been refused spoils nothing shipped.
class ExportRefusalTest : public ShellFixture {
protected:
    shell::DocumentController& shell() {
        if (!controller) {
            parts = shell::builtInParts(CLI::windowDispatch());
            make();
        }
        return *controller;
    }

    std::string copy(const char* example, const char* as = nullptr) {
        const fs::path to = fs::path(dir.path().toStdString()) / (as ? as : example);
        fs::copy(shelltest::example(example), to, fs::copy_options::recursive);
        return to.string();
    }

    std::string link(const std::string& to, const char* name) {
        const fs::path at = fs::path(dir.path().toStdString()) / name;
        fs::create_symlink(to, at);
        return at.string();
    }

    static std::string bytes(const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    shell::DocumentWindow* windowOf(const std::string& fileName) {
        for (auto* window : shell().documentWindows())
            if (window->windowTitle() == QString::fromStdString(fileName)) return window;
        return nullptr;
    }

    // Exports through `window`'s menu command to `target`: the export must be
    // refused with an alert naming the file it would have overwritten, and the
    // file must be as it was.
    void expectRefused(shell::DocumentWindow* window, shell::Command command, const std::string& target,
                       const std::string& readFile, const std::string& what) {
        ASSERT_TRUE(window) << what;
        const std::string before = bytes(readFile);
        ASSERT_FALSE(before.empty()) << what;
        fakePanels.pathReplies.push_back(QString::fromStdString(target));
        const size_t alerts = fakePanels.alerts.size();
        shell().perform(window, window->page(), command);
        ASSERT_EQ(fakePanels.alerts.size(), alerts + 1) << what;
        const test::ShownAlert& alert = fakePanels.alerts.back();
        EXPECT_EQ(alert.title, QStringLiteral("Export failed")) << what;
        const QString name = QString::fromStdString(fs::path(target).filename().string());
        EXPECT_TRUE(alert.message.startsWith(QStringLiteral("Could not write ") + name + QStringLiteral(": it is ")))
            << what << ": " << alert.message.toStdString();
        EXPECT_TRUE(alert.message.endsWith(QStringLiteral(", and Rigmere never writes over a file it reads.")))
            << what << ": " << alert.message.toStdString();
        EXPECT_EQ(bytes(readFile), before) << what;
    }

    static shell::Command command(shell::MenuCommand id, auto kind) { return {id, static_cast<int>(kind)}; }
};

}  // namespace

TEST_F(ExportRefusalTest, NoWindowExportsOverTheDocumentItOrAnotherWindowShows) {
    const std::string preset = copy("festival-stage.xml");
    const std::string intercom = copy("riverside-arena_2024-05-01_14-30.cca");
    const std::string console = copy("tour-show.ses");
    const std::string switchFile = copy("switch-stage-managed.cfg");
    for (const std::string& path : {preset, intercom, console, switchFile}) shell().openDocument(path);
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(shell().documentWindows().size(), 4u);

    const auto danteCSV = command(shell::MenuCommand::danteExportCSV, CSVKind::patch);
    const auto intercomCSV = command(shell::MenuCommand::intercomExportCSV, IntercomCSVKind::channels);
    const auto consoleCSV = command(shell::MenuCommand::consoleExportCSV, ConsoleCSVKind::channels);
    const auto switchCSV = command(shell::MenuCommand::switchExportCSV, SwitchCSVKind::ports);
    auto* dante = windowOf("festival-stage.xml");
    // Each kind over its own document, by its path and through a link to it.
    expectRefused(dante, danteCSV, preset, preset, "preset, its own path");
    expectRefused(dante, danteCSV, link(preset, "preset-link.xml"), preset, "preset, a link");
    expectRefused(dante, command(shell::MenuCommand::danteExportPDF, 0), preset, preset, "preset, the report");
    expectRefused(windowOf("riverside-arena_2024-05-01_14-30.cca"), intercomCSV, intercom, intercom, "intercom");
    expectRefused(windowOf("tour-show.ses"), consoleCSV, console, console, "console");
    expectRefused(windowOf("switch-stage-managed.cfg"), switchCSV, switchFile, switchFile, "switch");
    // Another window's document, and another spelling of its path.
    expectRefused(windowOf("tour-show.ses"), consoleCSV, preset, preset, "console over the preset");
    const std::string respelled = (fs::path(dir.path().toStdString()) / "." / "festival-stage.xml").string();
    expectRefused(windowOf("switch-stage-managed.cfg"), switchCSV, respelled, preset, "switch over the preset");
    EXPECT_TRUE(fakePanels.alerts.back().message.contains(QString::fromStdString(preset)));

    // Once the window has gone, its file is only a file.
    dante->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::string before = bytes(preset);
    fakePanels.pathReplies.push_back(QString::fromStdString(preset));
    shell().perform(windowOf("tour-show.ses"), windowOf("tour-show.ses")->page(), consoleCSV);
    ASSERT_TRUE(test::finishExports());
    EXPECT_NE(bytes(preset), before);
    EXPECT_FALSE(bytes(preset).empty());
}

TEST_F(ExportRefusalTest, NoExportOverAComparedFileANetworkSystemADrawingOrAFolderMember) {
    const std::string preset = copy("festival-stage.xml");
    const std::string older = copy("festival-stage.xml", "festival-stage-before.xml");
    const std::string network = copy("festival-stage-network.json");
    const std::string folder = copy("riverside-switches", "rig");
    const std::string drawing = copy("riverside-arena-techsupport.zip");
    shell().openDocument(preset);
    shell().openFolder(folder);
    ASSERT_TRUE(test::finishReads());
    // The controller's windows, held through guards across the reads below.
    QPointer<shell::DocumentWindow> dante = windowOf("festival-stage.xml");
    ASSERT_TRUE(dante);
    ASSERT_EQ(shell().folderWindows().size(), 1u);
    QPointer<shell::DocumentWindow> rigWindow = shell().folderWindows()[0];
    const auto danteCSV = command(shell::MenuCommand::danteExportCSV, CSVKind::devices);
    const auto switchCSV = command(shell::MenuCommand::switchExportCSV, SwitchCSVKind::vlans);

    fakePanels.pathReplies.push_back(QString::fromStdString(older));
    shell().perform(dante, dante->page(), {shell::MenuCommand::danteCompareWith, 0});
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(dante && rigWindow);
    ASSERT_TRUE(dynamic_cast<DanteWindow*>(dante->page())->compare().diff());
    expectRefused(dante, command(shell::MenuCommand::danteExportCSV, CSVKind::compare), older, older, "compared");

    fakePanels.pathReplies.push_back(QString::fromStdString(network));
    shell().perform(dante, dante->page(), {shell::MenuCommand::danteImportNetwork, 0});
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(dante && rigWindow);
    ASSERT_TRUE(dynamic_cast<DanteWindow*>(dante->page())->index().network());
    fakePanels.alerts.clear();
    expectRefused(rigWindow, switchCSV, network, network, "network system");

    auto* rig = dynamic_cast<SwitchWindow*>(rigWindow->page());
    ASSERT_TRUE(rig);
    fakePanels.pathReplies.push_back(QString::fromStdString(drawing));
    rig->exporter().chooseTopologyFile(rigWindow);
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(dante && rigWindow);
    ASSERT_TRUE(rig->topologyModel().engage()) << rig->topologyModel().errorMessage().value_or(Sentence()).text();
    expectRefused(dante, danteCSV, drawing, drawing, "drawing");

    const std::string member = folder + "/foh-core.cfg";
    expectRefused(dante, danteCSV, member, member, "a configuration of the open folder");
    EXPECT_TRUE(fakePanels.alerts.back().message.contains(QStringLiteral("the folder\u2019s file")));
}

TEST_F(ExportRefusalTest, AFileRenamedWhileItsWindowIsOpenIsStillNeverWrittenOver) {
    const std::string opened = copy("festival-stage.xml", "r2.xml");
    shell().openDocument(opened);
    ASSERT_TRUE(test::finishReads());
    auto* dante = windowOf("r2.xml");
    ASSERT_TRUE(dante);
    const std::string renamed = (fs::path(opened).parent_path() / "r2-renamed.xml").string();
    fs::rename(opened, renamed);
    // Refused without a question first, under its new name (and named
    // there, where it is now) and at its old path.
    expectRefused(dante, command(shell::MenuCommand::danteExportPDF, 0), renamed, renamed, "renamed, the report");
    EXPECT_TRUE(fakePanels.alerts.back().message.contains(QString::fromStdString(renamed)));
    fs::copy_file(renamed, opened);
    expectRefused(dante, command(shell::MenuCommand::danteExportCSV, CSVKind::patch), opened, opened, "its old path");
    ASSERT_TRUE(test::finishExports());
}

// A folder window reads the configurations in it, not its other files: a
// README or an earlier export may be replaced after the usual question. A
// hard link to a configuration it read is refused the same before and after
// the folder moves.
TEST_F(ExportRefusalTest, AFolderWindowRefusesOnlyTheFilesItReadWhereverTheFolderGoes) {
    const std::string folder = copy("riverside-switches", "rig");
    const std::string hardLink = (fs::path(dir.path().toStdString()) / "foh-link.csv").string();
    fs::create_hard_link(folder + "/foh-core.cfg", hardLink);
    shell().openFolder(folder);
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(shell().folderWindows().size(), 1u);
    QPointer<shell::DocumentWindow> rigWindow = shell().folderWindows()[0];
    const auto ports = command(shell::MenuCommand::switchExportCSV, SwitchCSVKind::ports);

    const std::string replaceQuestion = "already exists. Do you want to replace it?";
    const struct {
        std::string target;
        bool asked;
    } writable[] = {
        {folder + "/rig-ports.csv", false},
        {folder + "/rig-ports.csv", true},  // the export just made, written over
        {folder + "/README.txt", true},
    };
    for (const auto& w : writable) {
        fakePanels.alerts.clear();
        fakePanels.pathReplies.push_back(QString::fromStdString(w.target));
        ASSERT_TRUE(rigWindow);
        shell().perform(rigWindow, rigWindow->page(), ports);
        ASSERT_TRUE(test::finishExports());
        ASSERT_EQ(fakePanels.alerts.size(), w.asked ? 1u : 0u) << w.target;
        if (w.asked) {
            EXPECT_TRUE(fakePanels.alerts[0].title.endsWith(QString::fromStdString(replaceQuestion))) << w.target;
        }
        EXPECT_TRUE(bytes(w.target).find("Port") != std::string::npos) << w.target;
    }

    for (const bool moved : {false, true}) {
        if (moved) fs::rename(folder, folder + "-moved");
        expectRefused(rigWindow, ports, hardLink, hardLink, moved ? "a hard link, the folder moved" : "a hard link");
        // Named where it is: at the path read while it is there, else by the link.
        EXPECT_TRUE(fakePanels.alerts.back().message.contains(
            QString::fromStdString(moved ? hardLink : folder + "/foh-core.cfg")));
    }
}

// A pipe (or any target that is no regular file) is refused from every
// window kind at once, before a "Replace?" question, and nothing waits on it.
// A folder's files are claimed where the folder is read, away from the
// window: a claim looks each file up on the disk and holds it, and a folder
// may hold thousands. So once the read is done, before the window has taken
// its result, a write onto one of them is refused already; once the window
// has gone, no longer.
TEST_F(ExportRefusalTest, AFoldersFilesAreClaimedWhereItIsRead) {
    const std::string folder = copy("riverside-switches", "rig");
    const std::string member = folder + "/foh-core.cfg";
    shell().openFolder(folder);
    // Asked next in the same line, it begins once the folder's read is done,
    // and says so to this thread with no turn of the event loop.
    QObject taker;
    auto begun = std::make_shared<std::promise<void>>();
    std::future<void> readDone = begun->get_future();
    ReadQueue::runFor(&taker, [begun]() -> ReadQueue::Then {
        begun->set_value();
        return [] {};
    });
    ASSERT_EQ(readDone.wait_for(std::chrono::minutes(1)), std::future_status::ready) << "the folder was never read";
    ASSERT_TRUE(shell().folderWindows().empty()) << "the window took the read before the test looked";
    EXPECT_TRUE(ReadFiles::refusal(member).has_value()) << "the folder's files were not claimed as it was read";

    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(shell().folderWindows().size(), 1u);
    EXPECT_TRUE(ReadFiles::refusal(member).has_value()) << "the window let its files go";
    EXPECT_FALSE(ReadFiles::refusal(folder + "/README.txt").has_value()) << "a file the window did not read";
    shell().folderWindows()[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ReadFiles::refusal(member).has_value()) << "the files stayed claimed without their window";
}

TEST_F(ExportRefusalTest, EveryWindowKindRefusesAPipeBeforeAnyQuestion) {
    const std::string preset = copy("festival-stage.xml");
    const std::string intercom = copy("riverside-arena_2024-05-01_14-30.cca");
    const std::string console = copy("tour-show.ses");
    const std::string switchFile = copy("switch-stage-managed.cfg");
    for (const std::string& path : {preset, intercom, console, switchFile}) shell().openDocument(path);
    ASSERT_TRUE(test::finishReads());
    const std::string pipe = (fs::path(dir.path().toStdString()) / "pipe.pdf").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* window;
        shell::Command command;
    } exports[] = {
        {"festival-stage.xml", command(shell::MenuCommand::danteExportPDF, 0)},
        {"festival-stage.xml", command(shell::MenuCommand::danteExportCSV, CSVKind::patch)},
        {"riverside-arena_2024-05-01_14-30.cca", command(shell::MenuCommand::intercomExportCSV, IntercomCSVKind::channels)},
        {"tour-show.ses", command(shell::MenuCommand::consoleExportCSV, ConsoleCSVKind::channels)},
        {"switch-stage-managed.cfg", command(shell::MenuCommand::switchExportCSV, SwitchCSVKind::ports)},
    };
    for (const auto& e : exports) {
        auto* window = windowOf(e.window);
        ASSERT_TRUE(window) << e.window;
        fakePanels.alerts.clear();
        fakePanels.pathReplies.push_back(QString::fromStdString(pipe));
        shell().perform(window, window->page(), e.command);
        ASSERT_EQ(fakePanels.alerts.size(), 1u) << e.window << ": the refusal only, no question";
        EXPECT_EQ(fakePanels.alerts[0].title, QStringLiteral("Export failed")) << e.window;
        EXPECT_EQ(fakePanels.alerts[0].message,
                  QStringLiteral("Could not write pipe.pdf: it is a pipe, not a regular file."))
            << e.window;
        EXPECT_EQ(ExportJob::running(), 0) << e.window << ": no export was started";
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
}
