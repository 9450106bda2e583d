#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../fixtures/preset/PresetGenerator.h"
#include "ProgramRun.h"
#include "XcbSelection.h"
#include "XServer.h"

// The program itself on the suite's X server: started as a desktop starts
// it, its windows found and closed the way a window manager closes them.

namespace {

using namespace rigmere::xserver;
using namespace rigmere::smoke;

// Whether a thread of the program is one Qt started with no name of its
// own, as an export's worker is: the window's own threads are all named.
bool runsAnUnnamedThread(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream comm((tasks.filePath(task) + QStringLiteral("/comm")).toStdString());
        std::string name;
        if (std::getline(comm, name) && name == "QThread") return true;
    }
    return false;
}

const QString preset = QStringLiteral(RIGMERE_EXAMPLES "/festival-stage.xml");

// What a desktop sees of a launch it started, from a connection of its own:
// the windows mapped and the startup-notification messages sent to the root
// window, in the order the X server delivers them.
class LaunchWatch {
public:
    struct Seen {
        xcb_window_t mapped = XCB_NONE;  // a window mapped, or
        std::string message;             // a whole startup-notification message
    };

    LaunchWatch() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
        begin_ = xcbAtom(c_, "_NET_STARTUP_INFO_BEGIN");
        more_ = xcbAtom(c_, "_NET_STARTUP_INFO");
        // A round trip: the server watches for us before the program starts.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    ~LaunchWatch() { xcb_disconnect(c_); }
    LaunchWatch(const LaunchWatch&) = delete;
    LaunchWatch& operator=(const LaunchWatch&) = delete;

    // Reads what comes until `enough` holds of all seen so far.
    bool waitFor(const std::function<bool(const std::vector<Seen>&)>& enough) {
        QDeadlineTimer deadline(60000);
        while (!enough(seen_)) {
            if (deadline.hasExpired() || xcb_connection_has_error(c_)) return false;
            xcb_generic_event_t* event = xcb_poll_for_event(c_);
            if (!event) {
                QThread::msleep(10);
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                seen_.push_back({reinterpret_cast<xcb_map_notify_event_t*>(event)->window, {}});
            } else if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                // A message comes in pieces of 20 bytes from one window, the
                // first under its own type; a zero byte ends it.
                if (message->type == begin_) pieces_[message->window].clear();
                if (message->type == begin_ || message->type == more_) {
                    std::string& text = pieces_[message->window];
                    const char* data = reinterpret_cast<const char*>(message->data.data8);
                    const size_t length = strnlen(data, 20);
                    text.append(data, length);
                    if (length < 20) seen_.push_back({XCB_NONE, std::exchange(text, {})});
                }
            }
            std::free(event);
        }
        return true;
    }

    const std::vector<Seen>& seen() const { return seen_; }

private:
    xcb_connection_t* c_;
    xcb_atom_t begin_ = XCB_NONE, more_ = XCB_NONE;
    std::map<xcb_window_t, std::string> pieces_;
    std::vector<Seen> seen_;
};

}  // namespace

TEST(ProgramSmoke, WithoutOperandsTheWelcomeWindowShowsAndClosingItEndsTheRun) {
    ProgramRun run({});
    ASSERT_TRUE(run.program.waitForStarted());
    auto welcome = waitForWindow(run.program, "Welcome to Rigmere");
    ASSERT_TRUE(welcome.has_value());
    EXPECT_EQ(shownWindowsOf(run.program.processId()).size(), 1u);
    askToClose(*welcome);
    ASSERT_TRUE(run.program.waitForFinished(30000));
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.exitCode(), 0);
}

