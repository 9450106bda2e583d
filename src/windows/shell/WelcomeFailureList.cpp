#include "windows/shell/WelcomeFailureList.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/RowCopy.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"

namespace rigmere::shell {

WelcomeFailureList::WelcomeFailureList(QWidget* parent) : VirtualList(parent), font_(Faces::sans(12.5)) {
    setObjectName(QStringLiteral("message"));
    // The keyboard comes by Tab or with a click that picks an item for a
    // copy; the wheel and the bar scroll it without taking the keyboard from
    // where it is.
    setFocusPolicy(Qt::StrongFocus);
    // The column's width, and the height its items take there up to the
    // most; less where the window runs short, rather than squeeze the drop
    // zone (whose height is fixed), down to a few lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // What failed can be taken out as the alert's lines can: the item
    // picked, or every item where none is, each name as read.
    offerRowCopy(
        *this, [this](int item) { return copiedText(failures_[size_t(item)]); },
        [this] {
            QStringList all;
            for (const ShownText& failure : failures_) all << copiedText(failure);
            return all.join(QLatin1Char('\n'));
        });
    setRows(this);
    hide();
}

void WelcomeFailureList::setFailures(std::vector<ShownText> failures) {
    failures_ = std::move(failures);
    texts_.clear();
    texts_.reserve(failures_.size());
    for (const ShownText& failure : failures_) texts_.push_back(shownText(failure));
    setRows(this);
    verticalScrollBar()->setValue(0);
    setVisible(!failures_.empty());
    updateGeometry();
}

double WelcomeFailureList::height(int row, double width) const {
    const bool last = size_t(row) + 1 == texts_.size();
    return LaidText(texts_[size_t(row)], font_, width, mostRowLines).height() + (last ? 0 : itemGap);
}

void WelcomeFailureList::paint(QPainter& painter, int row, const QRectF& rect, bool selected) const {
    if (selected) {
        const bool last = size_t(row) + 1 == texts_.size();
        painter.fillRect(rect.adjusted(0, 0, 0, last ? 0 : -itemGap), Tone::faded(Tone::selection(), 0.18));
    }
    LaidText(texts_[size_t(row)], font_, rect.width(), mostRowLines).paint(painter, rect.topLeft(), Tone::warn());
}

QRectF WelcomeFailureList::itemRect(int index) const {
    return rowRect(index).translated(0, -verticalScrollBar()->value());
}

int WelcomeFailureList::heightUpTo(int most, int width) const {
    // Counted until the most is reached: a request of many files lays out
    // no more items here than the list shows at once.
    double total = 0;
    for (size_t i = 0; i < texts_.size() && total < most; ++i) total += height(int(i), width);
    return std::min(most, int(std::ceil(total)));
}

QSize WelcomeFailureList::sizeHint() const { return {width(), heightUpTo(mostHeight, width())}; }

QSize WelcomeFailureList::minimumSizeHint() const { return {0, heightUpTo(leastHeight, width())}; }

void WelcomeFailureList::resizeEvent(QResizeEvent* event) {
    VirtualList::resizeEvent(event);
    // The items' heights follow the width: the layout asks again.
    if (event->oldSize().width() != width()) updateGeometry();
}

void WelcomeFailureList::paintEvent(QPaintEvent* event) {
    VirtualList::paintEvent(event);
    if (!hasFocus()) return;
    // The keyboard is here: a frame in the focus tone says so.
    QPainter painter(viewport());
    painter.setPen(QPen(Tone::selection(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace rigmere::shell
