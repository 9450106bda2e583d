#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QThread>
#include <csignal>

#include "ClipboardManager.h"
#include "ProgramRun.h"
#include "XServer.h"

// Quitting ends the process at once, without the toolkit's own end; on X11
// what the user copied lives in the process that copied it, so the text
// copied last must still reach the desktop's clipboard manager on the way
// out, or it could not be pasted once the program has gone.

namespace {

using namespace rigmere::xserver;
using namespace rigmere::smoke;

// Types `text` into the log's search field, selects it and copies it.
void copyFromTheSearchField(QProcess& program, xcb_window_t window, const std::string& text) {
    // The search field leads the sidebar, at the window's top left.
    click(window, 120, 58);
    ASSERT_TRUE(waitForKeyboard(program, window));
    for (const char letter : text) typeKey(window, xcb_keysym_t(letter));
    typeKey(window, 'a', keys::control);
    typeKey(window, 'c', keys::control);
}

}  // namespace

// A logout asks again while the clipboard is handed on (SIGTERM, then
// SIGHUP): the hand-off goes on as with one request.
TEST(ClipboardSmoke, TextCopiedBeforeQuittingReachesTheClipboardManager) {
    const struct {
        const char* what;
        bool copies;
        bool askedAgain;
    } cases[] = {
        {"text copied", true, false},
        {"text copied, and the quit asked again as it is handed on", true, true},
        {"nothing copied", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardManager manager;
        ASSERT_TRUE(manager.connected());
        ProgramRun run({QStringLiteral(RIGMERE_EXAMPLES "/Log.txt")});
        ASSERT_TRUE(run.program.waitForStarted());
        if (c.askedAgain)
            manager.whenAsked([pid = pid_t(run.program.processId())] {
                ::kill(pid, SIGTERM);
                ::kill(pid, SIGHUP);
            });
        auto window = waitForWindow(run.program, "Log.txt");
        ASSERT_TRUE(window.has_value());
        ASSERT_TRUE(waitForKeyboard(run.program, *window));
        if (c.copies) copyFromTheSearchField(run.program, *window, "dsp");
        // The keys before Ctrl+Q reach the window first: they come in order.
        quitFrom(run.program, *window);
        if (c.copies) {
            EXPECT_TRUE(manager.asked()) << "the clipboard was not offered to the manager";
            EXPECT_EQ(manager.saved().value_or("(nothing)"), "dsp");
        } else {
            // Nothing of ours on the clipboard: the quick end, nothing offered.
            EXPECT_FALSE(manager.asked());
        }
    }
}
