#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "DragSource.h"
#include "ProgramRun.h"

// Files and folders dragged onto the program's windows from another program
// over the X server, as a file manager drags them: the drop is still in the
// platform's hands when the window's handler returns, so a window that went
// from inside that handler would take the program down with it.

namespace {

using namespace rigmere::smoke;

const std::string welcomeTitle = "Welcome to Rigmere";
const std::string folderTitle = "Switch configurations";
// An alert's title bar names the application.
const std::string alertTitle = "Rigmere";

std::vector<std::string> sorted(std::vector<std::string> titles) {
    std::sort(titles.begin(), titles.end());
    return titles;
}

std::vector<std::string> titlesOf(const QProcess& program) {
    std::vector<std::string> titles;
    for (const auto& [window, title] : shownWindowsOf(program.processId())) titles.push_back(title);
    return sorted(titles);
}

bool alive(QProcess& program) { return !program.waitForFinished(0) && program.state() == QProcess::Running; }

// Waits until the program shows exactly the windows of these titles.
bool waitForWindows(QProcess& program, const std::vector<std::string>& expected) {
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && alive(program)) {
        if (titlesOf(program) == sorted(expected)) return true;
        QThread::msleep(50);
    }
    return false;
}

std::optional<xcb_window_t> windowTitled(const QProcess& program, const std::string& title) {
    for (const auto& [window, name] : shownWindowsOf(program.processId()))
        if (name == title) return window;
    return std::nullopt;
}

// The window `window` stands over, as a dialog tells the window manager.
xcb_window_t transientFor(xcb_window_t window) {
    const auto value = property(window, atom("WM_TRANSIENT_FOR"), XCB_ATOM_WINDOW);
    xcb_window_t over = XCB_NONE;
    if (value && value->size() == sizeof over) std::memcpy(&over, value->data(), sizeof over);
    return over;
}

std::string describe(const std::vector<std::string>& titles) {
    std::string text;
    for (const std::string& title : titles) text += " \"" + title + "\"";
    return text.empty() ? " none" : text;
}

// What a window manager sends when the user clicks a window's close box,
// to each of the program's windows until none is left: the last one closing
// ends the run. An alert shuts its window off until it is answered, so that
// window closes in a later round.
void closeEveryWindow(QProcess& program) {
    QDeadlineTimer deadline(30000);
    while (alive(program) && !deadline.hasExpired()) {
        const size_t shown = shownWindowsOf(program.processId()).size();
        if (shown == 0) return;
        for (const auto& [window, title] : shownWindowsOf(program.processId())) askToClose(window);
        while (alive(program) && !deadline.hasExpired() && shownWindowsOf(program.processId()).size() >= shown)
            QThread::msleep(50);
    }
}

// One drag and what must follow it.
struct Drop {
    const char* what;
    std::string onto;                // the title of the window dropped on
    std::vector<std::string> paths;  // dragged, in this order
    bool taken;                      // whether the window takes the drop
    std::vector<std::string> after;  // the program's windows once it is done
};

// Drops each in turn on one run of the program, which must live on with
// the windows each names.
void dropInTurn(QProcess& program, const std::vector<Drop>& drops) {
    ASSERT_TRUE(waitForWindow(program, welcomeTitle).has_value());
    rigmere::xserver::DragSource source;
    ASSERT_TRUE(source.connected());
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.what);
        const auto target = windowTitled(program, drop.onto);
        ASSERT_TRUE(target.has_value()) << "no window \"" << drop.onto << "\"";
        const auto outcome = source.drop(*target, drop.paths, [&] { return alive(program); });
        ASSERT_TRUE(alive(program)) << "the drop ended the program, "
                                    << (program.exitStatus() == QProcess::CrashExit ? "by a crash" : "with code ")
                                    << program.exitCode();
        EXPECT_EQ(outcome.accepted, drop.taken);
        EXPECT_EQ(outcome.finished, drop.taken);
        ASSERT_TRUE(waitForWindows(program, drop.after))
            << "shown:" << describe(titlesOf(program)) << (alive(program) ? "" : " (the program ended)");
    }
}

// Whether the program shows a menu now: a window of its own on screen that
// no window manager would manage (a menu, a tip).
bool showsAMenu(const QProcess& program) {
    xcb_connection_t* c = connection();
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root()), nullptr);
    if (!tree) return false;
    bool found = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && attributes->override_redirect) {
            const auto pid = property(children[i], atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
            uint32_t owner = 0;
            if (pid && pid->size() == 4) std::memcpy(&owner, pid->data(), 4);
            found = owner == uint32_t(program.processId());
        }
        std::free(attributes);
    }
    std::free(tree);
    return found;
}

bool waitForMenu(QProcess& program) {
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && alive(program)) {
        if (showsAMenu(program)) return true;
        QThread::msleep(50);
    }
    return false;
}

