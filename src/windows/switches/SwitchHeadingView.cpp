/*
 * Lays out a page heading and fits its title to the width at hand. The constructor builds the
 * labels once; after that each resize cuts the title anew from heading_.title, which is not
 * altered, so the full wording is still there when the page widens. Whether a facts label exists
 * is settled at construction; without facts, facts_ stays null.
 */
#include "windows/switches/SwitchHeadingView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {

SwitchHeadingView::SwitchHeadingView(SwitchHeading heading, QWidget* parent)
    : QWidget(parent), heading_(std::move(heading)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QFont titleFont = Faces::sans(22, Faces::Weight::semibold);
    title_ = new ToneLabel(heading_.title, titleFont, Tone::ink, 1.0, this);
    // An ignored width lets the layout make the title narrower than its text, which is what gives
    // elideTitle() something to cut.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    title_->setMinimumWidth(0);
    subtitle_ = new ToneLabel(heading_.subtitle, Faces::sans(12.5), Tone::inkContext, 1.0, this);
    subtitle_->setWordWrap(true);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    row->addLayout(column, 1);
    if (!heading_.facts.empty()) {
        const QFont factsFont = Faces::mono(11);
        facts_ = new ToneLabel(heading_.facts, factsFont, Tone::inkFaint, 1.0, this);
        facts_->setFixedWidth(420);
        facts_->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Set on the title's first baseline.
        const int drop = int(QFontMetricsF(titleFont).ascent() - QFontMetricsF(factsFont).ascent() + 0.5);
        // Ascents of 21.3 and 10.4, say, give int(11.4), a drop of 11; a negative drop counts as
        // 0.
        facts_->setContentsMargins(0, std::max(0, drop), 0, 0);
        row->addWidget(facts_, 0, Qt::AlignTop);
    }
}

QString SwitchHeadingView::shownTitle() const { return title_->text(); }

QString SwitchHeadingView::titleToolTip() const { return title_->toolTip(); }

void SwitchHeadingView::elideTitle() {
    const QFontMetricsF metrics(title_->font());
    const QString whole = shownText(heading_.title);
    const QString shown = elidedLine(whole, metrics, title_->width());
    title_->setText(shown);
    // A cut title is found whole where the pointer rests on it.
    title_->setToolTip(shown == whole ? QString() : CutTextTip::markup(whole));
}

void SwitchHeadingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layout has already resized title_ by now, so its width is the new one.
    elideTitle();
}

}  // namespace rigmere
