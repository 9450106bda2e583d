#pragma once
// The ways a user takes text out of a window, as the tests follow them: the
// copy keys, a context menu's Copy, and a drag of selected text.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace rigmere::test::copies {

// What the clipboard holds after `act`; nothing when it put nothing there.
inline std::optional<QString> clipboardAfter(const std::function<void()>& act) {
    QGuiApplication::clipboard()->clear();
    act();
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

inline void pressCopyKeys(QWidget& widget) {
    widget.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&widget, Qt::Key_C, Qt::ControlModifier);
}

// Opens the context menu `receiver` shows at `at` and chooses its first
// enabled item whose text starts with `item` (its mnemonic aside); whether
// there was one.
inline bool chooseFromContextMenu(QWidget& receiver, QPoint at, const QString& item) {
    bool chosen = false;
    bool looked = false;
    const auto choose = [&] {
        if (looked) return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        looked = true;
        QAction* pick = nullptr;
        for (QAction* action : menu->actions())
            if (!pick && action->isEnabled() && QString(action->text()).remove(QLatin1Char('&')).startsWith(item))
                pick = action;
        menu->close();
        if (pick) {
            pick->trigger();
            chosen = true;
        }
    };
    // A menu run by exec() is chosen from inside its own loop; one left open
    // after the event, once the event has returned.
    QTimer::singleShot(0, qApp, choose);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver.mapToGlobal(at));
    QApplication::sendEvent(&receiver, &event);
    choose();
    looked = true;
    QCoreApplication::processEvents();
    return chosen;
}

// Catches the drag a widget starts, a child of the widget while it runs.
class DragCatcher : public QObject {
public:
    explicit DragCatcher(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }
    ~DragCatcher() override { widget_.removeEventFilter(this); }
    QDrag* drag() const {
        for (const QPointer<QObject>& child : children_)
            if (auto* started = qobject_cast<QDrag*>(child.data())) return started;
        return nullptr;
    }

protected:
    // A child is announced as its construction begins, before it is a drag.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) children_.emplace_back(static_cast<QChildEvent*>(event)->child());
        return false;
    }

private:
    QWidget& widget_;
    std::vector<QPointer<QObject>> children_;
};

inline void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Drags the label's selection as a user does: presses on the selected text
// and moves the pointer away with the button held. What the drag carries as
// text; nothing when no drag started. The selection is left as it was.
inline std::optional<QString> dragOfSelection(QLabel& label) {
    const int start = label.selectionStart();
    const QString selected = label.selectedText();
    if (selected.isEmpty()) return std::nullopt;
    DragCatcher catcher(label);
    std::optional<QString> carried;
    const QRect area = label.contentsRect();
    // Where the text stands depends on its direction, its wrapping, its
    // blank lines and the machine's fonts: each line of the label, by the
    // label's own font, is tried across until a press lands on a character
    // of the selection (a press beside the text, or on a blank line, would
    // start a selection anew).
    const QFontMetrics metrics(label.font());
    const int step = std::max(1, metrics.lineSpacing() / 2);
    for (int y = area.top() + metrics.height() / 2; y < area.bottom() && !carried; y += step)
        for (int x = area.left() + 2; x < area.right() && !carried; x += 5) {
            const QPoint at(x, y);
            sendMouse(label, QEvent::MouseButtonPress, at, Qt::LeftButton);
            if (label.selectionStart() == start && label.selectedText() == selected) {
                sendMouse(label, QEvent::MouseMove, at + QPoint(QApplication::startDragDistance() + 30, 0), Qt::LeftButton);
                // The drag is deleted once the event loop runs: read at once.
                if (QDrag* drag = catcher.drag(); drag && drag->mimeData()) carried = drag->mimeData()->text();
            }
            sendMouse(label, QEvent::MouseButtonRelease, at, Qt::NoButton);
            label.setSelection(start, int(selected.size()));
        }
    return carried;
}

}  // namespace rigmere::test::copies
