#pragma once
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>
#include <QWidget>

// A drag over a text field and its drop, as the platform hands them to the
// widget that takes a field's drops (a text editor's viewport), for the
// tests that stand in for a real drag.
namespace rigmere::test {

// What a file manager's drag of `path` carries: its address, and the address
// as text as well.
inline QMimeData* fileDrag(const QString& path) {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    data->setText(QUrl::fromLocalFile(path).toString());
    return data;
}

// What a text field holds.
inline QString fieldText(QWidget& field) {
    if (auto* line = qobject_cast<QLineEdit*>(&field)) return line->text();
    if (auto* edit = qobject_cast<QTextEdit*>(&field)) return edit->toPlainText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&field)) return edit->toPlainText();
    return {};
}

// Whether `field` takes `data` dropped on its middle: the drag enters, moves
// and, when taken so far, drops.
inline bool dropOnto(QWidget& field, const QMimeData& data) {
    QWidget* target = &field;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&field)) target = area->viewport();
    const QPoint middle = target->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(middle, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(middle), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

}  // namespace rigmere::test
