#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <csignal>
#include <thread>

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include "../CopyRoutes.h"
#include "../ReadWaits.h"
#include "ClipboardManager.h"
#include "ProgramRun.h"
#include "XServer.h"
#include "XcbSelection.h"
#include "util/ShownText.h"
#include "windows/common/CopiedText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/VirtualList.h"
#include "windows/console/ConsoleLogView.h"
#include "windows/console/ConsoleWindow.h"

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

namespace {

// What another program pastes by a middle click now: the primary selection,
// asked of this process (its owner) while its event loop answers.
std::optional<std::string> pastedByAMiddleClick() {
    std::optional<std::string> text;
    std::atomic<bool> answered = false;
    std::thread paster([&] {
        text = selectionText("PRIMARY");
        answered = true;
    });
    // The paster gives up on its own if no answer comes.
    (void)QTest::qWaitFor([&] { return answered.load(); }, 15000);
    paster.join();
    return text;
}

}  // namespace

// On X11 what a user selects in a window goes to the primary selection,
// which a middle click pastes into any program (the feedback form, a
// terminal, a search field): a selection by the mouse, by a double-click,
// by Select All's key or its menu item gives there the name as a copy gives
// it, its own isolates and all, never the marks the window shows it in.
TEST(ClipboardSmoke, ThePrimarySelectionHoldsANameAsACopyGivesIt) {
    using rigmere::ShownText;
    namespace copied = rigmere::copied;
    namespace copies = rigmere::test::copies;
    // A drag from the start of a name that reads left to right first to
    // past its end selects it whole, whatever direction its end runs in.
    const struct {
        const char* what;
        std::string name, pasted;
        bool dragTakesAll;
    } names[] = {
        {"right to left", "\u05DE\u05D2\u05D1\u05E8 FOH", "\u05DE\u05D2\u05D1\u05E8 FOH", false},
        {"mixed, left to right first", "FOH \u05DE\u05D2\u05D1\u05E8", "FOH \u05DE\u05D2\u05D1\u05E8", true},
        {"holding a closer of its own that closes nothing", "FOH\u2069 Console", "FOH\u2069 Console", true},
        {"beginning with its own isolate, left open", "\u2067\u05D1\u05DE\u05D4 2", "\u2067\u05D1\u05DE\u05D4 2", false},
        {"holding a tab, shown as U+FFFD", "Main\tStage \u05D0", "Main\uFFFDStage \u05D0", true},
        {"holding U+2065 and U+FFF0", "FOH\u2065Con\uFFF0sole \u05D0", "FOH\u2065Con\uFFF0sole \u05D0", true},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard->supportsSelection());
    const QString before = QStringLiteral("(what was selected before)");
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        QWidget window;
        auto* label = new QLabel(rigmere::shownText(ShownText::name(n.name)));
        copied::keepCopy(*label, ShownText::name(n.name));
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        copied::guardSelection(*label);
        (new QVBoxLayout(&window))->addWidget(label);
        window.resize(400, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const auto selectThen = [&](const char* way, const std::function<void()>& select, bool whole) {
            label->setSelection(0, 0);
            clipboard->setText(before, QClipboard::Selection);
            select();
            // The label selects as the mouse moves, and puts its selection
            // on the primary selection only as the selection ends.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return label->hasSelectedText() && clipboard->text(QClipboard::Selection) != before; }))
                << way << ": nothing selected, or nothing put on the primary selection";
            const std::optional<std::string> pasted = pastedByAMiddleClick();
            ASSERT_TRUE(pasted.has_value()) << way << ": the primary selection did not answer";
            EXPECT_EQ(*pasted, copied::copyOf(*label, label->selectionStart(), label->selectedText().size()).toStdString())
                << way;
            if (whole) {
                EXPECT_EQ(*pasted, n.pasted) << way;
            }
            // No name holds a U+2068 of its own and one only a U+2069: any
            // other in what is pasted is the window's.
            EXPECT_EQ(pasted->find("\u2068"), std::string::npos) << way << ": carries an isolate of the window";
            if (n.name.find("\u2069") == std::string::npos) {
                EXPECT_EQ(pasted->find("\u2069"), std::string::npos) << way << ": carries a closer of the window";
            }
        };
        const QRect text = label->contentsRect();
        const QPoint origin = label->mapTo(&window, text.topLeft());
        // Across a name that reads right to left first the drag's ends stand
        // at logical places of the text's own order: it selects a part.
        selectThen("the mouse dragged across it, through the X server", [&] {
            rigmere::xserver::dragAcross(xcb_window_t(window.winId()), origin.x() + 1, origin.x() + text.width() - 1,
                                         origin.y() + text.height() / 2);
        }, n.dragTakesAll);
        selectThen("a double-click on a word", [&] {
            QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(text.left() + 8, text.center().y()));
        }, false);
        selectThen("Select All's key", [&] {
            label->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
        }, true);
        selectThen("Select All in its menu", [&] {
            EXPECT_TRUE(copies::chooseFromContextMenu(*label, text.center(), QStringLiteral("Select All")));
        }, true);
    }
}

