#include "windows/common/CloseLater.h"

#include <QMetaObject>
#include <QWidget>

namespace rigmere {

void closeLater(QWidget* window) {
    if (window) QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace rigmere
