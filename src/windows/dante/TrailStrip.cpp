/*
 * Paints a caption and a row of device chips on one line that scrolls sideways, and opens a device
 * when its chip is clicked. The entries are made first, in the constructor; Content then measures
 * them and fills labels_ and chips_, which share the entries' indices. Painting, hit testing,
 * tooltips and keepCurrentInView() all rely on that match. Content deals with drawing and the
 * mouse buttons, while the strip itself handles the wheel, the keys and the focus.
 */
#include "windows/common/ShownSentence.h"
#include "windows/dante/TrailStrip.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

#include "util/QuotedText.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/Tone.h"

namespace rigmere {

namespace {

constexpr double padX = 16, padY = 6, spacing = 6, chipPadX = 7, chipPadY = 3;

QFont chipFont() { return Faces::tracked(Faces::mono(9.5, Faces::Weight::semibold), 0.5); }
QFont separatorFont() { return Faces::mono(10, Faces::Weight::regular); }
QString caption() { return DraftLabel::caption(TrailStripModel::caption); }

// The widest a device's own name is drawn in its chip: a long name is cut
// in its middle, so its start and its numbered end both stay.
constexpr double mostNameWidth = 220;
// A long name keeps this many characters at each end before it is measured:
// the cut takes its middle anyway.
constexpr qsizetype keptEnds = 160;

// Cuts by characters first, so that a huge name is never measured whole, then by width. A name of
// 1000 characters becomes 160, an ellipsis and 160, or 321 in all; one of 320 goes to elidedLine
// untouched.
QString middleCut(QString name, const QFont& font) {
    if (name.size() > 2 * keptEnds) {
        qsizetype head = keptEnds, tail = keptEnds;
        // A character outside the basic plane takes two units, and a cut between them would leave
        // half of it. The side concerned gives up its half and keeps 159 units.
        if (name.at(head - 1).isHighSurrogate()) --head;
        if (name.at(name.size() - tail).isLowSurrogate()) --tail;
        name = name.left(head) + QChar(0x2026) + name.right(tail);
    }
    return elidedLine(name, font, mostNameWidth, Qt::ElideMiddle);
}

}  // namespace

// For a name "Rack" titled "Rack (B)", only "Rack" may be cut and " (B)" is added after it, so a
// chip can grow wider than mostNameWidth. When the name is empty or does not begin the title, the
// whole title is cut instead.
QString TrailStrip::chipLabel(const TrailStripModel::Entry& entry) {
    // What the title adds after the device's own name (the model, beside a
    // name two devices share) stays whole; the name gives way.
    // A chip is painted, never selected: its tracked face would space the
    // name step's marks as letters.
    const QString title = paintedText(entry.name);
    const QString name = paintedText(ShownText::name(entry.item.name));
    const bool named = !name.isEmpty() && title.startsWith(name);
    const QString tail = named ? title.mid(name.size()) : QString();
    return middleCut(named ? name : title, chipFont()) + tail;
}

// The widget that the strip scrolls. Its constructor reads the strip's entries_ and writes labels_
// and chips_, so the entries must be there before it is built, and it must be built once per
// strip, as it appends.
class TrailStrip::Content : public QWidget {
public:
    explicit Content(TrailStrip& strip) : strip_(strip) {
        setMouseTracking(true);
        const double chipHeight = QFontMetricsF(chipFont()).height() + 2 * chipPadY;
        height_ = std::max(chipHeight, DraftLabel::height()) + 2 * padY;
        // x is the left edge of whatever comes next. After a chip at 100 that is 50 wide it stands
        // at 156; a separator 8 wide then puts the next chip at 170.
        double x = padX + textWidth(caption(), DraftLabel::font()) + 4 + spacing;
        const double sep = textWidth(QString::fromUtf8(TrailStripModel::separator), separatorFont());
        for (size_t i = 0; i < strip_.entries_.size(); ++i) {
            if (i > 0) x += sep + spacing;
            strip_.labels_.push_back(chipLabel(strip_.entries_[i]));
            const double w = textWidth(strip_.labels_.back(), chipFont()) + 2 * chipPadX;
            strip_.chips_.emplace_back(x, (height_ - chipHeight) / 2, w, chipHeight);
            x += w + spacing;
        }
        // Takes back the gap added after the last chip, or after the caption when there are no
        // entries, and puts the side padding there.
        width_ = x - spacing + padX;
        setFixedSize(int(std::ceil(width_)), int(std::ceil(height_)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Tone::ground());
        if (strip_.hasFocus()) {
            // The keyboard is on the strip: a rule along its visible part.
            const QRect shown = visibleRegion().boundingRect();
            painter.fillRect(QRectF(shown.left(), height_ - 2, shown.width(), 2), Tone::faded(Tone::selection(), 0.8));
        }
        DraftLabel::paint(painter, QRectF(padX, (height_ - DraftLabel::height()) / 2, 200, DraftLabel::height()),
                          caption(), Tone::inkFaint());
        const QFont sepFont = separatorFont();
        const QFontMetricsF sepMetrics(sepFont);
        const QFont font = chipFont();
        const QFontMetricsF metrics(font);
        for (size_t i = 0; i < strip_.entries_.size(); ++i) {
            const auto& entry = strip_.entries_[i];
            const QRectF chip = strip_.chips_[i];
            if (i > 0) {
                painter.setFont(sepFont);
                painter.setPen(Tone::inkFaint());
                const double w = sepMetrics.horizontalAdvance(QString::fromUtf8(TrailStripModel::separator));
                // Steps back from the chip over the gap the constructor left. The baseline lies
                // half of ascent minus descent below the middle, which centres the text: with 9
                // and 3 it is 3 below, and the text reaches 6 to either side.
                painter.drawText(QPointF(chip.left() - spacing - w, height_ / 2 + (sepMetrics.ascent() - sepMetrics.descent()) / 2),
                                 QString::fromUtf8(TrailStripModel::separator));
            }
            painter.fillRect(chip, entry.current ? Tone::inkContext() : Tone::cell());
            painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.7), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(chip.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.setFont(font);
            painter.setPen(entry.current ? Tone::ground() : Tone::inkContext());
            painter.drawText(QPointF(chip.left() + chipPadX, chip.top() + chipPadY + metrics.ascent()),
                             strip_.labels_[i]);
        }
    }

    // Chips are kept apart by the spacing, so at most one holds the point. The caption, the
    // separators and the gaps give none.
    std::optional<size_t> chipAt(const QPointF& point) const {
        for (size_t i = 0; i < strip_.chips_.size(); ++i)
            if (strip_.chips_[i].contains(point)) return i;
        return std::nullopt;
    }

    // Where the button is let go decides, so dragging off the chips before releasing opens
    // nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        if (auto chip = chipAt(event->position())) strip_.press(*chip);
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            std::optional<ShownText> tip;
            if (auto chip = chipAt(help->pos())) {
                const auto& entry = strip_.entries_[*chip];
                tip = entry.tooltip;
                // "Back to" names the device whole; "You are here" does not.
                if (entry.current && strip_.labels_[*chip] != shownText(entry.name)) *tip += "\n" + entry.name;
            }
            return CutTextTip::show(*help, this, tip);
        }
        return QWidget::event(event);
    }

private:
    TrailStrip& strip_;
    double width_ = 0, height_ = 0;
};

