#include "windows/common/PageFrame.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "windows/common/Faces.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {

PageFrame::PageFrame(QWidget* heading, QWidget* parent) : QWidget(parent), heading_(heading) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* headingBox = new QWidget(this);
    auto* headingLayout = new QVBoxLayout(headingBox);
    headingLayout->setContentsMargins(16, 14, 16, 10);
    headingLayout->addWidget(heading);
    column->addWidget(headingBox);
    column->addWidget(new Divider(this));

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // A bar only when the content overflows; content wider than the page (a
    // table's fixed columns) scrolls sideways rather than being cut off.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    body_ = new QWidget;
    stack_ = new QVBoxLayout(body_);
    stack_->setContentsMargins(16, 16, 16, 16);
    stack_->setSpacing(16);
    stack_->addStretch(1);
    scroll_->setWidget(body_);
    // The page shows what lies behind it (the ground and its grid). Only
    // after setWidget: it turns the body's own fill on.
    scroll_->viewport()->setAutoFillBackground(false);
    body_->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);
}

void PageFrame::addContent(QWidget* child) { stack_->insertWidget(stack_->count() - 1, child); }

void PageFrame::clearContent() {
    // The last item is the stretch that keeps the content at the top.
    while (stack_->count() > 1) {
        QLayoutItem* item = stack_->takeAt(0);
        if (QWidget* child = item->widget()) {
            // Out of the page at once, so that it no longer counts among
            // the page's children; deleted when the events allow.
            child->hide();
            child->setParent(nullptr);
            child->deleteLater();
        }
        delete item;
    }
}

PageTitle::PageTitle(const ShownText& title, const ShownText& subtitle, QWidget* parent)
    : QWidget(parent), title_(shownText(title)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    titleLabel_ = new ToneLabel(title, Faces::sans(24, Faces::Weight::semibold), Tone::ink, 1.0, this);
    // The title never widens the page: it is cut to the width it is given.
    titleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    titleLabel_->setMinimumWidth(0);
    subtitleLabel_ = new ToneLabel(subtitle, Faces::sans(12.5), Tone::inkContext, 1.0, this);
    subtitleLabel_->setWordWrap(true);
    column->addWidget(titleLabel_);
    column->addWidget(subtitleLabel_);
}

QString PageTitle::shownTitle() const { return titleLabel_->text(); }

void PageTitle::elideTitle() {
    // The cut of a text already shown: the label's own setText takes it.
    titleLabel_->QLabel::setText(elidedLine(title_, titleLabel_->font(), width()));
}

void PageTitle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elideTitle();
}

void PageTitle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) elideTitle();
}

PageNote::PageNote(const ShownText& text, bool warn, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    label_ = new ToneLabel(text, Faces::sans(12.5), warn ? Tone::warn : Tone::inkContext, 1.0, this);
    label_->setWordWrap(true);
    column->addWidget(label_);
}

}  // namespace rigmere
