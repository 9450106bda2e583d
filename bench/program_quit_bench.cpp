// How soon the program ends once it is told to quit, whatever it has open
// and whatever it is doing: a hundred windows of five kinds, shown and idle,
// still appearing, and all made but still being drawn; a 20,000-role
// intercom save, an idle 1,000-device Dante preset and a console log of 1.2
// million lines; and a console log of 3 million lines still being read. The
// program itself runs as a child on generated files, in a home of its own;
// once it holds every file it read (the descriptor each document keeps as
// its window is made) and has gone idle, or at the moment the scenario
// names, it is sent SIGTERM, which quits as Ctrl+Q does, and the time from
// the signal to the end of the process is taken. Goal: half a second each.
// Then a dense 1,000-device preset (every device hears 64 others) is opened
// and its patch report exported as a user does, through the keyboard
// (Ctrl+Shift+E, Return on the save panel), and the quit comes 1 and 5 s
// into the export: in the report's map layout and its counting of the map's
// sheets. These need the X server (under `xvfb-run`); with no display they
// are left out.
//   program_quit_bench [--smoke] [--program <path to rigmere>] [--runs <n>]
// The program is the `rigmere` of this build unless named (an older build's,
// to compare). It shows its windows on the display of the environment (run
// the benchmark under `xvfb-run -a` for real windows), on the offscreen
// platform when there is none. --smoke: once, one window of each kind and
// the smallest inputs; the run fails unless every quit ends with status 0.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "console/ConsoleExamples.h"
#include "intercom/ArcadiaGenerator.h"
#include "preset/PresetGenerator.h"

#include "EngineLogText.h"
#include "GeneratedSwitch.h"
#include "Smoke.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// When the quit is sent.
struct Moment {
    enum class Kind { idle, holding, reading, exporting };
    Kind kind = Kind::idle;
    size_t files = 0;  // holding: this many of the files, a window made for each
    int ms = 0;        // exporting: this long after the export began

    // Once it holds every file and has gone idle: its windows are shown.
    static Moment idle() { return {}; }
    // As soon as it holds `files` of the files, busy or not.
    static Moment holding(size_t files) { return {Kind::holding, files}; }
    // Once it takes the quit signals and has read as many bytes as its
    // (single) file holds: the file is being gone through.
    static Moment reading() { return {Kind::reading, 0}; }
    // This long into an export of its report, started from the keyboard
    // once its (single) window is shown and idle.
    static Moment exporting(int ms) { return {Kind::exporting, 0, ms}; }
};

struct Scenario {
    std::string what;
    std::vector<std::string> files;
    Moment when = Moment::idle();
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return fs::canonical(path).string();
}

std::string write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    return write(path, std::string(bytes.begin(), bytes.end()));
}

