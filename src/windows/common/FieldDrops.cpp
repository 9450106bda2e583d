/*
 * Keeps dragged files out of a text field with an event filter that stops drag and drop events
 * carrying URLs before the field handles them. The filter is a child of the field and is deleted
 * with it.
 */
#include "windows/common/FieldDrops.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QObject>

namespace rigmere::FieldDrops {

namespace {

bool carriesFiles(const QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            const QMimeData* data = static_cast<const QDropEvent*>(event)->mimeData();
            // A drag of plain text has no URL list, so it passes on to the field.
            return data && data->hasUrls();
        }
        default: return false;
    }
}

class Drops : public QObject {
public:
    explicit Drops(QWidget* field) : QObject(field) {
        field->installEventFilter(this);
        // A text editor takes its drops in its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!carriesFiles(event)) return false;
        // Ignoring the event tells Qt that the drop is not taken here; returning true then keeps
        // the field from accepting it after all.
        event->ignore();
        return true;
    }
};

}  // namespace

void refuseFiles(QWidget* field) {
    if (field) new Drops(field);
}

}  // namespace rigmere::FieldDrops
