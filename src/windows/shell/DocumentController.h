#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "util/Sentence.h"
#include "util/ShownText.h"
#include "windows/shell/ShellParts.h"
#include "windows/shell/model/Dispatch.h"
#include "windows/shell/model/MenuCommands.h"
#include "windows/shell/model/WelcomeModel.h"

class QWidget;

namespace rigmere {
class FileError;
}

namespace rigmere::shell {

class DocumentPage;
class DocumentWindow;
class RecentDocumentsStore;
class ViewedDocument;
class WelcomeWindow;

// The application's document system: it opens every file as a viewer
// document in the window of its kind, keeps one window per file and per
// folder, notes what opened in the recent documents, and owns the welcome
// window. Everything runs on the main thread.
class DocumentController : public QObject {
    Q_OBJECT
public:
    DocumentController(Dispatch dispatch, ShellParts parts, RecentDocumentsStore& recents, QObject* parent = nullptr);
    ~DocumentController() override;

    // Opens the file at `path` as a document, or brings forward the window
    // already showing it. A file that cannot be opened is reported in an
    // alert attached to `asking` (or standing alone).
    void openDocument(const std::string& path, QWidget* asking = nullptr);
    // The same, reporting to `done` before it returns instead of alerting.
    void openDocumentThen(const std::string& path, const std::function<void(DocumentOpening)>& done);
    // Opens the folder window of `path`, or brings forward the one showing
    // it; the window reads the folder and shows why it could not.
    void openFolder(const std::string& path);
    // What the command line named: each folder in its folder window, each
    // file as a document. When nothing opened the welcome window shows, and
    // the files that failed are reported over it.
    void openAtStart(const std::vector<std::string>& paths);

    void showWelcome();
    // The Open command: a panel for one file, which opens as a document.
    void chooseDocument(QWidget* asking);
    // The folder panel; the folder chosen opens in its folder window.
    void chooseSwitchFolder(QWidget* asking);

    // Whether a feedback form can be opened, and opening it for the window
    // the user is in.
    bool canSendFeedback() const { return static_cast<bool>(parts_.presentFeedback); }
    void sendFeedback(QWidget* from);

    // Runs a command the menus of `window` enabled; the document's commands
    // go to its page (none for the welcome window).
    void perform(QWidget* window, DocumentPage* page, const Command& command);
    // The menus' state for a window showing `page` (none: no window).
    MenuState menuState(const DocumentPage* page) const;

    bool hasDocuments() const;
    std::vector<DocumentWindow*> documentWindows() const;
    std::vector<DocumentWindow*> folderWindows() const;
    WelcomeWindow* welcomeWindow() const;
    RecentDocumentsStore& recents() const { return recents_; }
    const Dispatch& dispatch() const { return dispatch_; }

    // The sentence's title when a document cannot be opened.
    static Sentence openFailureTitle(const std::string& fileName);
    // The alert's text under that title for a file that could not be read:
    // the system's reason alone, so the alert says it once.
    static std::string openFailureDetail(const FileError& error);

private:
    DocumentPage* pageFor(const ViewedDocument& document) const;
    DocumentPage* folderPage(const std::string& path) const;
    DocumentWindow* show(std::map<QString, QPointer<DocumentWindow>>& windows, const QString& key,
                         const ShownText& title, DocumentPage* page);

    Dispatch dispatch_;
    ShellParts parts_;
    RecentDocumentsStore& recents_;
    std::map<QString, QPointer<DocumentWindow>> documents_;
    std::map<QString, QPointer<DocumentWindow>> folders_;
    QPointer<WelcomeWindow> welcome_;
};

}  // namespace rigmere::shell
