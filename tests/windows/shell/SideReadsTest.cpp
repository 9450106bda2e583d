// Every read a window's action starts (a comparison's second file, a
// network system, notes handed in, Engage's drawing, a snapshot's unit log)
// and every walk of a whole file a page makes (a log's pages, a comparison
// made the other way) runs as opening a file does: away from the main
// thread, after the reads asked before it, seen by the busy cursor, never
// keeping a quit waiting; and a walk whose result cannot change is made
// once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ShellTestSupport.h"
#include "ReadGate.h"
#include "console/ConsoleFile.h"
#include "intercom/IntercomFile.h"
#include "intercom/NotesStore.h"
#include "windows/common/FreedAway.h"
#include "windows/common/Quitting.h"
#include "windows/common/ReadQueue.h"
#include "windows/console/ConsoleLoadsTable.h"
#include "windows/console/ConsoleLoadsView.h"
#include "windows/console/ConsoleLogView.h"
#include "windows/console/ConsoleOverview.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/dante/ComparePage.h"
#include "windows/dante/DanteWindow.h"
#include "windows/intercom/IntercomExporter.h"
#include "windows/intercom/IntercomLogView.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/switches/SwitchCompareView.h"
#include "windows/switches/SwitchLinksPage.h"
#include "windows/switches/SwitchWindow.h"

#include "../../fixtures/switches/EngageGenerator.h"
#include "sweep/ShownTexts.h"

using namespace rigmere;
using namespace rigmere::shelltest;
using rigmere::test::Gate;
using rigmere::test::Latch;

