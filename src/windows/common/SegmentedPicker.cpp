/*
 * Lays checkable buttons edge to edge and paints each as its slice of one rounded frame, while a
 * button group keeps the choice exclusive. Adding a segment puts it in both the group and the row,
 * then tells the segments again which is first and last, which decides where their painting rounds
 * corners. No segment is checked here, so the caller makes the first choice.
 */
#include "windows/common/SegmentedPicker.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <cmath>

#include "windows/common/Tone.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {

namespace {

constexpr double radius = 5;
constexpr int padX = 12, padY = 5, leastHeight = 24;

}  // namespace

Segment::Segment(const ShownText& title, QWidget* parent) : QPushButton(shownText(title), parent) {
    setCheckable(true);
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then press
    // a segment.
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void Segment::setEnds(bool first, bool last) {
    first_ = first;
    last_ = last;
    update();
}

// A title 40.3 wide in a font 15.5 high asks for 41 + 24 = 65 by 16 + 10 = 26; a lower font stops
// at 24 high.
QSize Segment::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * padX,
            std::max(leastHeight, int(std::ceil(metrics.height())) + 2 * padY)};
}

QSize Segment::minimumSizeHint() const { return {2 * padX, sizeHint().height()}; }

void Segment::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked(), enabled = isEnabled();

    // The segment is the visible part of one rounded frame: inner sides
    // reach past the segment and are clipped away, so only the two ends of
    // the whole picker are rounded.
    QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Twice the radius moves the left side from 0.5 to -9.5, so the corner's curve ends at -4.5,
    // outside the clip.
    if (!first_) frame.setLeft(frame.left() - 2 * radius);
    if (!last_) frame.setRight(frame.right() + 2 * radius);
    painter.setClipRect(rect());
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);
    painter.fillPath(path, Tone::cell());
    if (on)
        painter.fillPath(path, enabled ? Tone::selection() : Tone::faded(Tone::selection(), 0.45));
    else if (enabled && isDown())
        painter.fillPath(path, Tone::faded(Tone::selection(), 0.22));
    else if (enabled && underMouse())
        painter.fillPath(path, Tone::faded(Tone::selection(), 0.1));
    painter.setPen(QPen(Tone::controlBorder(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // The clip hides the inner sides, so each segment but the first draws the one line it shares
    // with its left neighbour.
    if (!first_) painter.drawLine(QPointF(0.5, 0.5), QPointF(0.5, height() - 0.5));

    QStyleOptionButton option;
    initStyleOption(&option);
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange)) {
        painter.setPen(QPen(on ? Tone::onAccent() : Tone::selection(), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), radius - 2, radius - 2);
    }

    painter.setClipping(false);
    painter.setFont(font());
    painter.setPen(!enabled ? Tone::mute() : on ? Tone::onAccent() : Tone::ink());
    const QRect textBox = rect().adjusted(padX / 2, 0, -padX / 2, 0);
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine,
                     elidedLine(text(), font(), textBox.width()));
}

SegmentedPicker::SegmentedPicker(QWidget* parent) : QWidget(parent) {
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
}

Segment* SegmentedPicker::addSegment(const ShownText& title, int id) {
    auto* segment = new Segment(title, this);
    group_->addButton(segment, id);
    // Each segment starts from its title's width and shares what is left, so
    // a long title is not cut while a short one has room to spare.
    row_->addWidget(segment);
    // The segment that was last until now must lose its rounded end, so all are told again. The
    // cast holds only while the group has nothing but Segments in it, which binds callers of
    // group() too.
    const auto segments = group_->buttons();
    for (int i = 0; i < segments.size(); ++i)
        static_cast<Segment*>(segments[i])->setEnds(i == 0, i == segments.size() - 1);
    return segment;
}

}  // namespace rigmere
