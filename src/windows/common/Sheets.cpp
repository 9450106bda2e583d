#include "windows/common/Sheets.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <vector>

#include "windows/common/WindowOrder.h"

namespace rigmere::Sheets {

namespace {

// The sheets on screen (one, or a sheet with one stacked on it) and those
// waiting their turn.
struct Stage {
    std::vector<QPointer<QDialog>> shown;
    std::deque<QPointer<QDialog>> waiting;
};

Stage& stage() {
    static Stage instance;
    return instance;
}

using WindowOrder::giveKeyboard;

bool isWithin(const QWidget* widget, const QWidget* ancestor) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == ancestor) return true;
    return false;
}

// A sheet up that `sheet` must wait for: any but the one it is stacked on.
bool mustWait(const QDialog* sheet) {
    for (const QPointer<QDialog>& up : stage().shown)
        if (up && up->isVisible() && !isWithin(sheet, up)) return true;
    return false;
}

void show(QDialog* sheet) {
    stage().shown.emplace_back(sheet);
    sheet->open();
    giveKeyboard(sheet);
}

void showNext() {
    Stage& s = stage();
    std::erase_if(s.shown, [](const QPointer<QDialog>& up) { return !up || !up->isVisible(); });
    std::erase_if(s.waiting, [](const QPointer<QDialog>& next) { return !next; });
    if (s.waiting.empty() || mustWait(s.waiting.front())) return;
    QDialog* next = s.waiting.front();
    s.waiting.pop_front();
    show(next);
}

// The window a presented sheet shuts off from input now has the keyboard (a
// window mapped after its sheet takes it when it appears, and the server
// gives it back to a window whose sheet is not exposed yet): it goes on to
// the sheet.
bool isShutOffBy(const QWidget* window, const QDialog* sheet) {
    if (window == sheet || isWithin(window, sheet)) return false;
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) return false;
    if (sheet->windowModality() == Qt::ApplicationModal) return true;
    return sheet->parentWidget() && sheet->parentWidget()->window() == window;
}

bool isSheet(const QWidget* window) {
    const auto& shown = stage().shown;
    return std::any_of(shown.begin(), shown.end(), [window](const QPointer<QDialog>& up) { return up == window; });
}

// A window the kit opens on its own from inside a sheet (a file panel's note
// that the name typed is not there) is no sheet of ours: when it goes, the
// server gives the keyboard to the window it stood over only through a
// window manager, and with none to no window at all, where no key reaches
// the sheet. The keyboard goes back to the sheet, unless another window of
// ours took it meanwhile.
class KeyboardBackToSheet : public QObject {
public:
    KeyboardBackToSheet(QWidget* inner, QDialog* sheet) : QObject(inner), sheet_(sheet) {
        inner->installEventFilter(this);
    }

    static void watch(QWidget* inner, QDialog* sheet) {
        static constexpr char watched[] = "rigmereKeyboardBackToSheet";
        if (inner->property(watched).toBool()) return;
        inner->setProperty(watched, true);
        new KeyboardBackToSheet(inner, sheet);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // On the next turn: the server has yet to tell where the keyboard went.
        if (watched == parent() && event->type() == QEvent::Hide)
            QTimer::singleShot(0, qApp, [sheet = sheet_, inner = QPointer<QObject>(parent())] {
                if (!sheet || !sheet->isVisible()) return;
                QWidget* active = QApplication::activeWindow();
                if (!active || !active->isVisible() || active == inner) giveKeyboard(sheet);
            });
        return false;
    }

private:
    QPointer<QDialog> sheet_;
};

void keepKeyboardInSheets(QWindow* now) {
    QWidget* window = WindowOrder::focusedWidgetOf(now);
    if (!window) return;
    for (const QPointer<QDialog>& up : stage().shown) {
        if (!up || !up->isVisible()) continue;
        const Qt::WindowType type = window->windowType();
        if (window != up && isWithin(window, up) && !isSheet(window) && type != Qt::Popup && type != Qt::ToolTip) {
            KeyboardBackToSheet::watch(window, up);
            return;
        }
        if (isShutOffBy(window, up)) {
            // On the next turn: the focus change is still being delivered.
            QTimer::singleShot(0, up, [sheet = up] {
                if (sheet && sheet->isVisible()) giveKeyboard(sheet);
            });
            return;
        }
    }
}

void watchFocusOnce() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &keepKeyboardInSheets);
}

// What the windows' order of use said as a sheet went, before its answer
// ran: the answer brought a window forward when the order moved on since.
class AnswerMark : public QObject {
public:
    explicit AnswerMark(QDialog* sheet) : QObject(sheet) { sheet->installEventFilter(this); }

    // The window the answer brought forward, while it is on screen.
    QWidget* broughtForward() const {
        return marked_ && WindowOrder::broughtForwardCount() != count_ ? WindowOrder::lastBroughtForward() : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A sheet hides before its answer runs.
        if (watched == parent() && event->type() == QEvent::Hide) {
            count_ = WindowOrder::broughtForwardCount();
            marked_ = true;
        }
        return false;
    }

private:
    unsigned long long count_ = 0;
    bool marked_ = false;
};

}  // namespace

QWidget* parentFor(QWidget* asking) {
    QWidget* window = asking ? asking->window() : nullptr;
    if (!window || !window->isVisible()) window = QApplication::activeWindow();
    return window && window->isVisible() ? window : nullptr;
}

void present(QDialog* sheet) {
    watchFocusOnce();
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(sheet->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    // Connected after the sheet's own answer, so a sheet or a window that
    // answer opened is up by now and keeps the keyboard; the asking window
    // gets it back only when nothing new came.
    QPointer<QWidget> window = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    auto* mark = new AnswerMark(sheet);
    QObject::connect(sheet, &QDialog::finished, sheet, [window, mark] {
        showNext();
        if (QApplication::activeModalWidget()) return;
        if (QWidget* opened = mark->broughtForward()) giveKeyboard(opened);
        else if (window && window->isVisible()) giveKeyboard(window);
    });
    // A sheet that goes with its window never finishes; those waiting go on.
    QObject::connect(sheet, &QObject::destroyed, qApp, [] { QTimer::singleShot(0, qApp, &showNext); });
    if (mustWait(sheet))
        stage().waiting.emplace_back(sheet);
    else
        show(sheet);
}

void whenNoneOver(QWidget* window, std::function<void()> then) {
    QDialog* over = nullptr;
    const auto look = [&](const auto& sheets) {
        for (const QPointer<QDialog>& sheet : sheets)
            if (sheet && window && sheet->parentWidget() && sheet->parentWidget()->window() == window) over = sheet;
    };
    look(stage().shown);
    look(stage().waiting);
    if (!over) return then();
    // Asked again once it has gone: another may have come meanwhile.
    QObject::connect(over, &QObject::destroyed, window, [window = QPointer<QWidget>(window), then = std::move(then)] {
        if (window) whenNoneOver(window, then);
    });
}

void presentWindow(QWidget* window, QWidget* from) {
    // The window it came from is the one used before it, where the keyboard
    // goes back when it hides.
    if (QWidget* home = from ? from->window() : QApplication::activeWindow(); home && home != window)
        WindowOrder::noteUsed(home);
    WindowOrder::bringForward(window);
}

}  // namespace rigmere::Sheets