// A launch from the desktop (a double-click on a file, the menu's entry) is
// seen as the desktop's launch feedback until the program's first window is
// on screen: the launch's id reaches the window program, through the program
// that hands over to it, and the message that ends the feedback goes out
// once that window is mapped, never before.
TEST(ProgramSmoke, TheFirstWindowEndsTheLaunchFeedback) {
    const struct {
        QStringList arguments;
        std::string firstWindow;
    } launches[] = {{{}, "Welcome to Rigmere"}, {{preset, QStringLiteral("--no-network")}, "festival-stage.xml"}};
    int n = 0;
    for (const auto& launch : launches) {
        SCOPED_TRACE(launch.firstWindow);
        const std::string id = "rigmere-smoke-" + std::to_string(++n) + "_TIME0";
        LaunchWatch watch;
        QProcessEnvironment desktop;
        desktop.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromStdString(id));
        ProgramRun run(launch.arguments, {}, {}, desktop);
        ASSERT_TRUE(run.program.waitForStarted());
        const auto ended = [](const std::vector<LaunchWatch::Seen>& seen) {
            return std::any_of(seen.begin(), seen.end(), [](const auto& s) { return s.message.starts_with("remove:"); });
        };
        ASSERT_TRUE(watch.waitFor(ended)) << "the launch feedback was never ended";
        ASSERT_TRUE(waitForWindow(run.program, launch.firstWindow).has_value());

        // Read while the windows are still there: which of those mapped
        // before the message are the program's.
        std::vector<std::string> shownBefore;
        std::string removal;
        for (const LaunchWatch::Seen& seen : watch.seen()) {
            if (seen.message.starts_with("remove:")) {
                removal = seen.message;
                break;
            }
            for (const auto& [window, title] : shownWindowsOf(run.program.processId()))
                if (window == seen.mapped) shownBefore.push_back(title);
        }
        EXPECT_EQ(removal, "remove: ID=" + id);
        EXPECT_EQ(shownBefore, std::vector<std::string>{launch.firstWindow}) << "ended before the first window showed";
        quitFrom(run.program, *waitForWindow(run.program, launch.firstWindow));
    }
}

TEST(ProgramSmoke, ThePresetOpensInItsWindowAndClosingItQuits) {
    ProgramRun run({preset, QStringLiteral("--no-network")});
    ASSERT_TRUE(run.program.waitForStarted());
    auto document = waitForWindow(run.program, "festival-stage.xml");
    ASSERT_TRUE(document.has_value());
    const auto shown = shownWindowsOf(run.program.processId());
    ASSERT_EQ(shown.size(), 1u) << "no welcome window beside the document";
    askToClose(*document);
    ASSERT_TRUE(run.program.waitForFinished(30000));
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.exitCode(), 0);
}

TEST(ProgramSmoke, AConsoleSessionOpensInTheConsoleWindow) {
    ProgramRun run({QStringLiteral(RIGMERE_EXAMPLES "/tour-show.ses")});
    ASSERT_TRUE(run.program.waitForStarted());
    auto document = waitForWindow(run.program, "tour-show.ses");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(shownWindowsOf(run.program.processId()).size(), 1u) << "the console window sits inside the document window";
    askToClose(*document);
    ASSERT_TRUE(run.program.waitForFinished(30000));
    EXPECT_EQ(run.program.exitCode(), 0);
}

TEST(ProgramSmoke, AfterABadFileTheWelcomeWindowQuitsFromTheKeyboard) {
    QTemporaryDir folder;
    const QString bad = folder.filePath(QStringLiteral("broken.xml"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<not a preset");
    }
    ProgramRun run({bad});
    ASSERT_TRUE(run.program.waitForStarted());
    auto welcome = waitForWindow(run.program, "Welcome to Rigmere");
    ASSERT_TRUE(welcome.has_value());
    // The alert saying why the file could not be opened, over the welcome window.
    std::optional<xcb_window_t> alert;
    QDeadlineTimer deadline(60000);
    while (!alert && !deadline.hasExpired() && run.program.state() == QProcess::Running) {
        for (const auto& [window, name] : shownWindowsOf(run.program.processId()))
            if (window != *welcome) alert = window;
        if (!alert) QThread::msleep(100);
    }
    ASSERT_TRUE(alert.has_value()) << "no alert for the bad file";
    ASSERT_TRUE(waitForKeyboard(run.program, *alert)) << "the alert never took the keyboard";

    constexpr xcb_keysym_t returnKey = 0xff0d, letterQ = 'q';
    typeKey(*alert, returnKey);
    ASSERT_TRUE(waitForKeyboard(run.program, *welcome)) << "the keyboard did not come back to the welcome window";
    typeKey(*welcome, letterQ, XCB_MOD_MASK_CONTROL);
    ASSERT_TRUE(run.program.waitForFinished(30000)) << "Ctrl+Q did not end the run";
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.exitCode(), 0);
}

