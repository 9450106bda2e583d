/*
 * Styles the widgets as a proxy over Fusion, drawing scroll bars, menu tool buttons, check marks,
 * button panels and text-field frames itself and passing the rest on. Measuring and painting have
 * to agree: drawComplexControl paints the handle where subControlRect puts it, and the width
 * sizeFromContents adds to a menu button is the room drawMenuToolButton gives the arrow. polish
 * sets up widgets as they arrive, and eventFilter corrects a label just before it paints.
 * installKitLook puts the style and the default font on the running application.
 */
#include "windows/common/KitStyle.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

#include "drawing/Fonts.h"
#include "windows/common/Faces.h"
#include "windows/common/ParagraphDirection.h"
#include "windows/common/Tone.h"

namespace rigmere {

namespace {

// The shortest a scroll handle gets along its bar, unless the bar itself is shorter.
constexpr int sliderLeast = 24;
// The handle's inset from the bar's long sides, so it reads as a slim pill.
constexpr double handleInset = 2;
// The size of the application's text where a page sets none of its own.
constexpr double applicationFontSize = 13;

// Room at a menu button's right for its arrow, beside the text, not on it.
constexpr int menuArrowRoom = 16;

// A tool button that opens its menu on a click and has no separate arrow
// part: Fusion paints its arrow over the end of the text.
const QStyleOptionToolButton* menuToolButton(const QStyleOption* option) {
    // The cast gives null for an option of another type, so callers may pass whatever option they
    // were given and test only the result.
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!tool || !(tool->features & QStyleOptionToolButton::HasMenu) ||
        (tool->features & QStyleOptionToolButton::MenuButtonPopup))
        return nullptr;
    return tool;
}

// Multi-line text fields, which Qt frames as a plain panel.
bool isTextField(const QWidget* widget) {
    // qobject_cast takes a null widget and gives null, so a frame drawn without a widget counts as
    // no text field.
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

bool keyboardFocus(const QStyleOption* option) {
    // Both flags are needed, so a control that merely has the focus, as after a click, shows no
    // keyboard mark.
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

// A filled rounded box with its border drawn inside the rectangle.
void paintBox(QPainter* painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border,
              double borderWidth = 1) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the path moves in by half the pen's width: a border 2 wide
    // is drawn 1 inside the edge and covers the outer 2 pixels without spilling over.
    const double inset = borderWidth / 2;
    painter->setPen(QPen(border, borderWidth));
    painter->setBrush(fill);
    painter->drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter->restore();
}

// Mixes a translucent colour into the one behind it and returns an opaque result; the alpha of
// `back` is not used. A channel of 0.2 at alpha 0.1 over 1.0 gives 0.02 + 0.9 = 0.92.
QColor over(const QColor& front, const QColor& back) {
    const double a = front.alphaF();
    return QColor::fromRgbF(float(front.redF() * a + back.redF() * (1 - a)),
                            float(front.greenF() * a + back.greenF() * (1 - a)),
                            float(front.blueF() * a + back.blueF() * (1 - a)));
}

}  // namespace

// The proxy takes ownership of the Fusion style it is given.
KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        case PM_ScrollBarExtent: return scrollBarExtent;
        case PM_ScrollBarSliderMin: return sliderLeast;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    // A click in the bar beside the handle moves the handle there.
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return true;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect KitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                               const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, sub, widget);

    // No arrow buttons: the whole bar is the groove the handle runs in.
    const QRect groove = bar->rect;
    const bool across = bar->orientation == Qt::Horizontal;
    const int length = across ? groove.width() : groove.height();
    // Widened before the subtraction, since the distance between two int limits can exceed an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    // With nothing to scroll the handle fills the whole bar.
    int handle = length;
    if (range > 0) {
        const qint64 page = std::max(1, bar->pageStep);
        // The handle takes the share of the bar that one page takes of the whole content. For a
        // bar of 300, a range of 900 and a page of 100 it is 300 * 100 / 1000 = 30; a range of
        // 9900 would give 3, which the next line raises to 24.
        handle = int(qint64(length) * page / (range + page));
        // std::clamp needs its lower bound no greater than its upper, hence the smaller of the two
        // for a bar shorter than the least handle.
        handle = std::clamp(handle, std::min(sliderLeast, length), length);
    }
    // The value is mapped onto the length the handle leaves free. With a bar of 300 and a handle
    // of 30 the start runs from 0 to 270, and a position halfway through the range gives 135.
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle,
                                              bar->upsideDown);
    // Turns an offset and a size along the bar into a rectangle over its full breadth, for either
    // orientation.
    const auto span = [&](int from, int size) {
        return across ? QRect(groove.left() + from, groove.top(), size, groove.height())
                      : QRect(groove.left(), groove.top() + from, groove.width(), size);
    };
    switch (sub) {
        case SC_ScrollBarGroove: return groove;
        // The handle and the two page parts meet without a gap or an overlap: with a start of 135
        // and a handle of 30 in a bar of 300, they cover 0 to 135, 135 to 165 and 165 to 300.
        case SC_ScrollBarSlider: return span(start, handle);
        case SC_ScrollBarSubPage: return span(0, start);
        case SC_ScrollBarAddPage: return span(start + handle, length - start - handle);
        // Empty rectangles, so there is no arrow or end button for a click to land on.
        case SC_ScrollBarAddLine:
        case SC_ScrollBarSubLine:
        case SC_ScrollBarFirst:
        case SC_ScrollBarLast: return {};
        default: return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

QSize KitStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
    QSize whole = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Only the width grows, on top of what Fusion asks for the icon and text, so that the label
    // need not shrink to make way for the arrow.
    if (type == CT_ToolButton && menuToolButton(option)) whole.rwidth() += menuArrowRoom;
    return whole;
}

