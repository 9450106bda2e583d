#pragma once
#include <QMainWindow>

#include "util/ShownText.h"
#include "windows/common/model/ReadFiles.h"

namespace rigmere::shell {

class AppCommands;
class DocumentController;
class DocumentPage;

// A main window around one document page (a document, or a folder of switch
// configurations), with the application's menus in its own menu bar.
class DocumentWindow : public QMainWindow {
    Q_OBJECT
public:
    // The window opens this large unless the user makes it otherwise.
    static constexpr QSize defaultSize{1520, 960};

    // `title` is shown as it stands (a file name is never read as markup or
    // a modification mark). `key` tells the window apart from others of the
    // controller: the document's path, or the folder's.
    DocumentWindow(DocumentController& controller, const ShownText& title, DocumentPage* page, const QString& key);
    ~DocumentWindow() override;

    DocumentPage* page() const { return page_; }
    const QString& key() const { return key_; }
    AppCommands& commands() const { return *commands_; }

    // The file or folder shown counts as read while the window lives, so no
    // export writes over it.
    void holdRead(ReadFiles::Claim claim) { read_ = std::move(claim); }

private:
    ReadFiles::Claim read_;
    DocumentPage* page_;
    QString key_;
    AppCommands* commands_;
};

}  // namespace rigmere::shell