TrailStrip::TrailStrip(const std::vector<SidebarItem>& trail, const std::optional<SidebarItem>& current,
                       const PresetIndex& index, Open open, QWidget* parent)
    : QScrollArea(parent), entries_(TrailStripModel::entries(trail, current, index)), open_(std::move(open)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Built after entries_ is filled, since it lays them out at once, and before the strip's
    // height is fixed, since that comes from it. The hidden scroll bars still hold the position
    // that the wheel and the keys move.
    auto* content = new Content(*this);
    setWidget(content);
    setFixedHeight(content->height());
    // Tab reaches the strip, and the arrow keys, Home and End move it.
    setFocusPolicy(Qt::TabFocus);
    horizontalScrollBar()->setSingleStep(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The content has a fixed size, so a wider strip shows its own background beside it; this
    // gives both the same colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Tone::ground());
    setPalette(palette);
}

// Asks for the chip's centre with a margin of half its width plus the side padding: 56 for a chip
// 80 wide. That brings in the whole chip when there is room. Without a current entry the scroll
// position stays as it is.
void TrailStrip::keepCurrentInView() {
    for (size_t i = 0; i < entries_.size() && i < chips_.size(); ++i) {
        if (!entries_[i].current) continue;
        const QRectF chip = chips_[i];
        ensureVisible(int(chip.center().x()), int(chip.center().y()), int(std::ceil(chip.width() / 2 + padX)), 0);
        return;
    }
}

// The base class goes first, as it sets the scroll range for the new size, within which the chip
// is then brought into view.
void TrailStrip::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    keepCurrentInView();
}

void TrailStrip::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    keepCurrentInView();
}

void TrailStrip::wheelEvent(QWheelEvent* event) {
    // The strip goes one way only, so an ordinary wheel turns it too.
    QScrollBar* bar = horizontalScrollBar();
    const QPoint pixels = event->pixelDelta(), angle = event->angleDelta();
    // Takes the larger of the two directions, and the vertical one on a tie.
    const auto along = [](QPoint delta) { return std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y(); };
    // Pixel deltas are used as they come. Otherwise a notch of 120 with 3 lines set moves 120 * 3
    // * 24 / 120 = 72 pixels. Multiplying before dividing keeps fine turns: 15 still moves 9,
    // where 15 / 120 would be 0.
    const int step = !pixels.isNull() ? along(pixels)
                                      : along(angle) * QApplication::wheelScrollLines() * bar->singleStep() / 120;
    const int before = bar->value();
    bar->setValue(before - (event->inverted() ? -step : step));
    // setValue stops at the ends, so a turn that moves nothing is left unaccepted and can scroll
    // what lies around the strip.
    event->setAccepted(bar->value() != before);
}

// Unlike the wheel, these keys are accepted even when the strip is already at its end. Other keys
// return early, so the base class's own verdict on the event stands.
void TrailStrip::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = horizontalScrollBar();
    switch (event->key()) {
        case Qt::Key_Left: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Right: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
        case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
        default: QScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

// Content paints the focus rule but does not hold the focus itself, so it is told to repaint here
// and when the focus leaves; otherwise the rule could come late or linger.
void TrailStrip::focusInEvent(QFocusEvent* event) {
    QScrollArea::focusInEvent(event);
    widget()->update();
}

void TrailStrip::focusOutEvent(QFocusEvent* event) {
    QScrollArea::focusOutEvent(event);
    widget()->update();
}

// The current entry is opened like the others. An index past the end or an empty open_ does
// nothing.
void TrailStrip::press(size_t entry) {
    if (entry < entries_.size() && open_) open_(entries_[entry].item);
}

}  // namespace rigmere
