/*
 * Paints a recent file as a single button, from left to right: a kind column of fixed width, the
 * name, then the folder in whatever room is left. The row has no child widgets, so its size hints
 * come from the same fonts and paddings that the painting uses. Mouse clicks and Space are left to
 * QAbstractButton, while Return and Enter are turned into a click here.
 */
#include "windows/shell/WelcomeRecentRow.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/Tone.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"

namespace rigmere::shell {

namespace {

constexpr double padX = 8;
constexpr double padY = 4;
constexpr double spacing = 10;
constexpr double kindBox = 84;
constexpr double kindSize = 7.5;
constexpr double focusFrame = 2;

}  // namespace

WelcomeRecentRow::WelcomeRecentRow(RecentRow row, QWidget* parent)
    : QAbstractButton(parent),
      row_(std::move(row)),
      nameFont_(Faces::sans(13, Faces::Weight::medium)),
      folderFont_(Faces::sans(11.5)) {
    setCursor(Qt::PointingHandCursor);
    CutTextTip::set(this, row_.tip);
    // The button's own text is never set, as the row is painted by hand, so assistive tools get
    // the name from here.
    setAccessibleName(shownText(row_.name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The tallest of the three fonts sets the height, with 4 points above and below. The width of 400
// is a wish; the expanding policy lets the layout give more.
QSize WelcomeRecentRow::sizeHint() const {
    const double line = std::max({DraftLabel::height(kindSize), QFontMetricsF(nameFont_).height(),
                                  QFontMetricsF(folderFont_).height()});
    return QSize(400, int(std::ceil(line + 2 * padY)));
}

// Room for the kind column and the side paddings: 2 * 8 + 84 = 100. Name and folder may shrink
// away entirely.
QSize WelcomeRecentRow::minimumSizeHint() const { return QSize(int(2 * padX + kindBox), sizeHint().height()); }

void WelcomeRecentRow::keyPressEvent(QKeyEvent* event) {
    // A row is a link more than a push button: Return opens it as a click does.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Auto-repeat is left out so that holding the key down does not click again and again.
    if (plain && !event->isAutoRepeat() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void WelcomeRecentRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = rect();
    painter.fillRect(box, Tone::faded(Tone::cell(), isDown() ? 1.0 : 0.8));
    if (hasFocus()) {
        // The frame the kit's buttons show when the keyboard is on them.
        painter.setPen(QPen(Tone::selection(), focusFrame));
        painter.drawRect(box.adjusted(focusFrame / 2, focusFrame / 2, -focusFrame / 2, -focusFrame / 2));
    } else {
        painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.25), 1.0));
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }

    const QRectF inner = box.adjusted(padX, padY, -padX, -padY);
    double x = inner.left();
    // Captures x by reference: each call draws at the present x, so x must be moved on between the
    // parts.
    auto drawText = [&](const QFont& font, const QColor& color, const QString& text, double width) {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(x, inner.top(), width, inner.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    };

    const double kindHeight = DraftLabel::height(kindSize);
    DraftLabel::paint(painter, QRectF(x, inner.center().y() - kindHeight / 2, kindBox, kindHeight),
                      DraftLabel::caption(row_.kind), Tone::inkFaint(), kindSize);
    x += kindBox + spacing;

    const QString name = shownText(row_.name);
    const double nameRoom = std::max(0.0, inner.right() - x);
    const QString shownName = elidedLine(name, nameFont_, nameRoom, Qt::ElideMiddle);
    // Measured on the shortened name, so the folder follows what is really drawn. In a row 724
    // wide the name starts at 102 and has 614 points; a name 200 wide puts the folder at 312 with
    // 404 left.
    const double nameWidth = QFontMetricsF(nameFont_).horizontalAdvance(shownName);
    drawText(nameFont_, Tone::ink(), shownName, nameWidth + 1);
    x += nameWidth + spacing;

    const double folderRoom = inner.right() - x;
    // A name that fills its room leaves the gap beyond the right edge, a negative width, and the
    // folder is dropped.
    if (folderRoom <= 0) return;
    const QString folder = elidedLine(shownText(row_.folder), folderFont_, folderRoom, Qt::ElideLeft);
    drawText(folderFont_, Tone::inkFaint(), folder, folderRoom);
}

}  // namespace rigmere::shell