// A row of a console's log selected with the mouse, through the X server,
// is what a middle click pastes next: the row as its copy gives it.
TEST(ClipboardSmoke, ARowSelectedWithTheMouseIsThePrimarySelection) {
    QFile in(QStringLiteral(RIGMERE_EXAMPLES "/Log.txt"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray data = in.readAll();
    auto file = rigmere::ConsoleFile::open(
        rigmere::ByteView(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())), "Log.txt", std::nullopt);
    ASSERT_TRUE(file && file->log());
    rigmere::ConsoleWindow window(file);
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(rigmere::test::finishReads());
    auto* page = dynamic_cast<rigmere::ConsoleLogView*>(window.page());
    ASSERT_TRUE(page);
    ASSERT_TRUE(rigmere::test::finishReads());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->list()->isVisible() && page->list()->rowAt(QPoint(10, 2)); }));
    // What a copy of a row gives.
    QClipboard* clipboard = QGuiApplication::clipboard();
    page->copyRow(1);
    const std::string copy = clipboard->text().toStdString();
    ASSERT_FALSE(copy.empty());
    const QString before = QStringLiteral("(what was selected before)");
    clipboard->setText(before, QClipboard::Selection);
    const QRectF row = page->list()->rowRect(1).translated(0, -page->list()->verticalScrollBar()->value());
    const QPoint at = page->list()->viewport()->mapTo(&window, row.center().toPoint());
    rigmere::xserver::click(xcb_window_t(window.winId()), at.x(), at.y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard->text(QClipboard::Selection) != before; }))
        << "nothing put on the primary selection";
    EXPECT_EQ(page->list()->selectedRow(), std::optional<int>(1));
    EXPECT_EQ(pastedByAMiddleClick().value_or("(no answer)"), copy);
}

// The title a desktop draws of a document's window (its title bar, task
// bar and window list) is the file's name as the window shows it: none of
// the name's own controls, so that an override cannot turn its extension
// ("invoice" U+202E "fdp.txt" drawn as "invoicetxt.pdf") and an isolate
// left open cannot reorder what the desktop draws after it; the toolkit's
// placeholder of a modified document as the name writes it. Every name the
// desktop may take for the window says the same.
TEST(ClipboardSmoke, TheTitleTheDesktopDrawsIsTheFilesNameAsTheWindowShowsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string name = "a[*]b R\u2069B \u2068\u05DE\u05D2\u05D1\u05E8\u2069 FOH\u2065\uFFF0 invoice\u202Efdp\u2066.txt";
    // Its controls left out; isolated as a whole, as it holds a right-to-left word.
    const std::string drawn = "\u2068a[*]b RB \u05DE\u05D2\u05D1\u05E8 FOH\u2065\uFFF0 invoicefdp.txt\u2069";
    const QString path = dir.filePath(QString::fromStdString(name));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RIGMERE_EXAMPLES "/Log.txt"), path));
    ProgramRun run({path});
    ASSERT_TRUE(run.program.waitForStarted());
    const auto window = waitForWindow(run.program, drawn);
    ASSERT_TRUE(window.has_value());
    // The other names, in whatever encoding they were given (an empty one
    // leaves the desktop to the title): the words shown whole, none of the
    // name's own controls (U+202E, U+2066) in them.
    for (const char* other : {"WM_NAME", "WM_ICON_NAME", "_NET_WM_ICON_NAME", "_NET_WM_VISIBLE_NAME"}) {
        const std::optional<std::string> value = property(*window, atom(other), XCB_ATOM_ANY);
        if (!value || value->empty()) continue;
        EXPECT_NE(value->find("invoicefdp.txt"), std::string::npos) << other << ": " << *value;
        EXPECT_EQ(value->find("\u202E"), std::string::npos) << other << " holds the name's override";
        EXPECT_EQ(value->find("\u2066"), std::string::npos) << other << " holds the name's open isolate";
    }
    quitFrom(run.program, *window);
}
