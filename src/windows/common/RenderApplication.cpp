#include "windows/common/RenderApplication.h"

#include <QApplication>

#include "windows/common/KitStyle.h"
#include "util/UserError.h"

namespace rigmere {

RenderApplication::RenderApplication() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw UserError("Rigmere could not start its windows to photograph them.");
    } else {
        // Pictures must not depend on the machine's display: the offscreen
        // platform, and the pixel sizes the pictures are meant to have.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    installKitLook();
}

RenderApplication::~RenderApplication() = default;

}  // namespace rigmere