class RealDrops : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // A folder of configurations under a name no file manager would
        // pass unquoted: spaces, a percent sign, a hash, a bidi override.
        rig = folder.filePath(QStringLiteral("rig %41 #2 \u202Eeno")).toStdString();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(rig)));
        const QDir shipped(QStringLiteral(RIGMERE_EXAMPLES "/riverside-switches"));
        for (const QString& name : shipped.entryList({QStringLiteral("*.cfg")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), QString::fromStdString(rig) + QLatin1Char('/') + name));
        empty = folder.filePath(QStringLiteral("empty")).toStdString();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(empty)));
        // A link to nothing: a file no one can read, root included.
        unreadable = folder.filePath(QStringLiteral("gone.xml")).toStdString();
        ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("nowhere.xml")), QString::fromStdString(unreadable)));
    }

    QTemporaryDir folder;
    std::string rig, empty, unreadable;
    const std::string shipped = RIGMERE_EXAMPLES "/riverside-switches";
    const std::string preset = RIGMERE_EXAMPLES "/festival-stage.xml";
    const std::string session = RIGMERE_EXAMPLES "/tour-show.ses";
};

}  // namespace

// Each run starts with the welcome window, and a drop it hands on closes
// it: one run of the program a row, all started at once so their start-ups
// overlap. What the welcome window cannot open leaves it as it was; a
// folder opens in its window and files in theirs, and the welcome window
// goes. Dragged over a folder or document window, the drag is refused and
// nothing changes.
TEST_F(RealDrops, TheProgramLivesOnWithTheWindowsEachDropOpens) {
    const struct {
        const char* what;
        std::vector<Drop> drops;
    } runs[] = {
        {"a folder alone, after what cannot open",
         {
             {"a file that cannot be read", welcomeTitle, {unreadable}, true, {welcomeTitle}},
             {"an empty folder", welcomeTitle, {empty}, true, {welcomeTitle}},
             {"a folder alone", welcomeTitle, {shipped}, true, {folderTitle}},
             {"a file on the folder window", folderTitle, {preset}, false, {folderTitle}},
         }},
        {"a folder before a file",
         {{"a folder, then a file", welcomeTitle, {rig, preset}, true, {folderTitle, "festival-stage.xml"}}}},
        {"a file before a folder",
         {{"a file, then a folder", welcomeTitle, {preset, shipped}, true, {"festival-stage.xml", folderTitle}}}},
        {"files",
         {
             // The one that cannot be read is told in an alert, over the
             // window opened last.
             {"files, one of them unreadable", welcomeTitle, {session, unreadable, preset}, true,
              {"tour-show.ses", "festival-stage.xml", alertTitle}},
             {"a folder on a document window", "tour-show.ses", {shipped}, false,
              {"tour-show.ses", "festival-stage.xml", alertTitle}},
         }},
    };
    std::vector<std::unique_ptr<ProgramRun>> programs;
    for (size_t i = 0; i < std::size(runs); ++i) programs.push_back(std::make_unique<ProgramRun>(QStringList{}));
    for (size_t i = 0; i < std::size(runs); ++i) {
        SCOPED_TRACE(runs[i].what);
        QProcess& program = programs[i]->program;
        ASSERT_TRUE(program.waitForStarted());
        dropInTurn(program, runs[i].drops);
        closeEveryWindow(program);
    }
    // Each ends well once its windows are closed.
    for (size_t i = 0; i < std::size(runs); ++i) {
        SCOPED_TRACE(runs[i].what);
        QProcess& program = programs[i]->program;
        // Ended already while its windows were being closed, or ends now.
        ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(30000))
            << "closing every window did not end the run";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}

