#include "windows/shell/ConsoleDocumentPage.h"

#include <QVBoxLayout>

#include "windows/console/ConsoleWindow.h"

namespace rigmere::shell {

ConsoleDocumentPage::ConsoleDocumentPage(std::shared_ptr<const ConsoleFile> file, QWidget* parent)
    : DocumentPage(parent), window_(new ConsoleWindow(std::move(file))) {
    // The console window is a main window of its own (its toolbar needs
    // one); here it is a widget inside the shell's window.
    window_->setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window_);
}

PageMenuState ConsoleDocumentPage::menuState() const {
    ConsoleExportState exports;
    for (ConsoleCSVKind kind : ConsoleCSVKinds::allCases)
        exports.available[static_cast<size_t>(kind)] = window_->exporter().available(kind);
    return {exports, false};
}

void ConsoleDocumentPage::perform(const Command& command) {
    if (command.id != MenuCommand::consoleExportCSV) return;
    if (command.argument < 0 || size_t(command.argument) >= ConsoleCSVKinds::allCases.size()) return;
    window_->exporter().exportCSV(ConsoleCSVKinds::allCases[size_t(command.argument)], window_);
}

}  // namespace rigmere::shell
