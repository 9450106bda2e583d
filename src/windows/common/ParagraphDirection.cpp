#include "windows/common/ParagraphDirection.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace rigmere::ParagraphDirection {

Qt::LayoutDirection ofWindows() {
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    return direction == Qt::LayoutDirectionAuto ? Qt::LeftToRight : direction;
}

void keep(QLabel& label) {
    // The label's text control, and its document, are made only when the
    // label needs them; they are the label's children.
    const auto documents = label.findChildren<QTextDocument*>();
    for (QTextDocument* document : documents) {
        QTextOption option = document->defaultTextOption();
        if (option.textDirection() == ofWindows()) continue;
        option.setTextDirection(ofWindows());
        document->setDefaultTextOption(option);
    }
}

void keep(QPainter& painter) { painter.setLayoutDirection(ofWindows()); }

}  // namespace rigmere::ParagraphDirection