namespace {

bool busy() {
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

std::string read(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

template <typename Window>
std::unique_ptr<Window> shown(std::unique_ptr<Window> window) {
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(1440, 900);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// One action of a window that reads or walks: the window, what the user
// does, and whether its result shows.
struct Action {
    const char* what;
    std::function<std::unique_ptr<QWidget>()> window;
    std::function<void(QWidget&)> act;
    std::function<bool(QWidget&)> done;
};

// A console window on a shipped file, on `first`, with what that page
// reads done.
std::function<std::unique_ptr<QWidget>()> consoleWindow(const char* name, ConsoleItem::Case first) {
    return [name, first]() -> std::unique_ptr<QWidget> {
        const std::string bytes = read(example(name));
        auto window = std::make_unique<ConsoleWindow>(
            ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), name, std::nullopt),
            ConsoleItem::of(first));
        EXPECT_TRUE(test::finishReads());
        return window;
    };
}

class SideReads : public ShellFixture {
protected:
    std::string copy(const char* name, const char* as) {
        const std::string path = dir.filePath(QString::fromUtf8(as)).toStdString();
        std::filesystem::copy(example(name), path,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    std::vector<Action> actions() {
        auto preset = [] {
            return std::make_shared<const PresetIndex>(CompareModel::readFile(example("festival-stage.xml")));
        };
        auto save = [] {
            return std::make_shared<const IntercomFile>(read(example("riverside-arena_2024-05-01_14-30.cca")),
                                                        "riverside.cca", std::nullopt);
        };
        auto rig = [] {
            return SwitchOpeners::throughDispatch(CLI::windowDispatch())(example("riverside-switches"));
        };
        const auto dante = [](QWidget& w) -> DanteWindow& { return static_cast<DanteWindow&>(w); };
        const auto intercom = [](QWidget& w) -> IntercomWindow& { return static_cast<IntercomWindow&>(w); };
        const auto switches = [](QWidget& w) -> SwitchWindow& { return static_cast<SwitchWindow&>(w); };
        const std::string olderPreset = copy("festival-stage.xml", "festival-stage-before.xml");
        const std::string network = example("festival-stage-network.json");
        const std::string olderSave = copy("riverside-arena_2024-05-01_14-30.cca", "riverside-before.cca");
        const std::string olderRig = example("riverside-switches-before");
        const std::string drawing = example("riverside-arena-techsupport.zip");
        const std::string notes = dir.filePath(QStringLiteral("notes.json")).toStdString();
        FileNotes handed;
        handed.showName = "Handed";
        {
            std::ofstream(notes) << NotesFile::encode({1, "intercom", "sys-side", "Riverside Arena", handed});
        }
        auto answer = [this](std::string path) { fakePanels.pathReplies.push_back(QString::fromStdString(path)); };
        auto intercomWindow = [save] {
            return std::make_unique<IntercomWindow>(
                save(), CLI::windowDispatch(),
                std::make_shared<NotesStore>(std::nullopt, "intercom", "sys-side", "Riverside Arena", FileNotes{}, nullptr));
        };
        auto switchWindow = [rig] {
            return std::make_unique<SwitchWindow>(rig(), std::nullopt, nullptr,
                                                  SwitchOpeners::throughDispatch(CLI::windowDispatch()));
        };
        return {
            {"Dante, Compare with another save", [preset] { return std::make_unique<DanteWindow>(preset()); },
             [=](QWidget& w) {
                 answer(olderPreset);
                 dante(w).perform({shell::MenuCommand::danteCompareWith, 0});
             },
             [=](QWidget& w) { return dante(w).compare().diff().has_value(); }},
            {"Dante, the comparison the other way",
             [preset] { return std::make_unique<DanteWindow>(preset(), std::nullopt, preset()); },
             [=](QWidget& w) { dante(w).compare().setOtherIsOlder(false); },
             [=](QWidget& w) { return !dante(w).compare().otherIsOlder(); }},
            {"Dante, Import Network", [preset] { return std::make_unique<DanteWindow>(preset()); },
             [=](QWidget& w) {
                 answer(network);
                 dante(w).perform({shell::MenuCommand::danteImportNetwork, 0});
             },
             [=](QWidget& w) { return dante(w).index().network().has_value(); }},
            {"intercom, Compare with another save", intercomWindow,
             [=](QWidget& w) {
                 answer(olderSave);
                 intercom(w).perform({shell::MenuCommand::intercomCompareWith, 0});
             },
             [=](QWidget& w) { return intercom(w).compare().diff().has_value(); }},
            {"intercom, Import Notes", intercomWindow,
             [=](QWidget& w) {
                 answer(notes);
                 intercom(w).perform({shell::MenuCommand::intercomImportNotes, 0});
             },
             [=](QWidget& w) { return intercom(w).notes()->notes().showName == "Handed"; }},
            {"intercom, a unit log of a Support Info snapshot",
             [] {
                 return std::make_unique<IntercomWindow>(
                     std::make_shared<const IntercomFile>(read(example("riverside-arena-support.zip")),
                                                          "riverside-arena-support.zip", std::nullopt),
                     CLI::windowDispatch());
             },
             [=](QWidget& w) {
                 intercom(w).setSelection(IntercomItem::log(intercom(w).file().snapshot()->files().front().name));
             },
             [=](QWidget& w) {
                 auto* page = dynamic_cast<IntercomLogView*>(intercom(w).page());
                 return page && page->model().loaded();
             }},
            {"intercom, a search typed in a unit log",
             [] {
                 auto support = std::make_shared<const IntercomFile>(read(example("riverside-arena-support.zip")),
                                                                     "riverside-arena-support.zip", std::nullopt);
                 const std::string log = support->snapshot()->files().front().name;
                 // Shown, so that the page reads its log, and read.
                 auto window = shown(std::make_unique<IntercomWindow>(support, CLI::windowDispatch(), nullptr,
                                                                      IntercomItem::log(log)));
                 EXPECT_TRUE(test::finishReads());
                 return window;
             },
             [=](QWidget& w) { intercom(w).searchField()->setText(QStringLiteral("sync")); },
             [=](QWidget& w) {
                 auto* page = dynamic_cast<IntercomLogView*>(intercom(w).page());
                 return page && page->model().loaded() && page->model().query().raw() == "sync";
             }},
            {"switches, Compare with a folder", switchWindow,
             [=](QWidget& w) {
                 fakePanels.buttonReplies.push_back(1);  // a folder
                 folderReplies.push_back(QString::fromStdString(olderRig));
                 switches(w).perform({shell::MenuCommand::switchCompareWith, 0});
             },
             [=](QWidget& w) { return switches(w).compareModel().changes().has_value(); }},
            {"switches, Engage's drawing checked against the configurations", switchWindow,
             [=](QWidget& w) {
                 answer(drawing);
                 switches(w).exporter().chooseTopologyFile(&w);
             },
             [=](QWidget& w) { return switches(w).topologyModel().comparison().has_value(); }},
            {"console, the Session loads page", consoleWindow("Log.txt", ConsoleItem::Case::log),
             [](QWidget& w) { static_cast<ConsoleWindow&>(w).setSelection(ConsoleItem::of(ConsoleItem::Case::loads)); },
             [](QWidget& w) {
                 auto* page = dynamic_cast<ConsoleLoadsView*>(static_cast<ConsoleWindow&>(w).page());
                 return page && page->table() && page->model().size() > 0;
             }},
            {"console, a search typed on the Session loads page", consoleWindow("Log.txt", ConsoleItem::Case::loads),
             [](QWidget& w) { static_cast<ConsoleWindow&>(w).searchField()->setText(QStringLiteral("show")); },
             [](QWidget& w) {
                 auto* page = dynamic_cast<ConsoleLoadsView*>(static_cast<ConsoleWindow&>(w).page());
                 return page && page->table() && page->model().query.raw() == "show";
             }},
            {"console, the Log page", consoleWindow("Log.txt", ConsoleItem::Case::loads),
             [](QWidget& w) { static_cast<ConsoleWindow&>(w).setSelection(ConsoleItem::of(ConsoleItem::Case::log)); },
             [](QWidget& w) {
                 auto* page = dynamic_cast<ConsoleLogView*>(static_cast<ConsoleWindow&>(w).page());
                 return page && !page->model().shown().empty();
             }},
            {"console, a search typed on the Log page", consoleWindow("Log.txt", ConsoleItem::Case::log),
             [](QWidget& w) { static_cast<ConsoleWindow&>(w).searchField()->setText(QStringLiteral("session")); },
             [](QWidget& w) {
                 auto* page = dynamic_cast<ConsoleLogView*>(static_cast<ConsoleWindow&>(w).page());
                 return page && page->model().query().raw() == "session";
             }},
            {"console, the overview of a report with a log",
             consoleWindow("engine-a_20240315_091500.ddr", ConsoleItem::Case::log),
             [](QWidget& w) { static_cast<ConsoleWindow&>(w).setSelection(ConsoleItem::of(ConsoleItem::Case::overview)); },
             [](QWidget& w) { return dynamic_cast<ConsoleOverview*>(static_cast<ConsoleWindow&>(w).page()) != nullptr; }},
        };
    }
};

}  // namespace

// Held behind an earlier read, each action has asked a read and returned
// without its result, under the busy cursor; the result shows once the
// reads before it are done.
TEST_F(SideReads, EachActionReadsAwayAndItsResultComes) {
    for (const Action& action : actions()) {
        SCOPED_TRACE(action.what);
        auto window = shown(action.window());
        {
            Gate gate;
            action.act(*window);
            // A page reads what it shows when it comes on screen.
            QCoreApplication::processEvents();
            EXPECT_EQ(ReadQueue::pending(), Gate::held + 1) << "the action read on the main thread";
            EXPECT_FALSE(action.done(*window));
            EXPECT_TRUE(busy());
            gate.release();
            ASSERT_TRUE(test::finishReads());
        }
        EXPECT_TRUE(action.done(*window));
        EXPECT_FALSE(busy()) << "the cursor stayed after the reads";
    }
}

// A quit asked while the reads are under way ends the run at once, with
// every read still held: none of them keeps the quit waiting.
TEST_F(SideReads, AQuitDuringTheReadsEndsAtOnce) {
    const std::vector<Action> all = actions();
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const Action& action : all) windows.push_back(shown(action.window()));
    Gate gate;
    for (size_t i = 0; i < all.size(); ++i) all[i].act(*windows[i]);
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadQueue::pending(), int(all.size()) + Gate::held);
    QTimer::singleShot(0, qApp, &Quitting::request);
    EXPECT_EQ(runApplication(), 0);
    EXPECT_EQ(ReadQueue::pending(), int(all.size()) + Gate::held) << "the quit waited for a read";
    for (size_t i = 0; i < all.size(); ++i) EXPECT_FALSE(all[i].done(*windows[i])) << all[i].what;
    gate.release();
    ASSERT_TRUE(test::finishReads());
}

// What a page makes of a whole log never changes: it walks the log at its
// first visit, and a later visit shows that walk at once, asking no read
// but what it chooses anew (the Log page's lines, whose filters start
// afresh).
TEST_F(SideReads, APageWalksItsLogOnce) {
    using Case = ConsoleItem::Case;
    const struct {
        const char* file;
        Case page;
        int readsAgain;
    } pages[] = {{"Log.txt", Case::loads, 0}, {"Log.txt", Case::log, 1}, {"engine-a_20240315_091500.ddr", Case::overview, 0}};
    for (const auto& page : pages) {
        SCOPED_TRACE(std::string(page.file) + " " + std::to_string(int(page.page)));
        auto window = consoleWindow(page.file, Case::channels)();
        auto& console = static_cast<ConsoleWindow&>(*window);
        console.setSelection(ConsoleItem::of(page.page));
        EXPECT_EQ(ReadQueue::pending(), 1) << "the first visit walked nothing";
        ASSERT_TRUE(test::finishReads());
        const QWidget* first = console.page();
        // Away to a page that reads nothing of the log, and back.
        console.setSelection(ConsoleItem::of(Case::channels));
        console.setSelection(ConsoleItem::of(page.page));
        EXPECT_NE(console.page(), first);
        EXPECT_EQ(ReadQueue::pending(), page.readsAgain) << "the second visit walked the log again";
        ASSERT_TRUE(test::finishReads());
    }
    // The loads shown again are the walk's own.
    auto window = consoleWindow("Log.txt", Case::loads)();
    auto& console = static_cast<ConsoleWindow&>(*window);
    const auto walked = dynamic_cast<ConsoleLoadsView&>(*console.page()).model().loads;
    ASSERT_TRUE(walked);
    EXPECT_EQ(walked->size(), console.file().log()->loads.size());
    console.setSelection(ConsoleItem::of(Case::channels));
    console.setSelection(ConsoleItem::of(Case::loads));
    EXPECT_EQ(dynamic_cast<ConsoleLoadsView&>(*console.page()).model().loads, walked);
}

// A read for a window is that window's: it keeps nothing up once the last
// window is closed, and one whose window has gone before it starts is
// never begun.
TEST_F(SideReads, AReadForAWindowEndsWithItsWindow) {
    const Action compare = actions().front();
    auto window = shown(compare.window());
    Gate gate;
    compare.act(*window);
    auto gone = std::make_unique<QObject>();
    auto began = std::make_shared<std::atomic<bool>>(false);
    ReadQueue::runFor(gone.get(), [began]() -> ReadQueue::Then {
        *began = true;
        return [] {};
    });
    gone.reset();
    EXPECT_EQ(ReadQueue::pending(), Gate::held + 2);

    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    EXPECT_EQ(runApplication(), 0);
    EXPECT_EQ(ReadQueue::pending(), Gate::held + 2) << "the application waited for a read of a window that was closed";
    gate.release();
    ASSERT_TRUE(test::finishReads());
    EXPECT_FALSE(*began);
}

// A page's work on a file already read has a line of its own: asked while
// another file's read is under way, it is done and handed over first, and
// the read's result still comes after it.
TEST_F(SideReads, PageWorkDoesNotWaitBehindAFilesRead) {
    QObject taker;
    Latch reading;
    std::vector<std::string> handed;
    ReadQueue::runFor(&taker, [held = reading.held(), &handed]() -> ReadQueue::Then {
        held();
        return [&handed] { handed.push_back("read"); };
    });
    ReadQueue::runFor(
        &taker, [&handed]() -> ReadQueue::Then { return [&handed] { handed.push_back("page"); }; },
        ReadQueue::Lane::pages);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handed.empty(); }, 60000)) << "the page's work waited for the read";
    EXPECT_EQ(handed, std::vector<std::string>{"page"});
    reading.open();
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(handed, (std::vector<std::string>{"page", "read"}));
}

