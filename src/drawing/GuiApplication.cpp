#include "drawing/GuiApplication.h"

#include <cstdlib>

namespace rigmere {

std::unique_ptr<QGuiApplication> makeHeadlessGuiApplication(int& argc, char** argv) {
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    if (unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace rigmere
