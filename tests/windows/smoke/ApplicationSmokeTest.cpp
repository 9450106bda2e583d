#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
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