namespace {

// A folder of `switches` switches that make VLANs 1 to `lastVLAN`, read as
// the window reads one.
std::shared_ptr<const SwitchRig> vlanRig(const std::string& folder, int switches, int lastVLAN) {
    std::filesystem::create_directories(folder);
    for (int i = 0; i < switches; ++i)
        std::ofstream(folder + "/unit" + std::to_string(i) + ".cfg")
            << "!Current Configuration:\nvlan database\nvlan 1-" << lastVLAN << "\nexit\nhostname \"unit" << i
            << "\"\n";
    return SwitchOpeners::throughDispatch(CLI::windowDispatch())(folder);
}

}  // namespace

// The same in a window: a search typed on a page that searches its whole
// file away from the window (the console's Log page, a comparison of
// thousands of switch changes) while another file is read (as Open… reads
// it) shows its rows before that read ends.
TEST_F(SideReads, ASearchShowsWhileAnotherFileIsRead) {
    const struct {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> window;
        std::function<QLineEdit*(QWidget&)> field;
        const char* typed;
        std::function<bool(QWidget&)> shown;
    } cases[] = {
        {"console, Log page", consoleWindow("Log.txt", ConsoleItem::Case::log),
         [](QWidget& w) { return static_cast<ConsoleWindow&>(w).searchField(); }, "session",
         [](QWidget& w) {
             auto* page = dynamic_cast<ConsoleLogView*>(static_cast<ConsoleWindow&>(w).page());
             return page && page->model().query().raw() == "session";
         }},
        {"switches, Compare page",
         [this] {
             // Every VLAN of two switches added: more changes than are searched on the window's thread.
             const std::string folder = dir.path().toStdString();
             auto window = std::make_unique<SwitchWindow>(vlanRig(folder + "/newer", 2, 4094),
                                                          SwitchItem::of(SwitchItem::Case::compare),
                                                          vlanRig(folder + "/older", 2, 2),
                                                          SwitchOpeners::throughDispatch(CLI::windowDispatch()));
             EXPECT_GT(window->compareModel().changes()->size(), SwitchCompareView::searchedAtOnce);
             return window;
         },
         [](QWidget& w) { return static_cast<SwitchWindow&>(w).searchField(); }, "40",
         [](QWidget& w) {
             auto* page = dynamic_cast<SwitchCompareView*>(static_cast<SwitchWindow&>(w).page());
             return page && page->pageModel().changes && page->pageModel().changes->query.raw() == "40";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = shown(c.window());
        QObject opener;
        Latch reading;
        bool otherCame = false;
        ReadQueue::run(&opener, [held = reading.held(), &otherCame]() -> ReadQueue::Then {
            held();
            return [&otherCame] { otherCame = true; };
        });
        c.field(*window)->setText(QString::fromUtf8(c.typed));
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.shown(*window); }, 60000))
            << "the search waited for the other file's read";
        EXPECT_FALSE(otherCame);
        reading.open();
        ASSERT_TRUE(test::finishReads());
        EXPECT_TRUE(otherCame);
    }
}

