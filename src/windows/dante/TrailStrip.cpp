#include "windows/dante/TrailStrip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/Tone.h"

namespace rigmere {

namespace {

constexpr double padX = 16, padY = 6, spacing = 6, chipPadX = 7, chipPadY = 3;

QFont chipFont() { return Faces::tracked(Faces::mono(9.5, Faces::Weight::semibold), 0.5); }
QFont separatorFont() { return Faces::mono(10, Faces::Weight::regular); }
QString caption() { return DraftLabel::caption(QString::fromUtf8(TrailStripModel::caption)); }

}  // namespace

class TrailStrip::Content : public QWidget {
public:
    explicit Content(TrailStrip& strip) : strip_(strip) {
        setMouseTracking(true);
        const double chipHeight = QFontMetricsF(chipFont()).height() + 2 * chipPadY;
        height_ = std::max(chipHeight, DraftLabel::height()) + 2 * padY;
        double x = padX + textWidth(caption(), DraftLabel::font()) + 4 + spacing;
        const double sep = textWidth(QString::fromUtf8(TrailStripModel::separator), separatorFont());
        for (size_t i = 0; i < strip_.entries_.size(); ++i) {
            if (i > 0) x += sep + spacing;
            const double w = textWidth(QString::fromStdString(strip_.entries_[i].name), chipFont()) + 2 * chipPadX;
            strip_.chips_.emplace_back(x, (height_ - chipHeight) / 2, w, chipHeight);
            x += w + spacing;
        }
        width_ = x - spacing + padX;
        setFixedSize(int(std::ceil(width_)), int(std::ceil(height_)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Tone::ground());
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
                             QString::fromStdString(entry.name));
        }
    }

    std::optional<size_t> chipAt(const QPointF& point) const {
        for (size_t i = 0; i < strip_.chips_.size(); ++i)
            if (strip_.chips_[i].contains(point)) return i;
        return std::nullopt;
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        if (auto chip = chipAt(event->position())) strip_.press(*chip);
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            if (auto chip = chipAt(help->pos()))
                QToolTip::showText(help->globalPos(),
                                   QString::fromStdString(strip_.entries_[*chip].tooltip).toHtmlEscaped(), this);
            else QToolTip::hideText();
            return true;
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
    auto* content = new Content(*this);
    setWidget(content);
    setFixedHeight(content->height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Tone::ground());
    setPalette(palette);
}

void TrailStrip::press(size_t entry) {
    if (entry < entries_.size() && open_) open_(entries_[entry].item);
}

}  // namespace rigmere
