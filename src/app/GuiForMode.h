#pragma once
#include <QGuiApplication>
#include <memory>

#include "drawing/GuiApplication.h"

namespace rigmere::CLI {

// Fonts and PDF drawing need a GUI application; only the PDF modes pay for
// starting one, and it ends with the mode. Qt's own diagnostics stay off the
// command line's standard error, which carries only its error lines.
class GuiForMode {
public:
    GuiForMode() {
        if (QGuiApplication::instance()) return;
        installCommandLineMessageHandler();
        app_ = makeHeadlessGuiApplication(argc_, argv_);
    }
    GuiForMode(const GuiForMode&) = delete;
    GuiForMode& operator=(const GuiForMode&) = delete;

private:
    int argc_ = 1;
    char name_[8] = "rigmere";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace rigmere::CLI
