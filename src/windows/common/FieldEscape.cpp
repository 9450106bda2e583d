/*
 * Handles a bare Escape in a text field through an event filter that the field owns. Qt offers the
 * key as a ShortcutOverride before it sends the KeyPress: accepting the first keeps window
 * shortcuts from firing, and the second does the work, clearing the text or giving up the focus.
 */
#include "windows/common/FieldEscape.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "windows/common/FieldDrops.h"

namespace rigmere::FieldEscape {

namespace {

bool isEscape(const QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The keypad flag is masked out, so it makes no difference; Shift+Escape and other
    // combinations are left alone.
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Clears the field's text; false when it had none.
bool clearText(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        if (line->text().isEmpty()) return false;
        line->clear();
        return true;
    }
    if (auto* text = qobject_cast<QTextEdit*>(field)) {
        if (text->document()->isEmpty()) return false;
        text->clear();
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        if (plain->document()->isEmpty()) return false;
        plain->clear();
        return true;
    }
    // Another kind of widget counts as empty, so Escape simply leaves it.
    return false;
}

class Keys : public QObject {
public:
    Keys(QWidget* field, Text text) : QObject(field), text_(text) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isEscape(event)) return false;
        // Claimed before any shortcut of the window sees it.
        event->accept();
        // Acting here as well would handle one press twice: this event would clear the text, and
        // the KeyPress would find it empty and drop the focus.
        if (event->type() == QEvent::ShortcutOverride) return true;
        auto* field = static_cast<QWidget*>(watched);
        // In a cleared field holding "abc", the first Escape empties it and keeps the focus; the
        // second finds nothing to clear and leaves.
        if (text_ == Text::cleared && clearText(field)) return true;
        field->clearFocus();
        return true;
    }

private:
    Text text_;
};

}  // namespace

void install(QWidget* field, Text text) {
    if (!field) return;
    new Keys(field, text);
    FieldDrops::refuseFiles(field);
}

}  // namespace rigmere::FieldEscape