TEST(ProgramSmoke, TheWelcomeWindowIsWorkedFromTheKeyboardAlone) {
    ProgramRun run({});
    ASSERT_TRUE(run.program.waitForStarted());
    auto welcome = waitForWindow(run.program, "Welcome to Rigmere");
    ASSERT_TRUE(welcome.has_value());
    ASSERT_TRUE(waitForKeyboard(run.program, *welcome)) << "the welcome window never took the keyboard";

    // Help ▸ Send Feedback… by its letters; the form comes with the keyboard
    // and gives it back when it goes, by Ctrl+W and then by Escape.
    for (const bool byEscape : {false, true}) {
        typeKey(*welcome, 'h', keys::alt);
        typeKey(*welcome, 's');
        auto form = waitForWindow(run.program, "Send Feedback");
        ASSERT_TRUE(form.has_value());
        ASSERT_TRUE(waitForKeyboard(run.program, *form)) << "the form never took the keyboard";
        if (byEscape) {
            // The first leaves the address field the form starts in, the next closes it.
            typeKey(*form, keys::escape);
            typeKey(*form, keys::escape);
        } else {
            typeKey(*form, 'w', keys::control);
        }
        ASSERT_TRUE(waitUntilGone(run.program, *form)) << (byEscape ? "Escape" : "Ctrl+W") << " left the form open";
        ASSERT_TRUE(waitForKeyboard(run.program, *welcome)) << "the keyboard did not come back to the welcome window";
    }

    // File ▸ Open Folder of Switch Configurations… by Ctrl+Shift+O: the panel
    // takes the keyboard, Escape cancels it and the keyboard comes back.
    typeKey(*welcome, 'o', keys::control | XCB_MOD_MASK_SHIFT);
    auto panel = waitForAnotherWindow(run.program, {*welcome});
    ASSERT_TRUE(panel.has_value()) << "no folder panel";
    ASSERT_TRUE(waitForKeyboard(run.program, *panel)) << "the folder panel never took the keyboard";
    typeKey(*panel, keys::escape);
    ASSERT_TRUE(waitUntilGone(run.program, *panel)) << "Escape left the folder panel open";
    ASSERT_TRUE(waitForKeyboard(run.program, *welcome));

    // F10 opens the File menu, whose Quit is its letter.
    typeKey(*welcome, keys::f10);
    typeKey(*welcome, 'q');
    ASSERT_TRUE(run.program.waitForFinished(30000)) << "F10 and Q did not end the run";
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.exitCode(), 0);
}

TEST(ProgramSmoke, ADocumentWindowIsWorkedFromTheKeyboardAlone) {
    ProgramRun run({preset, QStringLiteral("--no-network")});
    ASSERT_TRUE(run.program.waitForStarted());
    auto document = waitForWindow(run.program, "festival-stage.xml");
    ASSERT_TRUE(document.has_value());
    ASSERT_TRUE(waitForKeyboard(run.program, *document)) << "the document window never took the keyboard";

    // File ▸ Open… by its letters, then F10 ▸ Open… the same way; each
    // panel has the keyboard, and Escape gives it back to the window.
    for (const bool byF10 : {false, true}) {
        if (byF10)
            typeKey(*document, keys::f10);
        else
            typeKey(*document, 'f', keys::alt);
        typeKey(*document, 'o');
        auto panel = waitForAnotherWindow(run.program, {*document});
        ASSERT_TRUE(panel.has_value()) << "no open panel";
        ASSERT_TRUE(waitForKeyboard(run.program, *panel)) << "the open panel never took the keyboard";
        typeKey(*panel, keys::escape);
        ASSERT_TRUE(waitUntilGone(run.program, *panel)) << "Escape left the open panel open";
        // The next key is the window's only once it has the keyboard back.
        ASSERT_TRUE(waitForKeyboard(run.program, *document)) << "the keyboard did not come back to the window";
    }
    quitFrom(run.program, *document);
}