// A large result a page or model lets go of is freed away from the window:
// at once when let go, or once the view that shows it has gone.
TEST_F(SideReads, WhatIsLetGoIsFreedAwayFromTheWindow) {
    struct Freed {
        std::atomic<bool> done{false};
        std::thread::id on;
    };
    struct Noted {
        std::shared_ptr<Freed> freed;
        ~Noted() {
            freed->on = std::this_thread::get_id();
            freed->done = true;
        }
    };
    const auto made = [](const std::shared_ptr<Freed>& freed) { return std::shared_ptr<const Noted>(new Noted{freed}); };

    auto letGo = std::make_shared<Freed>();
    FreedAway::letGo(made(letGo));
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(letGo->done);
    EXPECT_NE(letGo->on, std::this_thread::get_id());

    auto withView = std::make_shared<Freed>();
    auto view = std::make_unique<QObject>();
    FreedAway::untilGone(view.get(), made(withView));
    ASSERT_TRUE(test::finishReads());
    EXPECT_FALSE(withView->done) << "freed while its view was there";
    view.reset();
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(withView->done);
    EXPECT_NE(withView->on, std::this_thread::get_id());
}

// A page's work is seen only once it has taken a moment, and then steadily:
// a pick overtaken by the next key's keeps the busy cursor on rather than
// taking it away and bringing it back for each key.
TEST_F(SideReads, PageWorkShowsTheBusyCursorAfterAMomentAndSteadily) {
    ASSERT_FALSE(busy());
    QObject page;
    Latch first, second;
    ReadQueue::runFor(&page, first.held(), ReadQueue::Lane::pages);
    EXPECT_FALSE(busy()) << "the cursor came at once";
    ASSERT_TRUE(QTest::qWaitFor([] { return busy(); }, 60000)) << "the cursor never came";
    ReadQueue::runFor(&page, second.held(), ReadQueue::Lane::pages);
    first.open();
    ASSERT_TRUE(QTest::qWaitFor([] { return ReadQueue::pending() == 1; }, 60000));
    EXPECT_TRUE(busy()) << "the cursor went between two picks";
    second.open();
    ASSERT_TRUE(test::finishReads());
    EXPECT_FALSE(busy());
}

