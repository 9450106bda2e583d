#pragma once
// The welcome window's failures read as a person reads them: the texts
// painted whole inside the part of the failure list that is on screen, at
// each scroll position from its top to its bottom; and what of the window
// beside the list is squeezed or drawn over.
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sweep/ShownTexts.h"
#include "windows/shell/WelcomeDropZone.h"

namespace rigmere::shelltest {

struct FailuresOnScreen {
    struct Piece {
        QString text;
        double top = 0;  // in the list's content: the scroll offset added
    };
    std::vector<Piece> pieces;
    // What of the window is squeezed or drawn over, in words.
    std::vector<std::string> faults;

    // Where `name` is first read in the list's content, if anywhere.
    std::optional<double> topOf(const QString& name) const {
        std::optional<double> top;
        for (const Piece& piece : pieces)
            if (piece.text.contains(name) && (!top || piece.top < *top)) top = piece.top;
        return top;
    }
};

inline FailuresOnScreen failuresOnScreen(QWidget& welcome) {
    FailuresOnScreen seen;
    welcome.layout()->activate();
    const auto rectOf = [&](const QWidget* widget) { return QRect(widget->mapTo(&welcome, QPoint()), widget->size()); };
    auto* message = welcome.findChild<QWidget*>(QStringLiteral("message"));
    if (!message || !message->isVisible()) {
        seen.faults.push_back("the failures are not shown");
        return seen;
    }
    const QRect list = rectOf(message);
    if (!welcome.rect().contains(list)) seen.faults.push_back("the failures run past the window's edge");
    auto* zone = welcome.findChild<shell::WelcomeDropZone*>();
    if (zone->height() < zone->sizeHint().height()) seen.faults.push_back("the drop zone is squeezed");
    for (QLabel* label : zone->findChildren<QLabel*>())
        if (label->height() < label->sizeHint().height())
            seen.faults.push_back("the drop zone's \"" + label->text().toStdString() + "\" is squeezed");
    if (list.intersects(rectOf(zone))) seen.faults.push_back("the failures are drawn over the drop zone");
    if (auto* recents = welcome.findChild<QScrollArea*>(QStringLiteral("recentScroller")))
        if (recents->isVisible() && list.intersects(rectOf(recents)))
            seen.faults.push_back("the failures are drawn over the recent list");

    // A list that scrolls is read through its viewport, a screen at a time
    // with half a screen kept; anything else where it stands.
    QWidget* shownPart = message;
    QScrollBar* bar = nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(message)) {
        shownPart = area->viewport();
        bar = area->verticalScrollBar();
    }
    const QRectF shown = QRectF(rectOf(shownPart)).adjusted(-1, -1, 1, 1);
    const int last = bar ? bar->maximum() : 0;
    const int step = std::max(1, shownPart->height() / 2);
    for (int at = 0;; at = std::min(last, at + step)) {
        if (bar) bar->setValue(at);
        for (const test::PaintedText& piece : test::paintedTexts(welcome))
            if (shown.contains(piece.box)) seen.pieces.push_back({piece.text, piece.box.top() - shown.top() + at});
        if (at >= last) break;
    }
    if (bar) bar->setValue(0);
    return seen;
}

}  // namespace rigmere::shelltest