void KitStyle::drawMenuToolButton(const QStyleOptionToolButton& button, QPainter* painter, const QWidget* widget) const {
    // The panel alone, then the label in the room left of the arrow, then
    // the arrow in its own room.
    QStyleOptionToolButton panel = button;
    // Without the menu flag Fusion paints no arrow of its own, and without text and icon the panel
    // carries no label, which is drawn separately below.
    panel.features &= ~QStyleOptionToolButton::HasMenu;
    panel.text.clear();
    panel.icon = QIcon();
    QProxyStyle::drawComplexControl(CC_ToolButton, &panel, painter, widget);
    QStyleOptionToolButton label = button;
    label.features &= ~QStyleOptionToolButton::HasMenu;
    const QRect room = button.rect;
    // visualRect mirrors the rectangle in a right-to-left layout, which puts the label on the
    // right and the arrow on the left.
    label.rect = visualRect(button.direction, room, room.adjusted(0, 0, -menuArrowRoom + 3, 0));
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);

    // In a button 100 wide starting at 0, the label's rectangle covers pixels 0 to 86 and the
    // arrow's is 12 wide from 84, which centres the chevron on 90.
    const QRectF arrowRoom = visualRect(button.direction, room, QRect(room.right() - menuArrowRoom + 1, room.top(),
                                                                      menuArrowRoom - 4, room.height()));
    const QPointF centre = arrowRoom.center();
    const double half = 3.5;
    QPainterPath chevron;
    chevron.moveTo(centre.x() - half, centre.y() - half / 2);
    chevron.lineTo(centre.x(), centre.y() + half / 2);
    chevron.lineTo(centre.x() + half, centre.y() - half / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool enabled = button.state & State_Enabled;
    painter->setPen(QPen(enabled ? Tone::inkContext() : Tone::faded(Tone::inkContext(), 0.5), 1.5, Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(chevron);
    painter->restore();
}

void KitStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // A framed multi-line field paints its own rounded ground in its frame,
    // so the square one behind would show past the corners.
    if (const auto* frame = qobject_cast<const QFrame*>(widget); frame && isTextField(widget) &&
                                                                 frame->frameShape() != QFrame::NoFrame)
        widget->setAutoFillBackground(false);
    // A label may make its text document at any time (made selectable, given
    // rich text): it is set right before each paint.
    if (qobject_cast<QLabel*>(widget)) widget->installEventFilter(this);
}

void KitStyle::unpolish(QWidget* widget) {
    // Takes back the filter polish installed, so that a label no longer calls into this style once
    // another one has replaced it.
    if (qobject_cast<QLabel*>(widget)) widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool KitStyle::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the label does, so the correction applies to this very
    // paint. The event is then passed on, not swallowed, or the label would stay blank.
    if (event->type() == QEvent::Paint)
        if (auto* label = qobject_cast<QLabel*>(watched)) ParagraphDirection::keep(*label);
    return QProxyStyle::eventFilter(watched, event);
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
    if (control == CC_ToolButton)
        if (const auto* button = menuToolButton(option)) return drawMenuToolButton(*button, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::drawComplexControl(control, option, painter, widget);

    // No trough: the ground or the list behind shows through.
    if (bar->maximum <= bar->minimum) return;
    // Taken from the same geometry the mouse is tested against; the insets below narrow only what
    // is painted, so the handle can be gripped slightly outside its visible edge.
    QRectF handle = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    // The larger inset belongs to the long sides and 1 to the ends, so the two swap places with
    // the orientation.
    handle = bar->orientation == Qt::Horizontal ? handle.adjusted(1, handleInset, -1, -handleInset)
                                                : handle.adjusted(handleInset, 1, -handleInset, -1);
    // The pointer has to be on the handle itself; hovering over the empty groove does not light it
    // up.
    const bool active = (bar->activeSubControls & SC_ScrollBarSlider) &&
                        (bar->state & (State_MouseOver | State_Sunken));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? Tone::inkContext() : Tone::controlBorder());
    // Half the shorter side as the radius makes the ends full half-circles.
    const double round = std::min(handle.width(), handle.height()) / 2;
    painter->drawRoundedRect(handle, round, round);
    painter->restore();
}

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    const QColor border = enabled ? Tone::controlBorder() : Tone::faded(Tone::controlBorder(), 0.5);
    switch (element) {
        case PE_IndicatorCheckBox: {
            const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            const bool partly = option->state & State_NoChange;
            // A disabled box keeps the plain cell ground even when ticked; its mark is then drawn
            // in the mute tone so the state can still be read.
            const bool filled = (on || partly) && enabled;
            // Applies only to an unfilled box, where keyboard focus or an enabled hover turns the
            // border to the selection tone; a filled box has that border already.
            const QColor frame = keyboardFocus(option) || (enabled && (option->state & State_MouseOver))
                                     ? Tone::selection()
                                     : border;
            paintBox(painter, box, 3, filled ? Tone::selection() : Tone::cell(), filled ? Tone::selection() : frame);
            if (!on && !partly) return;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            // The stroke grows with the box but never gets thinner than 1.5: a box 16 wide gives
            // 2, one 8 wide would give 1 and is raised.
            painter->setPen(QPen(enabled ? Tone::onAccent() : Tone::mute(), std::max(1.5, box.width() / 8),
                                 Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            const double w = box.width(), h = box.height();
            if (partly) {
                painter->drawLine(QPointF(box.left() + w * 0.25, box.center().y()),
                                  QPointF(box.right() - w * 0.25, box.center().y()));
            } else {
                QPainterPath tick;
                // The corners of the tick are fractions of the box, so it keeps its shape at other
                // indicator sizes.
                tick.moveTo(box.left() + w * 0.22, box.top() + h * 0.52);
                tick.lineTo(box.left() + w * 0.42, box.top() + h * 0.72);
                tick.lineTo(box.left() + w * 0.78, box.top() + h * 0.3);
                painter->drawPath(tick);
            }
            painter->restore();
            return;
        }
        case PE_IndicatorRadioButton: {
            const QRectF ring = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            const bool filled = on && enabled;
            const QColor frame = keyboardFocus(option) || (enabled && (option->state & State_MouseOver))
                                     ? Tone::selection()
                                     : border;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(filled ? Tone::selection() : frame, 1));
            painter->setBrush(filled ? Tone::selection() : Tone::cell());
            painter->drawEllipse(ring);
            if (on) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(enabled ? Tone::onAccent() : Tone::mute());
                // This is a radius, so the dot is two fifths of the ring's width across.
                const double dot = ring.width() * 0.2;
                painter->drawEllipse(ring.center(), dot, dot);
            }
            painter->restore();
            return;
        }
        case PE_PanelButtonCommand: {
            const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            const bool flat = button && (button->features & QStyleOptionButton::Flat);
            // State_On counts as pressed, so a checked toggle button keeps the pressed look after
            // the mouse is released.
            const bool down = option->state & (State_Sunken | State_On);
            // A flat button that is not down returns before the hover tint and the border, so it
            // shows neither, nor a focus ring.
            if (flat && !down) return;
            QColor fill = Tone::cell();
            // Being down wins over hovering. Both tints are mixed into the cell tone first, so the
            // box is filled once with an opaque colour.
            if (enabled && down)
                fill = over(Tone::faded(Tone::selection(), 0.22), fill);
            else if (enabled && (option->state & State_MouseOver))
                fill = over(Tone::faded(Tone::selection(), 0.1), fill);
            // The default button shares the selection-coloured border with a focused one; the
            // border's width, 1 against 2, tells them apart.
            const bool primary = button && (button->features & QStyleOptionButton::DefaultButton) && enabled;
            const bool focus = keyboardFocus(option);
            paintBox(painter, QRectF(option->rect), 4, fill, focus || primary ? Tone::selection() : border,
                     focus ? 2 : 1);
            return;
        }
        case PE_Frame:
            // A multi-line field is framed as a one-line field is, rounded
            // and in the control border tone, in both appearances; its ground
            // stops at the rounded border (see polish).
            if (!isTextField(widget)) return QProxyStyle::drawPrimitive(element, option, painter, widget);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            // The ground comes from the widget's own palette, so a field with a changed base
            // colour keeps it.
            painter->setBrush(option->palette.base());
            painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            painter->restore();
            // The border is drawn next over this ground, with the same rectangle and radius, so
            // the fill has to come first.
            [[fallthrough]];
        case PE_FrameLineEdit: {
            // Plain focus is enough here, unlike for buttons: a field that takes typing shows it
            // even when it was reached by a click.
            const bool focus = option->state & State_HasFocus;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(focus && enabled ? Tone::selection() : border, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            painter->restore();
            return;
        }
        default: return QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void installKitLook() {
    // Gives null when there is no application or it is not a widgets application, and then nothing
    // is installed.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    // A repeated call keeps the style already in place. QApplication takes ownership of the new
    // one.
    if (!dynamic_cast<KitStyle*>(QApplication::style())) QApplication::setStyle(new KitStyle);
    // Has to come before the first face is asked for: Faces keeps each font it makes, so one made
    // earlier would stay a system face after the report fonts are registered.
    Fonts::registerFonts();
    QApplication::setFont(Faces::sans(applicationFontSize));
}

}  // namespace rigmere
