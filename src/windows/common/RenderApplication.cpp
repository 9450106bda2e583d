#include "windows/common/RenderApplication.h"

#include <QApplication>

#include "drawing/GuiApplication.h"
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
        // The mode's own scale, whatever a desktop set for its programs: one
        // set for the whole desktop (1.25 is common) or for each screen would
        // change every picture's size.
        qputenv("QT_SCALE_FACTOR", "2");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
        installCommandLineMessageHandler();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    installKitLook();
}

RenderApplication::~RenderApplication() = default;

}  // namespace rigmere
