#include "windows/sheet/ZoomBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/sheet/model/PaneZoom.h"

namespace rigmere {

namespace {

// The menu's shortcut as this platform writes it ("Ctrl+9"), for the help texts.
ShownText shortcut(QKeyCombination keys) {
    return ShownText::worded(QKeySequence(keys).toString(QKeySequence::NativeText).toStdString());
}

void tint(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Tone::inkFaint());
    label->setPalette(palette);
}

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Faces::sans(13));
    tint(label);
    return label;
}

// The counts at the right of the bar, against its trailing edge: as wide as
// the text where the row has room, at least the width kept for them; a
// summary in two parts goes below that when the row is short, its leading
// part cut with "…" and the kept part (the counts) whole, the whole text in
// the tooltip.
class Summary : public QLabel {
public:
    Summary(int keptWidth, QWidget* parent) : QLabel(parent), keptWidth_(keptWidth) {
        setTextFormat(Qt::PlainText);
        setFont(Faces::sans(13));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        tint(this);
    }

    void setParts(const ShownText& lead, const ShownText& kept) {
        whole_ = lead + kept;
        lead_ = shownText(lead);
        kept_ = shownText(kept);
        setText(shownText(whole_));
        updateGeometry();
        update();
    }

    // The text as drawn at the present width.
    QString shown() const {
        const QFontMetricsF metrics(font());
        const double room = contentsRect().width() - metrics.horizontalAdvance(kept_);
        if (lead_.isEmpty()) return kept_.isEmpty() ? QString() : elidedLine(kept_, font(), contentsRect().width());
        return elidedLine(lead_, font(), std::max(0.0, room)) + kept_;
    }

    QSize sizeHint() const override {
        const double whole = textWidth(visiblePart(text(), font(), 4 * keptWidth_), font());
        return {std::max(keptWidth_, int(std::ceil(whole)) + 1), QLabel::sizeHint().height()};
    }
    // A summary whose lead may give way needs only its kept part and an
    // ellipsis; one given whole keeps the width set aside for it.
    QSize minimumSizeHint() const override {
        if (kept_.isEmpty() || lead_.isEmpty()) return {keptWidth_, QLabel::sizeHint().height()};
        const double least = QFontMetricsF(font()).horizontalAdvance(QString(QChar(0x2026)) + kept_);
        return {int(std::ceil(least)) + 1, QLabel::sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), int(Qt::AlignRight | Qt::AlignVCenter) | Qt::TextSingleLine, shown());
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const QString now = shown();
            return CutTextTip::show(*static_cast<QHelpEvent*>(event), this,
                                    now == text() ? std::nullopt : std::optional<ShownText>(whole_));
        }
        return QLabel::event(event);
    }

private:
    int keptWidth_;
    ShownText whole_;
    QString lead_, kept_;
};

}  // namespace

ZoomBar::ZoomBar(int summaryWidth, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);

    caption_ = secondaryLabel(tr("Zoom"), this);
    row->addWidget(caption_, 0, Qt::AlignVCenter);

    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(PaneZoom::sliderMinimum(), PaneZoom::sliderMaximum());
    slider_->setSingleStep(10);
    slider_->setPageStep(250);
    slider_->setFixedWidth(160);
    slider_->setValue(PaneZoom::sliderValue(1));
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (onScale) onScale(PaneZoom::scaleAt(value));
    });
    row->addWidget(slider_, 0, Qt::AlignVCenter);

    percent_ = new QLabel(this);
    percent_->setTextFormat(Qt::PlainText);
    // Plex Sans sets its digits on equal widths, so numbers do not jitter.
    percent_->setFont(Faces::sans(13));
    percent_->setFixedWidth(44);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(percent_, 0, Qt::AlignVCenter);

    auto button = [&](const QString& text, const ShownText& help, std::function<void()> ZoomBar::*handler) {
        auto* b = new QPushButton(text, this);
        CutTextTip::set(b, help);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, handler] {
            if (this->*handler) (this->*handler)();
        });
        row->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    fit_ = button(tr("Fit"), "Zoom to fit (" + shortcut(Qt::CTRL | Qt::Key_9) + ")", &ZoomBar::onFit);
    selection_ = button(tr("Selection"),
                        "Zoom to the selected box and what it is wired to; nothing selected fits all (" +
                            shortcut(Qt::CTRL | Qt::Key_6) + ")",
                        &ZoomBar::onFitSelection);
    actual_ = button(tr("100%"), "Actual size (" + shortcut(Qt::CTRL | Qt::Key_0) + ")", &ZoomBar::onActualSize);

    row->addStretch(1);

    summary_ = new Summary(summaryWidth, this);
    summary_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summary_->hide();
    row->addWidget(summary_, 0, Qt::AlignVCenter);

    showScale(1);
}

void ZoomBar::showScale(double scale) {
    const QSignalBlocker quiet(slider_);
    // The slider moves only when the scale lies a whole step away, so that
    // a scale between steps is never rounded by its own slider.
    if (PaneZoom::sliderValue(scale) != slider_->value()) slider_->setValue(PaneZoom::sliderValue(scale));
    percent_->setText(shownText(ShownText::worded(PaneZoom::percent(scale))));
}

void ZoomBar::showSummary(const ShownText& summary) { showSummary(summary, ShownText()); }

QString ZoomBar::shownSummary() const { return static_cast<const Summary*>(summary_)->shown(); }

void ZoomBar::showSummary(const ShownText& lead, const ShownText& kept) {
    static_cast<Summary*>(summary_)->setParts(lead, kept);
    summary_->setVisible(!lead.empty() || !kept.empty());
}

}  // namespace rigmere

namespace rigmere {

void ZoomBar::changeEvent(QEvent* event) {
    // The appearance changes through the application palette; the secondary
    // texts take the new faint tone.
    if (event->type() == QEvent::PaletteChange) {
        tint(caption_);
        tint(summary_);
    }
    QWidget::changeEvent(event);
}

}  // namespace rigmere