// A file still being read when every window has gone is work the user asked
// for: the program lives on and its window comes. A long console log and the
// shipped preset are dropped together; once the preset's window shows, the
// welcome window and the preset's window are closed as a window manager
// closes them, while the log may still be read.
TEST_F(RealDrops, AFileStillBeingReadComesThoughEveryWindowWent) {
    const QString log = folder.filePath(QStringLiteral("long/Log.txt"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("long"))));
    {
        QFile shipped(QStringLiteral(RIGMERE_EXAMPLES "/Log.txt"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QByteArray lines = shipped.readAll();
        QFile out(log);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (int i = 0; i < 6000; ++i) out.write(lines);
    }
    ProgramRun run(QStringList{});
    QProcess& program = run.program;
    ASSERT_TRUE(program.waitForStarted());
    const auto welcome = waitForWindow(program, welcomeTitle);
    ASSERT_TRUE(welcome.has_value());
    rigmere::xserver::DragSource source;
    ASSERT_TRUE(source.connected());
    EXPECT_TRUE(source.drop(*welcome, {preset, log.toStdString()}, [&] { return alive(program); }).finished);
    const auto presetWindow = waitForWindow(program, "festival-stage.xml");
    ASSERT_TRUE(presetWindow.has_value());
    for (const auto& [window, title] : shownWindowsOf(program.processId()))
        if (title == welcomeTitle || title == "festival-stage.xml") askToClose(window);
    ASSERT_TRUE(waitForWindows(program, {"Log.txt"}))
        << "shown:" << describe(titlesOf(program)) << (alive(program) ? "" : " (the program ended)");
    closeEveryWindow(program);
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
}

// A file that cannot be read, dropped together with one that opens, in
// either order: the welcome window goes once the good one's window shows,
// and the other is told in an alert over that window, which takes the
// keyboard. The damaged file is the shipped preset cut short.
TEST_F(RealDrops, AFailedFileDroppedWithAGoodOneIsToldOverTheWindowThatOpened) {
    const QString cut = folder.filePath(QStringLiteral("cut.xml"));
    {
        QFile whole(QString::fromStdString(preset));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(whole.read(2000));
    }
    for (const bool badFirst : {false, true}) {
        SCOPED_TRACE(badFirst ? "bad, then good" : "good, then bad");
        ProgramRun run(QStringList{});
        QProcess& program = run.program;
        ASSERT_TRUE(program.waitForStarted());
        const auto welcome = waitForWindow(program, welcomeTitle);
        ASSERT_TRUE(welcome.has_value());
        rigmere::xserver::DragSource source;
        ASSERT_TRUE(source.connected());
        const std::vector<std::string> paths =
            badFirst ? std::vector<std::string>{cut.toStdString(), preset} : std::vector<std::string>{preset, cut.toStdString()};
        EXPECT_TRUE(source.drop(*welcome, paths, [&] { return alive(program); }).finished);
        ASSERT_TRUE(waitForWindows(program, {"festival-stage.xml", alertTitle}))
            << "shown:" << describe(titlesOf(program)) << (alive(program) ? "" : " (the program ended)");
        const auto document = windowTitled(program, "festival-stage.xml");
        const auto alert = windowTitled(program, alertTitle);
        ASSERT_TRUE(document && alert);
        EXPECT_EQ(transientFor(*alert), *document) << "the alert is not over the window that opened";
        ASSERT_TRUE(waitForKeyboard(program, *alert)) << "the alert never took the keyboard";
        typeKey(*alert, keys::returnKey);
        ASSERT_TRUE(waitForWindows(program, {"festival-stage.xml"}));
        quitFrom(program, *document);
    }
}

// Two folders dropped while the welcome window's File menu is open; the
// second one's read begins once the first one's result is on its way, and
// then the menu is closed, by Escape or by Quit's letter. A window that came
// meanwhile would have closed the menu under the user, and Quit with it:
// the folders' windows wait until the menu has closed. Then they come in
// the welcome window's place, with the keyboard; or the run ends.
TEST_F(RealDrops, FoldersDroppedWhileAMenuIsOpenWaitForTheMenu) {
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "Quit chosen" : "the menu closed by Escape");
        ProgramRun run(QStringList{});
        QProcess& program = run.program;
        ASSERT_TRUE(program.waitForStarted());
        const auto welcome = waitForWindow(program, welcomeTitle);
        ASSERT_TRUE(welcome.has_value());
        ASSERT_TRUE(waitForKeyboard(program, *welcome));
        typeKey(*welcome, keys::f10);
        ASSERT_TRUE(waitForMenu(program)) << "F10 opened no menu";
        const int opens = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(opens, 0);
        ASSERT_GE(::inotify_add_watch(opens, rig.c_str(), IN_OPEN), 0);
        rigmere::xserver::DragSource source;
        ASSERT_TRUE(source.connected());
        EXPECT_TRUE(source.drop(*welcome, {shipped, rig}, [&] { return alive(program); }).finished);
        pollfd opened{opens, POLLIN, 0};
        const bool secondRead = ::poll(&opened, 1, 30000) == 1;
        ::close(opens);
        ASSERT_TRUE(secondRead) << "the second folder was never read";
        EXPECT_TRUE(showsAMenu(program)) << "the menu closed under the user";

        if (quit) {
            typeKey(*welcome, 'q');
            ASSERT_TRUE(program.waitForFinished(30000)) << "Quit chosen in the open menu did not end the run";
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 0);
            continue;
        }
        typeKey(*welcome, keys::escape);
        ASSERT_TRUE(waitForWindows(program, {folderTitle, folderTitle}))
            << "shown:" << describe(titlesOf(program)) << (alive(program) ? "" : " (the program ended)");
        ASSERT_TRUE(waitForKeyboard(program, shownWindowsOf(program.processId()).back().first))
            << "the folders' windows came without the keyboard";
        typeKeyToFocus('q', keys::control);
        ASSERT_TRUE(program.waitForFinished(30000)) << "Ctrl+Q did not end the run";
        EXPECT_EQ(program.exitCode(), 0);
    }
}