// A read that fails leaves the page as it showed it and says why, whatever
// the size of what the page shows: in each family, each action that reads a
// file is first done with a good one (Engage's drawing at its largest), then
// with a wrong one. What the top of the window showed is still painted
// there, and the failure is told, in an alert or on the page.
TEST_F(SideReads, AFailedReadKeepsThePageAndSaysWhy) {
    auto preset = [] { return std::make_shared<const PresetIndex>(CompareModel::readFile(example("festival-stage.xml"))); };
    auto rig = [] { return SwitchOpeners::throughDispatch(CLI::windowDispatch())(example("riverside-switches")); };
    const auto dante = [](QWidget& w) -> DanteWindow& { return static_cast<DanteWindow&>(w); };
    const auto intercom = [](QWidget& w) -> IntercomWindow& { return static_cast<IntercomWindow&>(w); };
    const auto switches = [](QWidget& w) -> SwitchWindow& { return static_cast<SwitchWindow&>(w); };
    const std::string wrong = scratch("wrong.cfg", "not a file Rigmere reads\n");
    const std::string damaged = scratch("damaged.zip", std::string("PK\x03\x04", 4) + "cut short");
    const std::string olderPreset = copy("festival-stage.xml", "festival-stage-before.xml");
    const std::string olderSave = copy("riverside-arena_2024-05-01_14-30.cca", "riverside-before.cca");
    const std::string network = example("festival-stage-network.json");
    const std::string notes = dir.filePath(QStringLiteral("handed-notes.json")).toStdString();
    {
        FileNotes handed;
        handed.showName = "Handed";
        std::ofstream(notes) << NotesFile::encode({1, "intercom", "sys-side", "Riverside Arena", handed});
    }
    const std::string largeDrawing =
        scratch("large-techsupport.zip", engagetest::techSupport("Site", engagetest::gridDrawing(20000, true)).build());
    auto answer = [this](const std::string& path) { fakePanels.pathReplies.push_back(QString::fromStdString(path)); };
    auto intercomWindow = [] {
        return std::make_unique<IntercomWindow>(
            std::make_shared<const IntercomFile>(read(example("riverside-arena_2024-05-01_14-30.cca")), "riverside.cca",
                                                 std::nullopt),
            CLI::windowDispatch(),
            std::make_shared<NotesStore>(std::nullopt, "intercom", "sys-side", "Riverside Arena", FileNotes{}, nullptr));
    };
    auto switchWindow = [rig] {
        return std::make_unique<SwitchWindow>(rig(), std::nullopt, nullptr,
                                              SwitchOpeners::throughDispatch(CLI::windowDispatch()));
    };
    auto danteCompare = [=](const std::string& path) {
        return [=](QWidget& w) {
            answer(path);
            dante(w).perform({shell::MenuCommand::danteCompareWith, 0});
        };
    };
    auto intercomCompare = [=](const std::string& path) {
        return [=](QWidget& w) {
            answer(path);
            intercom(w).perform({shell::MenuCommand::intercomCompareWith, 0});
        };
    };
    auto drawing = [=](const std::string& path) {
        return [=](QWidget& w) {
            answer(path);
            switches(w).exporter().chooseTopologyFile(&w);
        };
    };
    const struct {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> window;
        std::function<void(QWidget&)> good;
        std::vector<std::function<void(QWidget&)>> bad;  // each in turn
    } cases[] = {
        {"Dante, Compare", [preset] { return std::make_unique<DanteWindow>(preset()); }, danteCompare(olderPreset),
         {danteCompare(wrong)}},
        {"Dante, the comparison the other way, then Compare",
         [preset] { return std::make_unique<DanteWindow>(preset(), std::nullopt, preset()); },
         [=](QWidget& w) { dante(w).compare().setOtherIsOlder(false); }, {danteCompare(wrong)}},
        {"Dante, Import Network", [preset] { return std::make_unique<DanteWindow>(preset()); },
         [=](QWidget& w) {
             answer(network);
             dante(w).perform({shell::MenuCommand::danteImportNetwork, 0});
         },
         {[=](QWidget& w) {
             answer(wrong);
             dante(w).perform({shell::MenuCommand::danteImportNetwork, 0});
         }}},
        {"intercom, Compare", intercomWindow, intercomCompare(olderSave), {intercomCompare(damaged)}},
        {"intercom, the comparison the other way, then Compare", intercomWindow,
         [=](QWidget& w) {
             intercomCompare(olderSave)(w);
             ASSERT_TRUE(test::finishReads());
             intercom(w).compare().setOtherIsOlder(!intercom(w).compare().otherIsOlder());
         },
         {intercomCompare(wrong)}},
        {"intercom, Import Notes", intercomWindow,
         [=](QWidget& w) {
             answer(notes);
             intercom(w).perform({shell::MenuCommand::intercomImportNotes, 0});
         },
         {[=](QWidget& w) {
             answer(wrong);
             intercom(w).perform({shell::MenuCommand::intercomImportNotes, 0});
         }}},
        {"switches, Compare, then the other way", switchWindow,
         [=](QWidget& w) {
             fakePanels.buttonReplies.push_back(1);  // a folder
             folderReplies.push_back(QString::fromStdString(example("riverside-switches-before")));
             switches(w).perform({shell::MenuCommand::switchCompareWith, 0});
             ASSERT_TRUE(test::finishReads());
             // As the page's picker turns it, so the page shows it.
             auto* page = dynamic_cast<SwitchCompareView*>(switches(w).page());
             ASSERT_TRUE(page);
             page->choiceButton(false)->click();
         },
         {[=](QWidget& w) {
             fakePanels.buttonReplies.push_back(0);  // a file
             answer(wrong);
             switches(w).perform({shell::MenuCommand::switchCompareWith, 0});
         }}},
        {"switches, Engage's drawing of 20,000 switches, then a wrong file and a damaged drawing", switchWindow,
         drawing(largeDrawing), {drawing(wrong), drawing(damaged)}},
    };
    // What the window paints, or only in its upper half, where a page's top
    // stands (a sentence above it may push its foot out of view).
    const auto painted = [](QWidget& window, bool upperHalf) {
        std::set<QString> texts;
        for (const test::PaintedText& piece : test::paintedTexts(window))
            if (!upperHalf || piece.box.bottom() < window.height() / 2) texts.insert(piece.text);
        return texts;
    };
    const auto settle = [] {
        EXPECT_TRUE(test::finishReads());
        // The layouts and alerts a result brings come on later turns.
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = shown(c.window());
        c.good(*window);
        settle();
        const std::set<QString> before = painted(*window, true);
        for (size_t i = 0; i < c.bad.size(); ++i) {
            SCOPED_TRACE("wrong file " + std::to_string(i + 1));
            fakePanels.alerts.clear();
            c.bad[i](*window);
            settle();
            const std::set<QString> after = painted(*window, false);
            for (const QString& text : before)
                EXPECT_TRUE(after.count(text)) << "no longer shown: " << text.toStdString();
            bool told = !fakePanels.alerts.empty();
            for (const QString& text : after)
                told = told || text.contains(QStringLiteral("wrong.cfg")) || text.contains(QStringLiteral("damaged.zip"));
            EXPECT_TRUE(told) << "the failure is not told";
        }
    }
}

