// A file asked for comes: a read under way is work the user asked for. It
// keeps the application running when the last window goes, its window or
// its alert comes, it is seen (the busy cursor over every window) until
// then, and each file asked for is read once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "ShellTestSupport.h"
#include "WelcomeFailuresOnScreen.h"
#include "WindowWaits.h"
#include "windows/shell/WelcomeDropZone.h"
#include "windows/shell/WelcomeRecentRow.h"
#include "windows/shell/WelcomeWindow.h"

using namespace rigmere;
using namespace rigmere::shelltest;

namespace {

// The command line's dispatch, whose reads of a file named "held…" wait at
// their start until the test lets them go; every read is counted by name.
struct HeldByName {
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> heldStarted = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::multiset<std::string>> names = std::make_shared<std::multiset<std::string>>();

    shell::Dispatch dispatch() const {
        shell::Dispatch held = CLI::windowDispatch();
        held.read = [read = held.read, *this](std::string_view data, const std::string& name,
                                              std::optional<Instant> modified) {
            {
                std::lock_guard lock(*mutex);
                names->insert(name);
            }
            if (name.starts_with("held")) {
                ++*heldStarted;
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (!*released && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return read(data, name, modified);
        };
        return held;
    }
    size_t readsOf(const std::string& name) const {
        std::lock_guard lock(*mutex);
        return names->count(name);
    }
};

// Whether the application was asked to quit before `outcome` had come.
class QuitBeforeOutcome : public QObject {
public:
    explicit QuitBeforeOutcome(std::function<bool()> outcome) : outcome_(std::move(outcome)) { qApp->installEventFilter(this); }
    bool quitTooEarly = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit && !outcome_()) quitTooEarly = true;
        return false;
    }

private:
    std::function<bool()> outcome_;
};

// How the file is asked for.
enum class Route { commandLine, openPanel, openRecent, welcomeDrop, welcomeOpenPanel, welcomeRecentRow };
// How the windows on screen go while the file is read.
enum class Way { controlW, closeButton };

class ReadsUnderWay : public ShellFixture {
protected:
    HeldByName reads;

    void TearDown() override {
        *reads.released = true;
        EXPECT_TRUE(test::finishReads());
        ShellFixture::TearDown();
    }

    shell::DocumentController& makeHeld() {
        controller = std::make_unique<shell::DocumentController>(reads.dispatch(), parts, *recents);
        return *controller;
    }

    // A copy of the shipped preset, or bytes no reader takes.
    std::string file(const char* name, bool readable) {
        if (!readable) return scratch(name, "nothing Rigmere reads\n");
        const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
        std::filesystem::copy_file(example("festival-stage.xml"), path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    std::vector<QWidget*> shownWindows() const {
        std::vector<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && (dynamic_cast<shell::DocumentWindow*>(window) ||
                                        dynamic_cast<shell::WelcomeWindow*>(window)))
                shown.push_back(window);
        return shown;
    }

    // The window on screen showing the file or folder at `path`, if any.
    shell::DocumentWindow* windowOf(const std::string& path) const {
        const QString key = QString::fromStdString(std::filesystem::weakly_canonical(path).string());
        std::vector<shell::DocumentWindow*> windows = controller->documentWindows();
        for (shell::DocumentWindow* folder : controller->folderWindows()) windows.push_back(folder);
        for (shell::DocumentWindow* window : windows)
            if (window->key() == key && window->isVisible()) return window;
        return nullptr;
    }

    bool hasWindowOf(const std::string& path) const { return windowOf(path) != nullptr; }

    // The welcome window may go by itself at any turn of the event loop
    // (the first file of its batch has opened), so it is looked at only
    // through the guard, after every wait.
    static void closeAs(const QPointer<QWidget>& window, Way way) {
        if (!window) return;
        if (way == Way::closeButton) return void(window->windowHandle()->close());
        QApplication::setActiveWindow(window);
        // The key is sent to the window itself, so the close goes on where the
        // platform never reports the window active; the wait only lets it settle.
        (void)test::waitActive(window);
        if (window) QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    }

    static bool drop(shell::WelcomeDropZone* zone, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &enter);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &event);
        return event.isAccepted();
    }