// The files of one start that cannot be opened are the lines of one alert,
// which takes the keyboard over the window that opened; once it is answered
// the keyboard is the window's.
TEST(ProgramSmoke, TheFailuresOfOneStartComeInOneAlertWithTheKeyboard) {
    QTemporaryDir folder;
    const QString badZip = folder.filePath(QStringLiteral("broken.zip"));
    {
        QFile file(badZip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK not a zip at all");
    }
    ProgramRun run(
        {QStringLiteral(RIGMERE_EXAMPLES "/tour-show.ses"), badZip, folder.filePath(QStringLiteral("gone.xml"))});
    ASSERT_TRUE(run.program.waitForStarted());
    auto document = waitForWindow(run.program, "tour-show.ses");
    ASSERT_TRUE(document.has_value());

    auto alert = waitForAnotherWindow(run.program, {*document});
    ASSERT_TRUE(alert.has_value()) << "the alert never came";
    ASSERT_TRUE(waitForKeyboard(run.program, *alert)) << "the alert never took the keyboard";
    EXPECT_EQ(shownWindowsOf(run.program.processId()).size(), 2u) << "one alert over the window";
    typeKey(*alert, keys::returnKey);
    ASSERT_TRUE(waitUntilGone(run.program, *alert));
    quitFrom(run.program, *document);
}

// With no window manager to hand the keyboard on, a window that closes
// leaves it to the window the user used last, in front, so Ctrl+W and
// Ctrl+Q go on working without a click.
TEST(ProgramSmoke, AClosedWindowLeavesTheKeyboardToTheWindowUsedLast) {
    ProgramRun run({QStringLiteral(RIGMERE_EXAMPLES "/tour-show.ses"), QStringLiteral(RIGMERE_EXAMPLES "/Log.txt"),
                    preset});
    ASSERT_TRUE(run.program.waitForStarted());
    auto show = waitForWindow(run.program, "tour-show.ses");
    auto log = waitForWindow(run.program, "Log.txt");
    auto stage = waitForWindow(run.program, "festival-stage.xml");
    ASSERT_TRUE(show && log && stage);
    ASSERT_TRUE(waitForKeyboard(run.program, *stage)) << "the window opened last has no keyboard";

    // Used in this order: the preset, the log, the show.
    for (const xcb_window_t window : {*log, *show}) {
        click(window, 40, 400);
        ASSERT_TRUE(waitForKeyboard(run.program, window)) << "a click did not give the window the keyboard";
    }
    const auto inFront = [&](xcb_window_t window) {
        const auto shown = shownWindowsOf(run.program.processId());
        return !shown.empty() && shown.back().first == window;
    };
    for (const auto& [closing, next] : {std::pair{*show, *log}, std::pair{*log, *stage}}) {
        typeKeyToFocus('w', keys::control);
        ASSERT_TRUE(waitUntilGone(run.program, closing)) << "Ctrl+W did not close the window with the keyboard";
        ASSERT_TRUE(waitForKeyboard(run.program, next)) << "the keyboard did not go to the window used last";
        EXPECT_TRUE(inFront(next)) << "the window with the keyboard is hidden";
    }
    quitFrom(run.program, *stage);
}

// The program is told to end (a logout, `kill`) while it makes a long
// report: it ends as Quit ends it, at once, well, and leaves no part of the
// report behind.
TEST(ProgramSmoke, SIGTERMDuringAnExportQuitsCleanlyAndLeavesNoFile) {
    QTemporaryDir folder;
    presetfixture::RigOptions rig;
    rig.devices = 400;
    rig.hears = 4;
    const QString big = folder.filePath(QStringLiteral("big-rig.xml"));
    {
        std::ofstream out(big.toStdString(), std::ios::binary);
        out << presetfixture::makePreset(rig);
    }
    // The save panel opens in the working folder, proposing the report's name.
    ProgramRun run({big, QStringLiteral("--no-network")}, folder.path());
    ASSERT_TRUE(run.program.waitForStarted());
    auto document = waitForWindow(run.program, "big-rig.xml");
    ASSERT_TRUE(document.has_value());
    ASSERT_TRUE(waitForKeyboard(run.program, *document));
    ASSERT_FALSE(runsAnUnnamedThread(run.program.processId()));

    typeKey(*document, 'e', keys::control | keys::shift);
    auto panel = waitForAnotherWindow(run.program, {*document});
    ASSERT_TRUE(panel.has_value()) << "no save panel";
    ASSERT_TRUE(waitForKeyboard(run.program, *panel));
    typeKey(*panel, keys::returnKey);
    ASSERT_TRUE(waitUntilGone(run.program, *panel)) << "Return left the save panel open";
    QDeadlineTimer deadline(60000);
    while (!runsAnUnnamedThread(run.program.processId()) && !deadline.hasExpired()) QThread::msleep(20);
    ASSERT_TRUE(runsAnUnnamedThread(run.program.processId())) << "no export under way";

    run.program.terminate();
    ASSERT_TRUE(run.program.waitForFinished(30000)) << "SIGTERM did not end the run";
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.exitCode(), 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("big-rig.xml")});
}