// A read's end does not move the user: a page opened while the read runs
// stays when its result comes, and the result waits on its own page.
TEST_F(SideReads, APageOpenedWhileAReadRunsStays) {
    const auto dante = [](QWidget& w) -> DanteWindow& { return static_cast<DanteWindow&>(w); };
    const auto intercom = [](QWidget& w) -> IntercomWindow& { return static_cast<IntercomWindow&>(w); };
    const auto switches = [](QWidget& w) -> SwitchWindow& { return static_cast<SwitchWindow&>(w); };
    const struct {
        const char* action;
        std::function<void(QWidget&)> open;  // the page the user opens meanwhile
        std::function<bool(QWidget&)> stayed;
        std::function<void(QWidget&)> openResult;  // the result's own page
        std::function<bool(QWidget&)> resultShown;
    } cases[] = {
        {"Dante, Compare with another save",
         [=](QWidget& w) { dante(w).setSelection(SidebarItem::of(SidebarItem::Case::patch)); },
         [=](QWidget& w) { return dante(w).selection() == SidebarItem::of(SidebarItem::Case::patch); },
         [=](QWidget& w) { dante(w).setSelection(SidebarItem::of(SidebarItem::Case::compare)); },
         [=](QWidget& w) {
             auto* page = dynamic_cast<ComparePage*>(dante(w).page());
             return page && page->model().body() != ComparePageModel::Body::chooseFile;
         }},
        {"intercom, Compare with another save",
         [=](QWidget& w) { intercom(w).setSelection(IntercomItem::of(IntercomItem::Case::roles)); },
         [=](QWidget& w) { return intercom(w).selection() == IntercomItem::of(IntercomItem::Case::roles); },
         [=](QWidget& w) { intercom(w).setSelection(IntercomItem::of(IntercomItem::Case::compare)); },
         [=](QWidget& w) { return intercom(w).compare().diff().has_value(); }},
        {"switches, Compare with a folder",
         [=](QWidget& w) { switches(w).setSelection(SwitchItem::of(SwitchItem::Case::vlans)); },
         [=](QWidget& w) { return switches(w).selection() == SwitchItem::of(SwitchItem::Case::vlans); },
         [=](QWidget& w) { switches(w).setSelection(SwitchItem::of(SwitchItem::Case::compare)); },
         [=](QWidget& w) {
             auto* page = dynamic_cast<SwitchCompareView*>(switches(w).page());
             return page && page->pageModel().showsPicker && page->table();
         }},
        {"switches, Engage's drawing checked against the configurations",
         [=](QWidget& w) { switches(w).setSelection(SwitchItem::of(SwitchItem::Case::management)); },
         [=](QWidget& w) { return switches(w).selection() == SwitchItem::of(SwitchItem::Case::management); },
         [=](QWidget& w) { switches(w).setSelection(SwitchItem::of(SwitchItem::Case::links)); },
         [=](QWidget& w) {
             auto* page = dynamic_cast<SwitchLinksPage*>(switches(w).page());
             return page && page->model().tables.size() > 1;
         }},
    };
    const std::vector<Action> all = actions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const auto action = std::find_if(all.begin(), all.end(), [&](const Action& a) { return a.what == std::string(c.action); });
        ASSERT_NE(action, all.end());
        auto window = shown(action->window());
        {
            Gate gate;
            action->act(*window);
            QCoreApplication::processEvents();
            c.open(*window);
            gate.release();
            ASSERT_TRUE(test::finishReads());
        }
        ASSERT_TRUE(action->done(*window));
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.stayed(*window)) << "the result took the page the user opened away";
        c.openResult(*window);
        ASSERT_TRUE(test::finishReads());
        EXPECT_TRUE(c.resultShown(*window)) << "the result was not on its page";
    }
}