    static QAction* recentItem(QWidget* window, const QString& name) {
        auto* bar = window->findChild<QMenuBar*>();
        for (QAction* top : bar ? bar->actions() : QList<QAction*>{}) {
            if (!top->menu() || !top->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("File"))) continue;
            Q_EMIT top->menu()->aboutToShow();
            for (QAction* item : top->menu()->actions())
                if (item->menu() && item->text().remove(QLatin1Char('&')) == QStringLiteral("Open Recent"))
                    for (QAction* recent : item->menu()->actions())
                        if (recent->text().remove(QLatin1Char('&')).contains(name)) return recent;
        }
        return nullptr;
    }

    // Asks for `held` by `route`, with `small` open first where the route
    // starts from a document's window.
    void ask(Route route, const std::string& small, const std::string& held) {
        const QString heldName = QString::fromStdString(std::filesystem::path(held).filename().string());
        switch (route) {
            case Route::commandLine:
                controller->openAtStart({small, held});
                // The rows are about the windows on screen while `held` is read.
                ASSERT_TRUE(QTest::qWaitFor([&] { return hasWindowOf(small); }, 20000));
                break;
            case Route::openPanel:
            case Route::openRecent: {
                controller->openDocument(small);
                ASSERT_TRUE(QTest::qWaitFor([&] { return hasWindowOf(small); }, 20000));
                QPointer<QWidget> window = controller->documentWindows().front();
                if (route == Route::openPanel) {
                    fakePanels.pathReplies.push_back(QString::fromStdString(held));
                    QApplication::setActiveWindow(window);
                    ASSERT_TRUE(test::waitActive(window));
                    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
                    ASSERT_EQ(fakePanels.opens.size(), 1u) << "Ctrl+O opened no panel";
                } else {
                    QAction* item = recentItem(window, heldName);
                    ASSERT_NE(item, nullptr) << "no recent item";
                    item->trigger();
                }
                break;
            }
            case Route::welcomeDrop:
                controller->showWelcome();
                ASSERT_TRUE(drop(controller->welcomeWindow()->dropZone(),
                                 {QUrl::fromLocalFile(QString::fromStdString(small)),
                                  QUrl::fromLocalFile(QString::fromStdString(held))}));
                ASSERT_TRUE(QTest::qWaitFor([&] { return hasWindowOf(small); }, 20000));
                break;
            case Route::welcomeOpenPanel:
                controller->showWelcome();
                fakePanels.pathReplies.push_back(QString::fromStdString(held));
                controller->welcomeWindow()->dropZone()->openButton()->click();
                break;
            case Route::welcomeRecentRow: {
                controller->showWelcome();
                QPointer<QWidget> welcome = controller->welcomeWindow();
                ASSERT_TRUE(test::waitExposed(welcome));
                shell::WelcomeRecentRow* row = nullptr;
                for (auto* candidate : welcome->findChildren<shell::WelcomeRecentRow*>())
                    if (candidate->row().path == held) row = candidate;
                ASSERT_NE(row, nullptr) << "no recent row";
                row->click();
                break;
            }
        }
    }
};

}  // namespace