// The inputs, written into `folder`: a hundred windows (twenty of each kind),
// then each large input alone.
std::vector<Scenario> scenarios(const fs::path& folder, bool smoke) {
    std::vector<Scenario> all;
    fs::create_directories(folder);
    const int each = smoke ? 1 : 20;
    Scenario mixed{std::to_string(each * 5) + " windows of five kinds", {}};
    const std::string preset = presetfixture::makePreset({});
    const std::string save = rigmere::intercomtest::showSave({.roles = 120, .channels = 16, .keysPerRole = 8});
    const std::vector<uint8_t> session = rigmere::fixtures::exampleSession();
    const std::string log = rigmere::bench::engineLogText(20000);
    for (int i = 0; i < each; ++i) {
        const std::string n = std::to_string(i);
        mixed.files.push_back(write(folder / ("stage-" + n + ".xml"), preset));
        mixed.files.push_back(write(folder / ("arena-" + n + ".cca"), save));
        mixed.files.push_back(write(folder / ("show-" + n + ".ses"), session));
        mixed.files.push_back(write(folder / ("engine-" + n + ".txt"), log));
        mixed.files.push_back(write(folder / ("switch-" + n + ".cfg"), rigmere::bench::generatedSwitch(i, each)));
    }
    Scenario appearing = mixed;
    appearing.what = std::to_string(each * 5) + " windows, half made";
    appearing.when = Moment::holding(mixed.files.size() / 2);
    Scenario drawing = mixed;
    drawing.what = std::to_string(each * 5) + " windows, all made";
    drawing.when = Moment::holding(mixed.files.size());
    all.push_back(std::move(mixed));
    all.push_back(std::move(appearing));
    all.push_back(std::move(drawing));

    const int roles = smoke ? 24 : 20000;
    all.push_back({std::to_string(roles) + "-role intercom save",
                   {write(folder / "big.cca", rigmere::intercomtest::showSave({.roles = roles, .channels = 40, .keysPerRole = 12}))}});
    presetfixture::RigOptions rig;
    rig.devices = smoke ? 20 : 1000;
    rig.hears = 4;
    all.push_back({std::to_string(rig.devices) + "-device Dante preset, idle",
                   {write(folder / "big-rig.xml", presetfixture::makePreset(rig))}});
    const int lines = smoke ? 2000 : 1200000;
    all.push_back({std::to_string(lines) + "-line console log", {write(folder / "Log.txt", rigmere::bench::engineLogText(lines))}});
    // The longest log, with the quit sent while it is still being read.
    const int longest = smoke ? 2000 : 3000000;
    fs::create_directories(folder / "Longest");
    all.push_back({std::to_string(longest) + "-line log, being read",
                   {write(folder / "Longest" / "Log.txt", rigmere::bench::engineLogText(longest))},
                   Moment::reading()});
    presetfixture::RigOptions dense;
    dense.devices = smoke ? 20 : 1000;
    dense.hears = smoke ? 8 : 64;
    const std::string denseFile = write(folder / "dense-rig.xml", presetfixture::makePreset(dense));
    for (int ms : {1000, 5000})
        all.push_back({"dense " + std::to_string(dense.devices) + "-device, export " + std::to_string(ms / 1000) +
                           " s in",
                       {denseFile},
                       Moment::exporting(ms)});
    return all;
}

// The program's windows and keyboard as an X client of this benchmark's
// own sees them: keys reach a window as the keyboard's events do.
class Keyboard {
public:
    Keyboard() {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) return;
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const char name[] = "_NET_WM_PID";
        if (auto* reply = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name),
                                                nullptr)) {
            pidAtom_ = reply->atom;
            std::free(reply);
        }
    }
    ~Keyboard() {
        if (connection_) xcb_disconnect(connection_);
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    bool there() const { return connection_ && pidAtom_ != XCB_NONE; }

    // The process's windows on screen.
    std::vector<xcb_window_t> windowsOf(pid_t pid) const {
        std::vector<xcb_window_t> found;
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree) return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            auto* attributes =
                xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!viewable) continue;
            auto* property = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, children[i], pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            if (property && xcb_get_property_value_length(property) == 4 &&
                *static_cast<const uint32_t*>(xcb_get_property_value(property)) == uint32_t(pid))
                found.push_back(children[i]);
            std::free(property);
        }
        std::free(tree);
        return found;
    }

    // Whether the keyboard is in the window (or a window inside it).
    bool isIn(xcb_window_t window) const {
        auto* focus = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        if (!focus) return false;
        xcb_window_t at = focus->focus;
        std::free(focus);
        while (at != XCB_NONE && at != root_) {
            if (at == window) return true;
            auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, at), nullptr);
            if (!tree) return false;
            at = tree->parent;
            std::free(tree);
        }
        return false;
    }

    // A key pressed and let go in the window with the modifiers held.
    bool type(xcb_window_t window, xcb_keysym_t keysym, uint16_t modifiers = 0) const {
        const xcb_keycode_t keycode = keycodeOf(keysym);
        if (keycode == 0) return false;
        for (uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = keycode;
            event.time = XCB_CURRENT_TIME;
            event.root = root_;
            event.event = window;
            event.child = XCB_NONE;
            event.same_screen = 1;
            event.state = modifiers;
            xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
        xcb_flush(connection_);
        return true;
    }

private:
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym) const {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, uint8_t(count)), nullptr);
        if (!mapping) return 0;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        xcb_keycode_t found = 0;
        for (int key = 0; key < count && !found; ++key)
            for (int column = 0; column < mapping->keysyms_per_keycode; ++column)
                if (symbols[key * mapping->keysyms_per_keycode + column] == keysym) {
                    found = xcb_keycode_t(setup->min_keycode + key);
                    break;
                }
        std::free(mapping);
        return found;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t pidAtom_ = XCB_NONE;
};

