#pragma once
// The fields a user types into hold what was typed, or what a notes file
// handed from elsewhere holds, exactly as it is kept: they are no sentences
// of ours, and the names sweeps read a view beside them.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <set>
#include <vector>

#include "ShownTexts.h"

namespace rigmere::test {

inline bool isTypedInto(QWidget& widget) {
    if (auto* field = qobject_cast<QLineEdit*>(&widget)) return !field->isReadOnly();
    if (auto* edit = qobject_cast<QTextEdit*>(&widget)) return !edit->isReadOnly();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) return !edit->isReadOnly();
    return false;
}

// The texts of the fields of `root` a user types into.
inline std::set<QString> typedTexts(QWidget& root) {
    std::set<QString> typed;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (!isTypedInto(*widget)) continue;
        if (auto* field = qobject_cast<QLineEdit*>(widget)) typed.insert(field->text());
        if (auto* edit = qobject_cast<QTextEdit*>(widget)) typed.insert(edit->toPlainText());
        if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) typed.insert(edit->toPlainText());
    }
    return typed;
}

// What `root` holds (heldTexts), but the texts of its typed-into fields.
inline std::vector<HeldText> heldBesideTyping(QWidget& root, int maxRows = 300) {
    const std::set<QString> typed = typedTexts(root);
    std::vector<HeldText> out;
    for (HeldText& held : heldTexts(root, maxRows))
        if (!(held.where.ends_with(" text") && typed.count(held.text))) out.push_back(std::move(held));
    return out;
}

// What `root` paints (paintedTexts), but for its typed-into fields.
inline std::vector<PaintedText> paintedBesideTyping(QWidget& root) {
    std::vector<QWidget*> hidden;
    for (QWidget* widget : root.findChildren<QWidget*>())
        if (widget->isVisible() && isTypedInto(*widget)) hidden.push_back(widget);
    for (QWidget* widget : hidden) widget->setVisible(false);
    std::vector<PaintedText> painted = paintedTexts(root);
    for (QWidget* widget : hidden) widget->setVisible(true);
    return painted;
}

}  // namespace rigmere::test