// The read of `held` is held until every window on screen has gone, as the
// row's way closes them; each row must end with the file's window, or its
// alert, before the application is asked to quit. The application's own
// event loop runs, with quitting on the last window's close as in the
// program.
TEST_F(ReadsUnderWay, TheFileAskedForComesThoughTheLastWindowWentMeanwhile) {
    const struct {
        const char* what;
        Route route;
        Way way;
        bool fails;
    } rows[] = {
        {"command line, Ctrl+W", Route::commandLine, Way::controlW, false},
        {"command line, close button, a file that fails", Route::commandLine, Way::closeButton, true},
        {"Open…, Ctrl+W on the window it was asked from", Route::openPanel, Way::controlW, false},
        {"Open…, close button, a file that fails", Route::openPanel, Way::closeButton, true},
        {"Open Recent, close button", Route::openRecent, Way::closeButton, false},
        {"Open Recent, Ctrl+W, a file that fails", Route::openRecent, Way::controlW, true},
        {"a drop on the welcome window, Ctrl+W on each window", Route::welcomeDrop, Way::controlW, false},
        {"a drop on the welcome window, close buttons, a file that fails", Route::welcomeDrop, Way::closeButton, true},
        {"the welcome window's Open…, the welcome window dismissed", Route::welcomeOpenPanel, Way::controlW, false},
        {"a recent row of the welcome window, its close button, a file that fails", Route::welcomeRecentRow,
         Way::closeButton, true},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string tag = std::to_string(++n);
        const std::string small = file(("small-" + tag + ".xml").c_str(), true);
        const std::string held = file(("held-" + tag + ".xml").c_str(), !row.fails);
        recents->note(held);
        *reads.released = false;
        fakePanels.alerts.clear();
        fakePanels.opens.clear();
        makeHeld();
        const auto outcome = [&] { return hasWindowOf(held) || !fakePanels.alerts.empty(); };
        QuitBeforeOutcome watch(outcome);
        bool reached = false;

        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, qApp, [&] {
            ask(row.route, small, held);
            if (!QTest::qWaitFor([&] { return *reads.heldStarted == n; }, 20000)) return QCoreApplication::exit(0);
            // The welcome window goes by itself once the first file it
            // handed on has opened, maybe while another window is closed.
            std::vector<QPointer<QWidget>> windows;
            for (QWidget* window : shownWindows()) windows.emplace_back(window);
            for (const QPointer<QWidget>& window : windows)
                if (window && window->isVisible()) closeAs(window, row.way);
            const bool allGone = QTest::qWaitFor([&] { return shownWindows().empty(); }, 20000);
            EXPECT_TRUE(allGone) << "a window stayed";
            *reads.released = true;
            reached = QTest::qWaitFor(outcome, 20000);
            QCoreApplication::exit(0);
        });
        QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);

        EXPECT_FALSE(watch.quitTooEarly) << "the application ended with the file still being read";
        EXPECT_TRUE(reached) << "neither the file's window nor its alert came";
        if (row.fails) {
            ASSERT_EQ(fakePanels.alerts.size(), 1u);
            EXPECT_TRUE(fakePanels.alerts[0].title.contains(QStringLiteral("held-"))) << fakePanels.alerts[0].title.toStdString();
        } else {
            EXPECT_TRUE(hasWindowOf(held));
            EXPECT_TRUE(fakePanels.alerts.empty());
        }
        ASSERT_TRUE(test::finishReads());
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controller.reset();
    }
}

// While any read runs every window shows the busy cursor, over the welcome
// window and each document's window alike, and it goes once the last read
// has given its window, or its failure.
TEST_F(ReadsUnderWay, TheBusyCursorShowsWhileAnyReadRuns) {
    auto& shell = makeHeld();
    const auto busy = [] {
        return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };
    shell.showWelcome();
    EXPECT_FALSE(busy());
    shell.openDocument(file("small.xml", true));
    shell.openDocument(file("held-a.xml", true));
    shell.openDocument(file("held-b.xml", false));
    EXPECT_TRUE(busy());
    // The first file's window is made on a turn of the event loop after its
    // read has ended, which may come after the next read has started.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return *reads.heldStarted == 1 && !shell.documentWindows().empty(); }, 20000));
    EXPECT_EQ(shell.documentWindows().size(), 1u);
    EXPECT_TRUE(busy()) << "a document's window came, and reads still run";
    *reads.released = true;
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(shell.documentWindows().size(), 2u);
    EXPECT_EQ(fakePanels.alerts.size(), 1u);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor stayed after the last read";
}

