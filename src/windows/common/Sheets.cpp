#include "windows/common/Sheets.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <vector>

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

void giveKeyboard(QWidget* window) {
    window->raise();
    // With no window manager this sets the server's input focus itself; on a
    // window not mapped yet it does so once the window is.
    window->activateWindow();
}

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

void keepKeyboardInSheets(QWindow* now) {
    if (!now) return;
    QWidget* window = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets())
        if (candidate->windowHandle() == now) window = candidate;
    if (!window) return;
    for (const QPointer<QDialog>& up : stage().shown)
        if (up && up->isVisible() && isShutOffBy(window, up)) {
            // On the next turn: the focus change is still being delivered.
            QTimer::singleShot(0, up, [sheet = up] {
                if (sheet && sheet->isVisible()) giveKeyboard(sheet);
            });
            return;
        }
}

void watchFocusOnce() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &keepKeyboardInSheets);
}

// Gives the keyboard back to a small window's home window when it hides.
class ReturnKeyboard : public QObject {
public:
    static constexpr const char* name = "rigmere-return-keyboard";
    explicit ReturnKeyboard(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QString::fromLatin1(name));
        window->installEventFilter(this);
    }
    QPointer<QWidget> home;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, [this] { giveBack(); });
        return false;
    }

private:
    void giveBack() {
        if (window_->isVisible()) return;
        // The user went to another window meanwhile: it keeps the keyboard.
        if (QWidget* active = QApplication::activeWindow(); active && active != window_) return;
        QWidget* target = home && home->isVisible() ? home.data() : nullptr;
        if (!target)
            for (QWidget* candidate : QApplication::topLevelWidgets())
                if (candidate != window_ && candidate->isVisible() && candidate->windowType() == Qt::Window)
                    target = candidate;
        if (target) giveKeyboard(target);
    }

    QWidget* window_;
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
    // Connected after the sheet's own answer, so a sheet that answer opened
    // is up by now and keeps the keyboard.
    QPointer<QWidget> window = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    QObject::connect(sheet, &QDialog::finished, sheet, [window] {
        showNext();
        if (window && window->isVisible() && !QApplication::activeModalWidget()) giveKeyboard(window);
    });
    // A sheet that goes with its window never finishes; those waiting go on.
    QObject::connect(sheet, &QObject::destroyed, qApp, [] { QTimer::singleShot(0, qApp, &showNext); });
    if (mustWait(sheet))
        stage().waiting.emplace_back(sheet);
    else
        show(sheet);
}

void presentWindow(QWidget* window, QWidget* from) {
    auto* returner = dynamic_cast<ReturnKeyboard*>(
        window->findChild<QObject*>(QString::fromLatin1(ReturnKeyboard::name), Qt::FindDirectChildrenOnly));
    if (!returner) returner = new ReturnKeyboard(window);
    if (QWidget* home = from ? from->window() : QApplication::activeWindow(); home && home != window)
        returner->home = home;
    window->show();
    giveKeyboard(window);
}

}  // namespace rigmere::Sheets