// The environment of the program: this one's, with a home of its own (its
// recent documents, notes and feedback stay there), and the offscreen
// platform when there is no display.
std::vector<std::string> environmentIn(const fs::path& home) {
    std::vector<std::string> variables;
    const std::set<std::string> replaced{"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "KELVANE_FEEDBACK_HOME"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (!replaced.count(variable.substr(0, variable.find('=')))) variables.push_back(variable);
    }
    for (const char* name : {"config", "data", "cache", "feedback"}) fs::create_directories(home / name);
    variables.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    variables.push_back("XDG_DATA_HOME=" + (home / "data").string());
    variables.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    variables.push_back("KELVANE_FEEDBACK_HOME=" + (home / "feedback").string());
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    if (!set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        variables.push_back("QT_QPA_PLATFORM=offscreen");
    return variables;
}

pid_t start(const std::string& program, const std::vector<std::string>& files, const fs::path& home) {
    std::vector<std::string> arguments{program, "--no-network"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const std::vector<std::string> variables = environmentIn(home);
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& v : variables) envp.push_back(const_cast<char*>(v.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // What the program says goes to a log in its home, shown when a run fails.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (home / "program.log").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // It works in its home: a save panel proposes a file there.
    posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

void showLog(const fs::path& home) {
    std::ifstream log(home / "program.log");
    std::string line;
    while (std::getline(log, line)) std::fprintf(stderr, "    | %s\n", line.c_str());
}

// The files the process holds open now.
std::set<std::string> heldFiles(pid_t pid) {
    std::set<std::string> held;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error) held.insert(target.string());
    }
    return held;
}

// The process's processor time so far, in clock ticks.
long long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // After the name: state, then fields 4 to 13, then utime and stime.
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < text.size() && fields.size() < 13) {
        const size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        at = space == std::string::npos ? text.size() : space + 1;
    }
    return fields.size() < 13 ? -1 : std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str());
}

bool running(pid_t pid, int& status) { return ::waitpid(pid, &status, WNOHANG) == 0; }

size_t heldOf(pid_t pid, const std::vector<std::string>& files) {
    const std::set<std::string> held = heldFiles(pid);
    size_t count = 0;
    for (const std::string& file : files) count += held.count(file);
    return count;
}