// A dropped file is read once, where it opens; a file asked for again while
// it is read joins that read: one window, or one alert.
TEST_F(ReadsUnderWay, EachFileAskedForIsReadOnce) {
    auto& shell = makeHeld();
    shell.showWelcome();
    const std::string dropped = file("dropped.xml", true);
    ASSERT_TRUE(drop(shell.welcomeWindow()->dropZone(), {QUrl::fromLocalFile(QString::fromStdString(dropped))}));
    ASSERT_TRUE(test::finishReads());
    EXPECT_TRUE(hasWindowOf(dropped));
    EXPECT_EQ(reads.readsOf("dropped.xml"), 1u) << "the drop read the file twice";

    // A file that fails, asked for twice (by Open… and by a drop) while an
    // earlier read runs: read once, told once.
    const std::string bad = file("bad.xml", false);
    shell.openDocument(file("held-first.xml", true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return *reads.heldStarted == 1; }, 20000));
    shell.openDocument(bad);
    shell.openDocument(bad);
    *reads.released = true;
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(reads.readsOf("bad.xml"), 1u);
    ASSERT_EQ(fakePanels.alerts.size(), 1u) << "the same failure told twice";
    EXPECT_TRUE(fakePanels.alerts[0].title.contains(QStringLiteral("bad.xml")));
}

