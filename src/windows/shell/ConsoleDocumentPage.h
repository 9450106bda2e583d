#pragma once
#include <memory>

#include "console/ConsoleFile.h"
#include "windows/shell/DocumentPage.h"

namespace rigmere {
class ConsoleWindow;
}

namespace rigmere::shell {

// A console file's document window: the console window inside the shell's
// window, with its exporter offered to the menus.
class ConsoleDocumentPage : public DocumentPage {
    Q_OBJECT
public:
    explicit ConsoleDocumentPage(std::shared_ptr<const ConsoleFile> file, QWidget* parent = nullptr);

    PageMenuState menuState() const override;
    void perform(const Command& command) override;

    ConsoleWindow* consoleWindow() const { return window_; }

private:
    ConsoleWindow* window_;
};

}  // namespace rigmere::shell
