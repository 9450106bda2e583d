#include "windows/shell/PlaceholderPage.h"

#include <QPainter>
#include <QVBoxLayout>

#include "windows/common/Faces.h"
#include "windows/common/Tone.h"
#include "windows/shell/DraftingBackdrop.h"
#include "windows/shell/ToneLabel.h"

namespace rigmere::shell {

PlaceholderPage::PlaceholderPage(const QString& title, const QString& text, QWidget* parent) : DocumentPage(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(8);
    layout->addStretch(1);
    auto* heading = new ToneLabel(title, Faces::sans(17, Faces::Weight::semibold), &Tone::ink, this);
    heading->setObjectName(QStringLiteral("placeholderTitle"));
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* body = new ToneLabel(text, Faces::sans(13), &Tone::inkContext, this);
    body->setObjectName(QStringLiteral("placeholderText"));
    body->setAlignment(Qt::AlignHCenter);
    body->setWordWrap(true);
    layout->addWidget(body);
    layout->addStretch(1);
}

void PlaceholderPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDraftingBackdrop(painter, rect());
}

}  // namespace rigmere::shell