// Every request is answered: each file and folder it asks for ends in its
// window or in its line of the request's one alert, seen over the window
// the request opened last (over the window it was asked from, or the
// welcome window, when nothing opened). Where the welcome window handed the
// request on and nothing opened, the welcome window stays and its message
// holds the lines instead. Open Recent names one file; Open… chooses files,
// never a folder.
TEST_F(ReadsUnderWay, EveryFileOfARequestEndsInItsWindowOrInItsLineOfOneAlert) {
    enum class Route { commandLine, openPanel, openRecent, welcomeDrop };
    struct Item {
        std::string name;
        bool good;
        bool folder = false;
    };
    struct Shape {
        const char* what;
        std::vector<Item> items;
    };
    // More failures than the welcome window shows at once.
    const auto bad = [](int count) {
        std::vector<Item> items;
        for (int i = 1; i <= count; ++i) items.push_back({(i < 10 ? "bad-0" : "bad-") + std::to_string(i) + ".xml", false});
        return items;
    };
    const Shape shapes[] = {
        {"one file", {{"good.xml", true}}},
        {"one bad file", {{"bad.xml", false}}},
        {"good, then bad", {{"good.xml", true}, {"bad.xml", false}}},
        {"bad, then good", {{"bad.xml", false}, {"good.xml", true}}},
        {"all bad", {{"bad.xml", false}, {"cut.ses", false}, {"junk.cca", false}}},
        {"a folder and a bad file", {{"rig", true, true}, {"bad.xml", false}}},
        {"13 bad files", bad(13)},
        {"40 bad files", bad(40)},
    };
    const struct {
        const char* what;
        Route route;
    } routes[] = {{"command line", Route::commandLine},
                  {"Open\u2026", Route::openPanel},
                  {"Open Recent", Route::openRecent},
                  {"a drop on the welcome window", Route::welcomeDrop}};
    int n = 0;
    for (const auto& route : routes)
        for (const auto& shape : shapes) {
            const bool folder = std::any_of(shape.items.begin(), shape.items.end(), [](const Item& i) { return i.folder; });
            if ((route.route == Route::openRecent && shape.items.size() > 1) || (route.route == Route::openPanel && folder))
                continue;
            SCOPED_TRACE(std::string(route.what) + ", " + shape.what);
            // Each row in a folder of its own, so no window of an earlier row is brought forward.
            const std::string rowFolder = dir.filePath(QString::number(++n)).toStdString();
            std::filesystem::create_directories(rowFolder);
            std::vector<std::string> paths;
            for (const Item& item : shape.items) {
                const std::string path = rowFolder + "/" + item.name;
                if (item.folder)
                    std::filesystem::copy(example("riverside-switches"), path);
                else if (item.good)
                    std::filesystem::copy_file(example("festival-stage.xml"), path);
                else
                    std::ofstream(path) << "nothing Rigmere reads\n";
                paths.push_back(path);
            }
            fakePanels.alerts.clear();
            makeHeld();
            *reads.released = true;
            // A row that fails stops there, and the next row goes on.
            [&] {
                // Where it is asked from, and then the request itself.
                QPointer<QWidget> asking;
                if (route.route == Route::openPanel || route.route == Route::openRecent) {
                    const std::string small = rowFolder + "/asking.xml";
                    std::filesystem::copy_file(example("festival-stage.xml"), small);
                    controller->openDocument(small);
                    ASSERT_TRUE(test::finishReads());
                    asking = windowOf(small);
                    ASSERT_TRUE(asking);
                }
                switch (route.route) {
                    case Route::commandLine: controller->openAtStart(paths); break;
                    case Route::openPanel: {
                        fakePanels.opens.clear();
                        fakePanels.filesReplies.push_back({});
                        for (const std::string& path : paths)
                            fakePanels.filesReplies.back().push_back(QString::fromStdString(path));
                        QApplication::setActiveWindow(asking);
                        ASSERT_TRUE(test::waitActive(asking));
                        QTest::keyClick(asking, Qt::Key_O, Qt::ControlModifier);
                        ASSERT_EQ(fakePanels.opens.size(), 1u) << "Ctrl+O opened no panel";
                        break;
                    }
                    case Route::openRecent: {
                        recents->note(paths[0]);
                        QAction* item = recentItem(asking, QString::fromStdString(shape.items[0].name));
                        ASSERT_NE(item, nullptr) << "no recent item";
                        item->trigger();
                        break;
                    }
                    case Route::welcomeDrop: {
                        // One that does not close itself half a second after
                        // it shows (a document is open by then), so it goes
                        // only as the drop makes it go.
                        auto* welcome = new shell::WelcomeWindow(*controller, std::vector<std::string>{});
                        welcome->show();
                        asking = welcome;
                        QList<QUrl> urls;
                        for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
                        ASSERT_TRUE(drop(welcome->dropZone(), urls));
                        break;
                    }
                }
                ASSERT_TRUE(test::finishReads());

                // Every good item in its window; the last one opened is where the
                // failures are told.
                QPointer<QWidget> openedLast;
                std::vector<std::string> badNames;
                for (size_t i = 0; i < paths.size(); ++i) {
                    if (!shape.items[i].good) {
                        badNames.push_back(shape.items[i].name);
                        continue;
                    }
                    openedLast = windowOf(paths[i]);
                    EXPECT_TRUE(openedLast) << shape.items[i].name << " has no window";
                }
                const bool nothingOpened = badNames.size() == paths.size();
                const bool welcomeTells = route.route == Route::welcomeDrop && nothingOpened;
                // The welcome window goes once something it handed on opened, and
                // stays, with the lines, when nothing did.
                if (route.route == Route::welcomeDrop && !nothingOpened) {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return asking.isNull() || !asking->isVisible(); }, 10000))
                        << "the welcome window stayed";
                }

                QStringList lines;
                if (welcomeTells) {
                    ASSERT_TRUE(asking && asking->isVisible()) << "the welcome window went with nothing opened";
                    EXPECT_TRUE(fakePanels.alerts.empty()) << "told twice";
                    // Every name is read on screen, in the order asked, and
                    // nothing of the window is squeezed or drawn over for it.
                    QCoreApplication::processEvents();
                    const FailuresOnScreen seen = failuresOnScreen(*asking);
                    for (const std::string& fault : seen.faults) ADD_FAILURE() << fault;
                    std::optional<double> before;
                    for (const std::string& name : badNames) {
                        const std::optional<double> top = seen.topOf(QString::fromStdString(name));
                        EXPECT_TRUE(top) << name << " is not read on screen";
                        if (top && before) EXPECT_GT(*top, *before) << name << " is read out of its order";
                        if (top) before = top;
                    }
                    return;
                } else if (!badNames.empty()) {
                    ASSERT_EQ(fakePanels.alerts.size(), 1u) << "not one alert for the request";
                    const test::ShownAlert& alert = fakePanels.alerts[0];
                    QWidget* expectedOver = openedLast ? openedLast.data()
                                            : route.route == Route::commandLine
                                                ? static_cast<QWidget*>(controller->welcomeWindow())
                                                : asking.data();
                    EXPECT_TRUE(alert.over && alert.over == expectedOver && alert.over->isVisible())
                        << "the alert is not over the window expected";
                    if (badNames.size() == 1)
                        lines << alert.title;
                    else
                        lines = alert.message.split(QStringLiteral("\n\n"));
                } else {
                    EXPECT_TRUE(fakePanels.alerts.empty()) << fakePanels.alerts[0].title.toStdString();
                }
                // One line for each item that failed, in the order asked.
                ASSERT_EQ(size_t(lines.size()), badNames.size()) << lines.join(u'|').toStdString();
                for (size_t i = 0; i < badNames.size(); ++i)
                    EXPECT_TRUE(lines[qsizetype(i)].contains(QString::fromStdString(badNames[i])))
                        << lines[qsizetype(i)].toStdString();
            }();
            QApplication::closeAllWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            controller.reset();
        }
}

