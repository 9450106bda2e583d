#pragma once
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "XServer.h"

// Runs of the program itself on the suite's X server, for the tests that
// work it as a user does: started as a desktop starts it, its windows found
// by their titles and closed the way a window manager closes them.
namespace rigmere::smoke {

using namespace rigmere::xserver;

inline std::optional<std::string> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    auto cookie = xcb_get_property(connection(), 0, window, name, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection(), cookie, nullptr);
    std::optional<std::string> value;
    if (reply && reply->type != XCB_ATOM_NONE)
        value.emplace(static_cast<const char*>(xcb_get_property_value(reply)), size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

// The program's windows on screen now with their titles, from the bottom of
// the stack to its top.
inline std::vector<std::pair<xcb_window_t, std::string>> shownWindowsOf(qint64 pid) {
    std::vector<std::pair<xcb_window_t, std::string>> found;
    for (const xcb_window_t window : stackedWindows()) {
        auto pidValue = property(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        if (!pidValue || pidValue->size() != 4) continue;
        uint32_t owner = 0;
        std::memcpy(&owner, pidValue->data(), 4);
        if (owner == uint32_t(pid))
            found.emplace_back(window, property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING")).value_or(""));
    }
    return found;
}

// Waits until the program shows a window of that title.
inline std::optional<xcb_window_t> waitForWindow(const QProcess& program, const std::string& title) {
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
inline void askToClose(xcb_window_t window) {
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

// Waits until the server gives `window` the keyboard.
inline bool waitForKeyboard(const QProcess& program, xcb_window_t window) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        if (inputFocus() == window) return true;
        QThread::msleep(100);
    }
    return false;
}

// Waits until the program shows a window other than those `known`.
inline std::optional<xcb_window_t> waitForAnotherWindow(const QProcess& program, const std::vector<xcb_window_t>& known) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        for (const auto& [window, name] : shownWindowsOf(program.processId()))
            if (std::find(known.begin(), known.end(), window) == known.end()) return window;
        QThread::msleep(100);
    }
    return std::nullopt;
}

// Waits until `window` is no longer on screen.
inline bool waitUntilGone(const QProcess& program, xcb_window_t window) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        bool shown = false;
        for (const auto& [each, name] : shownWindowsOf(program.processId())) shown = shown || each == window;
        if (!shown) return true;
        QThread::msleep(100);
    }
    return false;
}

// Ctrl+Q in `window`, which holds the keyboard: the run ends, and well.
inline void quitFrom(QProcess& program, xcb_window_t window) {
    ASSERT_TRUE(waitForKeyboard(program, window)) << "the keyboard is in no window";
    typeKey(window, 'q', keys::control);
    ASSERT_TRUE(program.waitForFinished(30000)) << "Ctrl+Q did not end the run";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

class ProgramRun {
public:
    // `inChild` runs in the program's process before it starts (a lower
    // limit of open files, which this process keeps as it is); `more` is
    // added to the environment it is started with (what a desktop sets).
    explicit ProgramRun(const QStringList& arguments, const QString& workingFolder = {},
                        std::function<void()> inChild = {}, const QProcessEnvironment& more = {}) {
        if (!workingFolder.isEmpty()) program.setWorkingDirectory(workingFolder);
        if (inChild) program.setChildProcessModifier(inChild);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The user's recent documents and stored systems stay out of it.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(more);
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

}  // namespace rigmere::smoke
