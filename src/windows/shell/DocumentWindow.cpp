#include "windows/shell/DocumentWindow.h"

#include <QMenuBar>

#include "windows/common/CopiedText.h"
#include "windows/common/ShownSentence.h"
#include "windows/shell/AppCommands.h"
#include "windows/shell/DocumentPage.h"

namespace rigmere::shell {

DocumentWindow::DocumentWindow(DocumentController& controller, const ShownText& title, DocumentPage* page,
                               const QString& key)
    : page_(page), key_(key) {
    setAttribute(Qt::WA_DeleteOnClose);
    copied::setWindowTitle(*this, title);
    setCentralWidget(page_);
    resize(defaultSize);
    commands_ = new AppCommands(controller, this, menuBar(), page_);
}

DocumentWindow::~DocumentWindow() {
    // The menus follow the focus; the page's widgets give it up as they are
    // destroyed, and the menus must not ask a page half gone.
    delete commands_;
}

}  // namespace rigmere::shell
