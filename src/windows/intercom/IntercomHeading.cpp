/*
 * Lays out a title over a wrapping description, with the counts in a column of fixed width at the
 * right whose text can change later.
 */
#include "windows/intercom/IntercomHeading.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "windows/common/Faces.h"
#include "windows/common/ToneLabel.h"

namespace rigmere {

IntercomHeading::IntercomHeading(const ShownText& title, const ShownText& subtitle, double countsWidth, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QFont titleFont = Faces::sans(22, Faces::Weight::semibold);
    titleLabel_ = new ToneLabel(title, titleFont, Tone::ink, 1.0, this);
    titleLabel_->setFit(ToneLabel::Fit::elide);
    // Ignored, with no minimum width, keeps a long title from holding the page wide; it is cut
    // instead.
    titleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    titleLabel_->setMinimumWidth(0);
    subtitle_ = new ToneLabel(subtitle, Faces::sans(12.5), Tone::inkContext, 1.0, this);
    subtitle_->setWordWrap(true);
    column->addWidget(titleLabel_);
    column->addWidget(subtitle_);
    // The stretch of 1 gives the titles all the width the counts leave.
    row->addLayout(column, 1);

    const QFont countsFont = Faces::mono(11);
    counts_ = new ToneLabel(ShownText(), countsFont, Tone::inkFaint, 1.0, this);
    counts_->setFixedWidth(int(countsWidth));
    counts_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Set on the title's first baseline.
    const int drop = int(QFontMetricsF(titleFont).ascent() - QFontMetricsF(countsFont).ascent() + 0.5);
    // The drop is the difference of the two ascents, rounded: 21.3 less 10.6 is 10.7, plus 0.5 and
    // cut to 11. It never goes below 0, so a taller counts font would simply start at the top.
    counts_->setContentsMargins(0, std::max(0, drop), 0, 0);
    row->addWidget(counts_, 0, Qt::AlignTop);
}

void IntercomHeading::setCounts(const ShownText& counts) { counts_->setText(counts); }
QLabel* IntercomHeading::countsLabel() const { return counts_; }
QString IntercomHeading::counts() const { return counts_->text(); }
QString IntercomHeading::subtitle() const { return subtitle_->text(); }

}  // namespace rigmere