// Started under a file-size limit (`ulimit -f`) far below the report's
// size, the program fails the export as a full disk fails it: the alert,
// no part of the report left, and the program goes on and quits as always.
TEST(ProgramSmoke, AnExportPastTheFileSizeLimitFailsWithItsAlertAndTheProgramGoesOn) {
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("small-rig.xml"));
    {
        std::ofstream out(small.toStdString(), std::ios::binary);
        out << presetfixture::makePreset(presetfixture::RigOptions{});
    }
    ProgramRun run({small, QStringLiteral("--no-network")}, folder.path(), [] {
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 16 << 10;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(run.program.waitForStarted());
    auto document = waitForWindow(run.program, "small-rig.xml");
    ASSERT_TRUE(document.has_value());
    ASSERT_TRUE(waitForKeyboard(run.program, *document));

    typeKey(*document, 'e', keys::control | keys::shift);
    auto panel = waitForAnotherWindow(run.program, {*document});
    ASSERT_TRUE(panel.has_value()) << "no save panel";
    ASSERT_TRUE(waitForKeyboard(run.program, *panel));
    typeKey(*panel, keys::returnKey);
    auto alert = waitForAnotherWindow(run.program, {*document, *panel});
    if (!alert && run.program.waitForFinished(1000))
        FAIL() << "the program ended, " << (run.program.exitStatus() == QProcess::CrashExit ? "by signal " : "with code ")
               << run.program.exitCode();
    ASSERT_TRUE(alert.has_value()) << "no alert";
    ASSERT_TRUE(waitForKeyboard(run.program, *alert));
    typeKey(*alert, keys::returnKey);
    ASSERT_TRUE(waitUntilGone(run.program, *alert)) << "Return left the alert open";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("small-rig.xml")});
    quitFrom(run.program, *document);
}

namespace {

// The limit of open files `pid` runs under: soft and hard.
std::pair<long, long> openFileLimits(qint64 pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line))
        if (line.rfind("Max open files", 0) == 0) {
            long soft = 0, hard = 0;
            std::sscanf(line.c_str() + 14, "%ld %ld", &soft, &hard);
            return {soft, hard};
        }
    return {0, 0};
}

std::function<void()> limitOpenFiles(rlim_t soft, rlim_t hard) {
    return [soft, hard] {
        struct rlimit limit {};
        limit.rlim_cur = soft;
        limit.rlim_max = hard;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    };
}

}  // namespace

// Every file a window reads keeps a descriptor for its identity. Started
// under a low soft limit of open files, the program raises it to the hard
// one; where the hard limit is low too, a folder of more configurations
// than it allows still opens in a window that answers, and Ctrl+Q and
// SIGTERM end the run as always.
TEST(ProgramSmoke, AFolderOfMoreConfigurationsThanOpenFilesOpensAndQuits) {
    QTemporaryDir folder;
    const QString rig = folder.filePath(QStringLiteral("rig"));
    ASSERT_TRUE(QDir().mkpath(rig));
    constexpr int configurations = 600;
    for (int i = 0; i < configurations; ++i)
        ASSERT_TRUE(QFile::copy(QStringLiteral(RIGMERE_EXAMPLES "/switch-stage-managed.cfg"),
                                rig + QStringLiteral("/switch-%1.cfg").arg(i)));
    const struct {
        const char* what;
        rlim_t soft, hard;
        bool bySignal;
    } runs[] = {
        {"the soft limit raised, Ctrl+Q", 256, 4096, false},
        {"a hard limit below the folder, Ctrl+Q", 512, 512, false},
        {"a hard limit below the folder, SIGTERM", 512, 512, true},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        ProgramRun run({rig}, {}, limitOpenFiles(r.soft, r.hard));
        ASSERT_TRUE(run.program.waitForStarted());
        auto window = waitForWindow(run.program, "Switch configurations");
        ASSERT_TRUE(window.has_value());
        EXPECT_EQ(openFileLimits(run.program.processId()), std::make_pair(long(r.hard), long(r.hard)));
        if (r.bySignal) {
            ASSERT_TRUE(waitForKeyboard(run.program, *window));
            run.program.terminate();
            ASSERT_TRUE(run.program.waitForFinished(30000)) << "SIGTERM did not end the run";
            EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.program.exitCode(), 0);
        } else {
            quitFrom(run.program, *window);
        }
    }
}
