#include "windows/common/DraftedField.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>

#include "windows/common/Tone.h"

namespace rigmere {

namespace {

// Paints the field's ground and frame just before the field paints its text
// over them, so any line edit can take the look without a subclass.
class DraftedLook final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* field = static_cast<QWidget*>(watched);
            QPainter painter(field);
            const QRectF bounds = field->rect();
            painter.fillRect(bounds, Tone::faded(Tone::ground(), 0.7));
            painter.setPen(QPen(Tone::controlBorder(), 1));
            painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        return false;
    }
};

}  // namespace

void draftedField(QLineEdit* field) {
    static DraftedLook* look = new DraftedLook(QCoreApplication::instance());
    field->setFrame(false);
    // Qt counts margins in whole pixels; 3.5 points above and below become 4
    // and 3, which keeps the field's height.
    field->setTextMargins(6, 4, 6, 3);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    field->installEventFilter(look);
}

}  // namespace rigmere
