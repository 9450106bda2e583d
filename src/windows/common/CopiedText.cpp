#include "windows/common/CopiedText.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <optional>

#include "util/QuotedText.h"
#include "windows/common/MenuItems.h"

namespace rigmere::copied {

QString fromShown(const QString& shown) { return QString::fromStdString(text::unisolated(shown.toStdString())); }

void putShown(const QString& shown) { QGuiApplication::clipboard()->setText(fromShown(shown)); }

void putFileText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QMimeData* shownTextData(const QString& shown) {
    auto* data = new QMimeData;
    data->setText(fromShown(shown));
    return data;
}

namespace {

bool isCopyKey(QEvent* event) {
    return (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
           static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
}

// Takes over from the label's own text handling each way its selection
// could leave it; everything else (selecting, Select All's key) stays the
// label's.
class SelectionGuard final : public QObject {
public:
    explicit SelectionGuard(QLabel& label) : QObject(&label), label_(label) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (isCopyKey(event)) {
            event->accept();
            if (event->type() == QEvent::KeyPress) copy();
            return true;
        }
        switch (event->type()) {
        case QEvent::ContextMenu: showMenu(static_cast<QContextMenuEvent*>(event)->globalPos()); return true;
        case QEvent::MouseButtonPress: notePress(static_cast<QMouseEvent*>(event)); return false;
        case QEvent::MouseMove: return dragged(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            pressed_.reset();
            return selectedBy(event);
        case QEvent::MouseButtonDblClick: return selectedBy(event);
        case QEvent::KeyPress:
            return static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll) && selectedBy(event);
        default: return false;
        }
    }

private:
    struct Press {
        QPoint at;
        int selectionStart;
        QString selected;
    };

    void copy() const {
        if (label_.hasSelectedText()) putShown(label_.selectedText());
    }

    // On X11 what a user selects is put on the primary selection, which a
    // middle click pastes: the label puts its text there as shown when a
    // release of the mouse, a double-click or Select All's key ends a
    // selection. The label handles the event here, and what it put there is
    // then put again as a copy gives it; whether the event goes on to the
    // label's parent is still the label's to say, by accepting it or not.
    bool selectedBy(QEvent* event) {
        if (handling_) return false;
        handling_ = true;
        static_cast<QObject&>(label_).event(event);
        handling_ = false;
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && clipboard->ownsSelection()) putSelected();
        return true;
    }

    void putSelected() const {
        if (label_.hasSelectedText())
            QGuiApplication::clipboard()->setText(fromShown(label_.selectedText()), QClipboard::Selection);
    }

    // The label's own menu (Copy, Select All) would copy the text as shown.
    void showMenu(const QPoint& at) {
        QMenu menu(&label_);
        QAction* copyItem = addMenuItem(menu, "Copy");
        copyItem->setEnabled(label_.hasSelectedText());
        connect(copyItem, &QAction::triggered, this, [this] { copy(); });
        connect(addMenuItem(menu, "Select All"), &QAction::triggered, this, [this] {
            label_.setSelection(0, int(label_.text().size()));
            // As Select All's key does, where there is a primary selection.
            if (QGuiApplication::clipboard()->supportsSelection()) putSelected();
        });
        menu.exec(at);
    }

    void notePress(const QMouseEvent* press) {
        pressed_.reset();
        if (press->button() == Qt::LeftButton && label_.hasSelectedText())
            pressed_ = Press{press->position().toPoint(), label_.selectionStart(), label_.selectedText()};
    }

    // A press on the selection leaves it as it was, and the label would drag
    // it once the pointer moves far enough; the drag is made here instead,
    // at the same distance, so the label never starts its own.
    bool dragged(const QMouseEvent* move) {
        if (!pressed_ || !(move->buttons() & Qt::LeftButton)) return false;
        if ((move->position().toPoint() - pressed_->at).manhattanLength() <= QApplication::startDragDistance())
            return false;
        const Press press = *pressed_;
        pressed_.reset();
        if (label_.selectionStart() != press.selectionStart || label_.selectedText() != press.selected) return false;
        auto* drag = new QDrag(&label_);
        drag->setMimeData(shownTextData(press.selected));
        drag->exec(Qt::CopyAction);
        return true;
    }

    QLabel& label_;
    std::optional<Press> pressed_;
    bool handling_ = false;
};

class ItemCopyGuard final : public QObject {
public:
    explicit ItemCopyGuard(QAbstractItemView& view) : QObject(&view), view_(view) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!isCopyKey(event)) return false;
        event->accept();
        if (event->type() == QEvent::KeyPress)
            if (const QModelIndex current = view_.currentIndex(); current.isValid())
                putShown(current.data(Qt::DisplayRole).toString());
        return true;
    }

private:
    QAbstractItemView& view_;
};

}  // namespace

void guardSelection(QLabel& label) { label.installEventFilter(new SelectionGuard(label)); }

void guardItemCopy(QAbstractItemView& view) { view.installEventFilter(new ItemCopyGuard(view)); }

}  // namespace rigmere::copied
