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
#include <QMessageBox>
#include <algorithm>
#include <optional>
#include <vector>

#include "util/QuotedText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/MenuItems.h"

namespace rigmere::copied {

QString fromShown(const QString& shown) { return QString::fromStdString(text::unisolated(shown.toStdString())); }

namespace {

// What shows a text's order and nothing of it: a bidirectional control.
bool ordersOnly(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// What a layout adds to break a text's lines: a line separator, a break
// opportunity, a word joiner. A name shows no line separator of its own (it
// shows as U+FFFD); a break opportunity or a joiner of its own comes along
// as the copy holds it.
bool breaksOnly(QChar c) { return c == QChar::LineSeparator || c == QChar(0x200B) || c == QChar(0x2060); }

constexpr char copyProperty[] = "rigmereCopiedText";
constexpr char titleProperty[] = "rigmereCopiedTitle";

}  // namespace

std::optional<QString> partOf(const QString& shown, const QString& copy, qsizetype from, qsizetype length) {
    // Each character both hold, where it stands in each; between two of
    // them, in either, stands only what orders or breaks the text, and the
    // blanks a line break took the place of.
    struct Pair {
        qsizetype shown, copy;
    };
    std::vector<Pair> pairs;
    pairs.reserve(size_t(copy.size()));
    qsizetype i = 0, j = 0;
    bool afterBreak = false;
    while (i < shown.size() || j < copy.size()) {
        if (i < shown.size() && (ordersOnly(shown[i]) || breaksOnly(shown[i]))) {
            afterBreak = afterBreak || shown[i] == QChar::LineSeparator;
            ++i;
        } else if (j < copy.size() && (ordersOnly(copy[j]) || breaksOnly(copy[j]))) {
            ++j;
        } else if (i < shown.size() && j < copy.size() && shown[i] == copy[j]) {
            pairs.push_back({i++, j++});
            afterBreak = false;
        } else if (j < copy.size() && copy[j].isSpace() && (afterBreak || i == shown.size())) {
            // A blank where a line broke, or ending the text, that the
            // layout left out.
            ++j;
        } else {
            return std::nullopt;
        }
    }
    const qsizetype to = std::min(from + length, shown.size());
    from = std::max<qsizetype>(from, 0);
    const auto before = [](const Pair& p, qsizetype at) { return p.shown < at; };
    const auto first = std::lower_bound(pairs.begin(), pairs.end(), from, before);
    const auto end = std::lower_bound(first, pairs.end(), to, before);
    if (first == end) return QString();
    // What stands before the part's first character: the copy's own of it
    // where the part starts at the text's start, or takes in some of what
    // was shown there.
    const qsizetype copyBefore = first == pairs.begin() ? 0 : std::prev(first)->copy + 1;
    const qsizetype start = from == 0 || from < first->shown ? copyBefore : first->copy;
    // And after its last.
    const auto last = std::prev(end);
    const qsizetype copyAfter = end == pairs.end() ? copy.size() : end->copy;
    const qsizetype stop = to == shown.size() || to > last->shown + 1 ? copyAfter : last->copy + 1;
    return copy.mid(start, stop - start);
}

void keepCopy(QWidget& widget, const ShownText& shown) { widget.setProperty(copyProperty, copiedText(shown)); }

QString copyOf(const QLabel& label, qsizetype from, qsizetype length) {
    const QString text = label.text();
    if (const QVariant kept = label.property(copyProperty); kept.isValid())
        if (std::optional<QString> part = partOf(text, kept.toString(), from, length)) return *part;
    return fromShown(text.mid(from, length));
}

void putCopy(const QString& copy) { QGuiApplication::clipboard()->setText(copy); }

void putFileText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void putSelected(const QString& copy) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && !copy.isEmpty()) clipboard->setText(copy, QClipboard::Selection);
}

QMimeData* copyData(const QString& copy) {
    auto* data = new QMimeData;
    data->setText(copy);
    return data;
}

void setWindowTitle(QWidget& window, const ShownText& title) {
    window.setProperty(titleProperty, copiedText(title));
    // The desktop draws the title as the window shows it, not as the name is
    // read: a file's own override would turn its extension there ("invoice"
    // U+202E "fdp.xml" drawn as "invoicelmx.pdf"), and an isolate it left
    // open would reorder what the desktop draws after the title. A text
    // that did not come balanced through the name step takes it here.
    const QString drawn = QString::fromStdString(text::shownOnce(title.text()));
    window.setWindowTitle(QString(drawn).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

QString windowTitleOf(const QWidget& widget) {
    const QWidget& window = *widget.window();
    if (const QVariant kept = window.property(titleProperty); kept.isValid()) return kept.toString();
    return fromShown(window.windowTitle().replace(QStringLiteral("[*][*]"), QStringLiteral("[*]")));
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
        QString copy;
    };

    QString selection() const { return copyOf(label_, label_.selectionStart(), label_.selectedText().size()); }

    void copy() const {
        if (label_.hasSelectedText()) putCopy(selection());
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
        if (label_.hasSelectedText()) copied::putSelected(selection());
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
            pressed_ = Press{press->position().toPoint(), label_.selectionStart(), label_.selectedText(), selection()};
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
        drag->setMimeData(copyData(press.copy));
        drag->exec(Qt::CopyAction);
        return true;
    }

    QLabel& label_;
    std::optional<Press> pressed_;
    bool handling_ = false;
};

// An alert's copy keys where none of its texts has a selection (its
// buttons have the keyboard): the box would copy its texts as shown, with
// the breaks of its headline's lines.
class AlertCopyGuard final : public QObject {
public:
    explicit AlertCopyGuard(QMessageBox& box) : QObject(&box), box_(box) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!isCopyKey(event)) return false;
        event->accept();
        if (event->type() != QEvent::KeyPress) return true;
        QStringList texts;
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"})
            if (const auto* label = box_.findChild<QLabel*>(QLatin1String(name)); label && !label->text().isEmpty())
                texts << copyOf(*label, 0, label->text().size());
        putCopy(texts.join(QLatin1Char('\n')));
        return true;
    }

private:
    QMessageBox& box_;
};

// An item's text by the model's copy of it, or as shown less the isolates.
QString copyOfItem(const QModelIndex& index) {
    if (const QVariant copy = index.data(copyRole); copy.isValid()) return copy.toString();
    return fromShown(index.data(Qt::DisplayRole).toString());
}

class ItemCopyGuard final : public QObject {
public:
    explicit ItemCopyGuard(QAbstractItemView& view) : QObject(&view), view_(view), viewport_(view.viewport()) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A click that makes an item current selects it, as a user sees it.
        // (The viewport is known from the start: it still has events while
        // the view is being taken down.)
        if (watched == viewport_) {
            if (event->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                if (const QModelIndex current = view_.currentIndex(); current.isValid())
                    putSelected(copyOfItem(current));
            return false;
        }
        if (!isCopyKey(event)) return false;
        event->accept();
        if (event->type() == QEvent::KeyPress)
            if (const QModelIndex current = view_.currentIndex(); current.isValid()) putCopy(copyOfItem(current));
        return true;
    }

private:
    QAbstractItemView& view_;
    const QObject* viewport_;
};

}  // namespace

void guardSelection(QLabel& label) { label.installEventFilter(new SelectionGuard(label)); }

void guardAlert(QMessageBox& box) { box.installEventFilter(new AlertCopyGuard(box)); }

void guardItemCopy(QAbstractItemView& view) {
    auto* guard = new ItemCopyGuard(view);
    view.installEventFilter(guard);
    view.viewport()->installEventFilter(guard);
}

}  // namespace rigmere::copied
