#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/Sentence.h"
#include "util/ShownText.h"
#include "windows/common/model/ReadFiles.h"
#include "windows/shell/ShellParts.h"
#include "windows/shell/model/Dispatch.h"
#include "windows/shell/model/MenuCommands.h"
#include "windows/shell/model/OpeningRequest.h"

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
    // already showing it: a request of one file (openDocuments).
    void openDocument(const std::string& path, QWidget* asking = nullptr);
    // Opens the files at `paths` as documents, one request of the user's
    // (the files of one Open… choice). Each file is read away from the main
    // thread (ReadQueue) and its window made once it is read; a file asked
    // for again while it is read is read once and reported once. The files
    // that cannot be opened are told together once every file has been
    // read: the lines of one alert, over the window the request opened last,
    // else over `asking` (or standing alone).
    void openDocuments(const std::vector<std::string>& paths, QWidget* asking = nullptr);
    // What the welcome window hands on (a drop, a recent row): one request,
    // folders in their folder windows and files as documents. The welcome
    // window goes once the first of them shows in a window; while it stays
    // (nothing opened) it shows the request's failures itself, else they are
    // the lines of one alert over the window the request opened last.
    void openFromWelcome(const std::vector<std::string>& paths, WelcomeWindow& welcome);
    // The same, reporting to `done` instead of alerting: at once when a
    // window shows the file already, else once it has been read and its
    // window made, or it failed. A file asked for again while it is read is
    // read once, and reported to each; a failure is told by the first to
    // ask, and the others hear it was told already.
    void openDocumentThen(const std::string& path, std::function<void(DocumentOpening)> done);
    // Opens the folder window of `path`, or brings forward the one showing
    // it; the folder is read away from the main thread, and the window
    // shows its rig or why it could not be read.
    void openFolder(const std::string& path);
    // What a folder that cannot be read opens: its window, which says why,
    // or nothing, the failure being reported to the one who asked.
    enum class FolderFailure { inItsWindow, reported };
    // The same, then `done` once the window shows the folder (at once when
    // one shows it already), or, for `FolderFailure::reported`, with the
    // reader's sentence when it could not be read and no window opened.
    void openFolderThen(const std::string& path, std::function<void(DocumentOpening)> done,
                        FolderFailure failure = FolderFailure::inItsWindow);
    // What the command line named, one request: each folder in its folder
    // window, each file as a document. Once every file has been read, the
    // welcome window shows when nothing opened, and the files that failed
    // are told in one alert over the window the request opened last (or
    // the welcome window).
    void openAtStart(const std::vector<std::string>& paths);

    void showWelcome();
    // The Open command: a panel for one file or more, which open as
    // documents, one request (openDocuments).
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
    // Who asked for a request, and what its end does.
    struct Asker {
        QPointer<QWidget> window;         // the window it was asked in, if any
        QPointer<WelcomeWindow> welcome;  // the welcome window that handed it on
        // How its folders open; none: every path is a document, as what the
        // Open panel or a recent entry names is.
        std::optional<FolderFailure> folders;
        bool atStart = false;  // the command line's: nothing opened brings the welcome window
    };
    struct Running;
    void run(const std::vector<std::string>& paths, Asker asker);
    void reported(const std::shared_ptr<Running>& running, size_t index, const DocumentOpening& opening);
    void finish(const Running& running);
    // The window showing the file or folder at `path`, if any.
    QWidget* windowShowing(const std::string& path, bool folder) const;

    DocumentPage* pageFor(const ViewedDocument& document) const;
    DocumentWindow* show(std::map<QString, QPointer<DocumentWindow>>& windows, const QString& key,
                         const ShownText& title, DocumentPage* page);
    // A file read away from the main thread: its window, or why it failed,
    // reported to everyone who asked for it meanwhile.
    void finishOpening(const QString& key, const std::string& file, const ViewedDocument* document,
                       const std::optional<std::string>& error);
    void finishFolder(const QString& key, const std::string& folder, const ShellParts::FolderRead& read,
                      const ReadFiles::Claim& claim);

    // One who asked for a folder being read.
    struct FolderWait {
        std::function<void(DocumentOpening)> done;
        FolderFailure failure;
    };

    Dispatch dispatch_;
    ShellParts parts_;
    RecentDocumentsStore& recents_;
    std::map<QString, QPointer<DocumentWindow>> documents_;
    std::map<QString, QPointer<DocumentWindow>> folders_;
    // The files and folders being read, with who asked for each, in order.
    std::map<QString, std::vector<std::function<void(DocumentOpening)>>> reading_;
    std::map<QString, std::vector<FolderWait>> readingFolders_;
    QPointer<WelcomeWindow> welcome_;
};

}  // namespace rigmere::shell
