#include "windows/intercom/IntercomHeading.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "windows/common/Faces.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/LaidText.h"

namespace rigmere {

IntercomHeading::IntercomHeading(const QString& title, const QString& subtitle, double countsWidth, QWidget* parent)
    : QWidget(parent), title_(title) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QFont titleFont = Faces::sans(22, Faces::Weight::semibold);
    titleLabel_ = new ToneLabel(title, titleFont, Tone::ink, 1.0, this);
    titleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    titleLabel_->setMinimumWidth(0);
    subtitle_ = new ToneLabel(subtitle, Faces::sans(12.5), Tone::inkContext, 1.0, this);
    subtitle_->setWordWrap(true);
    column->addWidget(titleLabel_);
    column->addWidget(subtitle_);
    row->addLayout(column, 1);

    const QFont countsFont = Faces::mono(11);
    counts_ = new ToneLabel(QString(), countsFont, Tone::inkFaint, 1.0, this);
    counts_->setFixedWidth(int(countsWidth));
    counts_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Set on the title's first baseline.
    const int drop = int(QFontMetricsF(titleFont).ascent() - QFontMetricsF(countsFont).ascent() + 0.5);
    counts_->setContentsMargins(0, std::max(0, drop), 0, 0);
    row->addWidget(counts_, 0, Qt::AlignTop);
}

void IntercomHeading::setCounts(const QString& counts) { counts_->setText(counts); }
QString IntercomHeading::counts() const { return counts_->text(); }
QString IntercomHeading::subtitle() const { return subtitle_->text(); }

void IntercomHeading::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    titleLabel_->setText(elidedLine(title_, titleLabel_->font(), titleLabel_->width()));
}

}  // namespace rigmere
