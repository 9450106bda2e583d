#include "windows/dante/panes/UnavailableNotice.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "windows/common/Faces.h"
#include "windows/common/Tone.h"
#include "windows/common/ToneLabel.h"

namespace rigmere {

namespace {

QLabel* plainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

void colour(QLabel* label, const QColor& c) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

}  // namespace

UnavailableNotice::UnavailableNotice(const QString& title, const QString& iconName, QWidget* parent)
    : QWidget(parent), iconName_(iconName) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->addStretch(1);
    icon_ = plainLabel(this);
    column->addWidget(icon_, 0, Qt::AlignHCenter);
    title_ = plainLabel(this);
    title_->setText(title);
    title_->setFont(Faces::sans(18, Faces::Weight::semibold));
    column->addWidget(title_, 0, Qt::AlignHCenter);
    // A word longer than the line (a pasted name) breaks inside itself
    // rather than running past both edges of the centred line.
    auto* description = new ToneLabel(ShownText(), Faces::sans(13), Tone::inkFaint, 1.0, this);
    description->setFit(ToneLabel::Fit::wrapAnywhere);
    description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description_ = description;
    description_->setFixedWidth(420);
    column->addWidget(description_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    applyTones();
}

void UnavailableNotice::setDescription(const ShownText& description) {
    description_->setText(description);
    // A wrapped label's height follows its width only where the layout asks; fix it here.
    description_->setFixedHeight(description_->heightForWidth(description_->width()));
}

QString UnavailableNotice::title() const { return title_->text(); }

QString UnavailableNotice::description() const { return description_->text(); }

void UnavailableNotice::applyTones() {
    colour(title_, Tone::inkContext());
    // The symbol is drawn from the icon set in the faint tone, when the set holds it.
    const QString path = QStringLiteral(":/icons/%1.svg").arg(iconName_);
    if (iconName_.isEmpty() || !QFile::exists(path)) {
        icon_->hide();
        return;
    }
    QSvgRenderer svg(path);
    const qreal ratio = devicePixelRatioF();
    QPixmap glyph(QSize(40, 40) * ratio);
    glyph.setDevicePixelRatio(ratio);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    svg.render(&painter, QRectF(0, 0, 40, 40));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, 40, 40), Tone::inkFaint());
    painter.end();
    icon_->setPixmap(glyph);
    icon_->show();
}

void UnavailableNotice::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) applyTones();
    QWidget::changeEvent(event);
}

}  // namespace rigmere