// Waits until the process holds every file and has used no more than a
// tick or two of processor time for half a second: its windows are shown.
bool waitUntilShownAndIdle(pid_t pid, const std::vector<std::string>& files, int& status) {
    const auto deadline = Clock::now() + std::chrono::minutes(10);
    bool holdsAll = false;
    std::vector<long long> recent;
    while (Clock::now() < deadline) {
        if (!running(pid, status)) return false;
        if (!holdsAll) {
            holdsAll = heldOf(pid, files) == files.size();
        } else {
            recent.push_back(cpuTicks(pid));
            if (recent.size() > 6) recent.erase(recent.begin());
            if (recent.size() == 6 && recent.back() - recent.front() <= 2) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Whether the process has its own handler for SIGTERM.
bool takesQuitSignals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// The bytes the process has read through read calls so far.
long long bytesRead(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// Whether the process runs a thread of its own making (an export's).
bool runsAnUnnamedThread(pid_t pid) {
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "QThread") return true;
    }
    return false;
}

// Waits until `done` holds, the process running; false when it ended or
// a minute went by first.
template <class Done>
bool waitUntil(pid_t pid, int& status, Done done) {
    const auto deadline = Clock::now() + std::chrono::minutes(1);
    while (Clock::now() < deadline) {
        if (!running(pid, status)) return false;
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Starts the export of the report of the one window shown as the user
// does, Ctrl+Shift+E and Return on the save panel (in the working folder,
// under the report's own name), and waits until it is under way and then
// `ms` more.
bool exportFor(int ms, pid_t pid, int& status) {
    const Keyboard keyboard;
    std::vector<xcb_window_t> shown;
    if (!waitUntil(pid, status, [&] {
            shown = keyboard.windowsOf(pid);
            return shown.size() == 1 && keyboard.isIn(shown.front());
        }))
        return false;
    const xcb_window_t document = shown.front();
    constexpr uint16_t control = XCB_MOD_MASK_CONTROL, shift = XCB_MOD_MASK_SHIFT;
    constexpr xcb_keysym_t returnKey = 0xff0d;
    xcb_window_t panel = XCB_NONE;
    if (!keyboard.type(document, 'e', control | shift) || !waitUntil(pid, status, [&] {
            for (xcb_window_t window : keyboard.windowsOf(pid))
                if (window != document && keyboard.isIn(window)) panel = window;
            return panel != XCB_NONE;
        }))
        return false;
    if (!keyboard.type(panel, returnKey) || !waitUntil(pid, status, [&] { return runsAnUnnamedThread(pid); }))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return running(pid, status);
}

// Waits for the scenario's moment; false when the process ended first or
// never got there.
bool waitFor(const Moment& when, pid_t pid, const std::vector<std::string>& files, int& status) {
    switch (when.kind) {
        case Moment::Kind::exporting:
            return waitUntilShownAndIdle(pid, files, status) && exportFor(when.ms, pid, status);
        case Moment::Kind::idle: return waitUntilShownAndIdle(pid, files, status);
        case Moment::Kind::holding: {
            const auto deadline = Clock::now() + std::chrono::minutes(10);
            while (Clock::now() < deadline) {
                if (!running(pid, status)) return false;
                if (heldOf(pid, files) >= when.files) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return false;
        }
        case Moment::Kind::reading: {
            const auto size = static_cast<long long>(fs::file_size(files.front()));
            const auto deadline = Clock::now() + std::chrono::minutes(10);
            while (Clock::now() < deadline) {
                if (!running(pid, status)) return false;
                if (takesQuitSignals(pid) && bytesRead(pid) >= size) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return false;
        }
    }
    return false;
}

// Seconds from SIGTERM to the end of the process; its status in `status`.
double quit(pid_t pid, int& status) {
    const Clock::time_point signalled = Clock::now();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, &status, 0);
    return secondsSince(signalled);
}

std::string programBeside(const char* self) {
    // The benchmarks are built into <build>/bench, the program into <build>.
    return (fs::absolute(self).parent_path().parent_path() / "rigmere").string();
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = rigmere::bench::smokeRun(argc, argv);
    std::string program = programBeside(argv[0]);
    int runs = rigmere::bench::runs(3);
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--program") == 0) program = fs::absolute(argv[i + 1]).string();
        else if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (!fs::exists(program)) {
        std::fprintf(stderr, "no program at %s\n", program.c_str());
        return 1;
    }
    const fs::path folder = rigmere::bench::smokeFolder();
    if (folder.empty()) return 1;
    const Clock::time_point making = Clock::now();
    const std::vector<Scenario> all = scenarios(folder / "inputs", smoke);
    std::printf("program %s; inputs made in %.1f s\n", program.c_str(), secondsSince(making));
    std::printf("%-36s %8s %10s  %s\n", "open", "windows", "sent at s", "SIGTERM to the end, ms (each run)");
    int failures = 0;
    const bool keys = Keyboard().there();
    for (const Scenario& scenario : all) {
        if (scenario.when.kind == Moment::Kind::exporting && !keys) {
            std::printf("%-36s (no X server to type in: left out)\n", scenario.what.c_str());
            continue;
        }
        std::printf("%-36s %8zu", scenario.what.c_str(), scenario.files.size());
        std::fflush(stdout);
        std::string figures;
        double shownSeconds = 0;
        for (int run = 0; run < runs; ++run) {
            const fs::path home = folder / ("home-" + std::to_string(run));
            fs::remove_all(home);
            const Clock::time_point started = Clock::now();
            const pid_t pid = start(program, scenario.files, home);
            int status = 0;
            if (pid <= 0 || !waitFor(scenario.when, pid, scenario.files, status)) {
                if (pid > 0 && running(pid, status)) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                }
                figures += " (never shown: status " + std::to_string(status) + ")";
                showLog(home);
                ++failures;
                continue;
            }
            shownSeconds = std::max(shownSeconds, secondsSince(started));
            const double seconds = quit(pid, status);
            char figure[64];
            std::snprintf(figure, sizeof figure, " %.0f", seconds * 1000);
            figures += figure;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                figures += WIFSIGNALED(status) ? " (killed by signal " + std::to_string(WTERMSIG(status)) + ")"
                                               : " (status " + std::to_string(WEXITSTATUS(status)) + ")";
                showLog(home);
                ++failures;
            }
        }
        std::printf(" %10.1f %s\n", shownSeconds, figures.c_str());
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
