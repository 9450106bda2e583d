#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

// The program itself on the suite's X server: started as a desktop starts
// it, its windows found and closed the way a window manager closes them.

namespace {

xcb_connection_t* connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char* name) {
    auto cookie = xcb_intern_atom(connection(), 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection(), cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

std::optional<std::string> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    auto cookie = xcb_get_property(connection(), 0, window, name, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection(), cookie, nullptr);
    std::optional<std::string> value;
    if (reply && reply->type != XCB_ATOM_NONE)
        value.emplace(static_cast<const char*>(xcb_get_property_value(reply)), size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

// The titles of the program's windows on screen now, by window.
std::vector<std::pair<xcb_window_t, std::string>> shownWindowsOf(qint64 pid) {
    std::vector<std::pair<xcb_window_t, std::string>> found;
    xcb_connection_t* c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        const xcb_window_t window = children[i];
        auto pidValue = property(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        if (!pidValue || pidValue->size() != 4) continue;
        uint32_t owner = 0;
        std::memcpy(&owner, pidValue->data(), 4);
        if (owner != uint32_t(pid)) continue;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (viewable) found.emplace_back(window, property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING")).value_or(""));
    }
    std::free(tree);
    return found;
}

// Waits until the program shows a window of that title.
std::optional<xcb_window_t> waitForWindow(const QProcess& program, const std::string& title) {
    QDeadlineTimer deadline(60000);
    std::string seen;
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        seen.clear();
        for (const auto& [window, name] : shownWindowsOf(program.processId())) {
            if (name == title) return window;
            seen += " \"" + name + "\"";
        }
        QThread::msleep(100);
    }
    ADD_FAILURE() << "no window \"" << title << "\"; shown:" << seen;
    return std::nullopt;
}

// What a window manager sends when the user clicks a window's close button.
void askToClose(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection());
}

// The keycode that types `keysym` on the server's keyboard; 0 for none.
xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection(), xcb_get_keyboard_mapping(connection(), setup->min_keycode, uint8_t(count)), nullptr);
    if (!mapping) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKey = mapping->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    for (int key = 0; key < count && !found; ++key)
        for (int column = 0; column < perKey; ++column)
            if (symbols[key * perKey + column] == keysym) {
                found = xcb_keycode_t(setup->min_keycode + key);
                break;
            }
    std::free(mapping);
    return found;
}

// A key pressed and let go in `window` with the modifiers held (a state
// mask such as XCB_MOD_MASK_CONTROL), as the keyboard's events reach it.
void typeKey(xcb_window_t window, xcb_keysym_t keysym, uint16_t modifiers = 0) {
    const xcb_keycode_t keycode = keycodeOf(keysym);
    ASSERT_NE(keycode, 0) << "no key types keysym " << keysym;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
    for (uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = keycode;
        event.time = XCB_CURRENT_TIME;
        event.root = root;
        event.event = window;
        event.child = XCB_NONE;
        event.same_screen = 1;
        event.state = modifiers;
        xcb_send_event(connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection());
}

// Waits until the server gives `window` the keyboard.
bool waitForKeyboard(const QProcess& program, xcb_window_t window) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr);
        const bool has = focus && focus->focus == window;
        std::free(focus);
        if (has) return true;
        QThread::msleep(100);
    }
    return false;
}

class ProgramRun {
public:
    explicit ProgramRun(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The user's recent documents and stored systems stay out of it.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(RIGMERE_EXECUTABLE), arguments);
    }
    ~ProgramRun() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
    QTemporaryDir home;
    QProcess program;
};

const QString preset = QStringLiteral(RIGMERE_EXAMPLES "/festival-stage.xml");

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