// Dropped together, a small file, one read at length and a bad one: the
// welcome window goes as soon as the small one's window shows, the long read
// goes on under the busy cursor, and once it has given its window the bad
// file's line comes in one alert over that window.
TEST_F(ReadsUnderWay, TheWelcomeWindowGoesWithTheFirstFileOfItsDropAndTheRestKeepComing) {
    auto& shell = makeHeld();
    // One that does not close itself half a second after it shows.
    QPointer<shell::WelcomeWindow> welcome(new shell::WelcomeWindow(shell, std::vector<std::string>{}));
    welcome->show();
    const std::string small = file("small.xml", true);
    const std::string held = file("held-long.xml", true);
    const std::string bad = file("bad.xml", false);
    ASSERT_TRUE(drop(welcome->dropZone(), {QUrl::fromLocalFile(QString::fromStdString(small)),
                                           QUrl::fromLocalFile(QString::fromStdString(held)),
                                           QUrl::fromLocalFile(QString::fromStdString(bad))}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasWindowOf(small); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return welcome.isNull() || !welcome->isVisible(); }, 20000))
        << "the welcome window waits for the rest of the drop";
    EXPECT_GT(ReadQueue::pending(), 0) << "the long read is still under way";
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor) << "the rest of the drop is not seen";
    EXPECT_TRUE(fakePanels.alerts.empty()) << "told before the request's end";

    *reads.released = true;
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(hasWindowOf(held));
    ASSERT_EQ(fakePanels.alerts.size(), 1u);
    EXPECT_EQ(fakePanels.alerts[0].title, QStringLiteral("The document \u201Cbad.xml\u201D could not be opened."));
    EXPECT_EQ(fakePanels.alerts[0].over, windowOf(held)) << "not over the window the drop opened last";
}

// What a read gives waits while the user is in a menu: a window that comes
// closes every menu open, with the choice the user is making in it. It
// comes once the menu has closed, and the welcome window goes then too.
TEST_F(ReadsUnderWay, AResultWaitsForTheMenuTheUserIsIn) {
    auto& shell = makeHeld();
    shell.showWelcome();
    QPointer<shell::WelcomeWindow> welcome = shell.welcomeWindow();
    ASSERT_TRUE(test::waitExposed(welcome));
    QMenuBar* bar = welcome->menuBar();
    QAction* fileTitle = bar->actions().front();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileTitle).center());
    QPointer<QMenu> menu = fileTitle->menu();
    ASSERT_TRUE(menu && menu->isVisible()) << "the File menu did not open";

    const std::string dropped = file("held.xml", true);
    const std::string next = file("next.xml", true);
    ASSERT_TRUE(drop(welcome->dropZone(), {QUrl::fromLocalFile(QString::fromStdString(dropped))}));
    shell.openDocument(next);
    *reads.released = true;
    // The next read starts once the dropped file's result is on its way to
    // the main thread: what is posted now comes after that result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads.readsOf("next.xml") == 1; }, 20000));
    bool looked = false;
    QMetaObject::invokeMethod(qApp, [&] {
        looked = true;
        EXPECT_TRUE(menu && menu->isVisible()) << "the menu closed under the user";
        EXPECT_TRUE(shell.documentWindows().empty()) << "a window came over the open menu";
        EXPECT_TRUE(welcome && welcome->isVisible());
    }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }, 20000));

    menu->close();
    ASSERT_TRUE(test::finishReads());
    EXPECT_TRUE(hasWindowOf(dropped));
    EXPECT_TRUE(hasWindowOf(next));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !welcome; }, 20000)) << "the welcome window stayed";
}
