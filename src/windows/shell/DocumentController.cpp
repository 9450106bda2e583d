#include "windows/shell/DocumentController.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <filesystem>

#include "switches/SwitchFile.h"
#include "util/FileError.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "windows/common/CloseLater.h"
#include "windows/common/Panels.h"
#include "windows/common/WindowKeys.h"
#include "windows/common/WindowOrder.h"
#include "windows/shell/DocumentPage.h"
#include "windows/shell/DocumentWindow.h"
#include "windows/shell/FolderPanel.h"
#include "windows/shell/PlaceholderPage.h"
#include "windows/shell/RecentDocumentsStore.h"
#include "windows/shell/WelcomeWindow.h"
#include "windows/shell/model/PathText.h"
#include "windows/shell/model/RecentDocuments.h"
#include "windows/shell/model/ViewedDocument.h"

namespace rigmere::shell {

namespace fs = std::filesystem;

namespace {

QString fromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// One key per file or folder, however it was named.
std::string canonical(const std::string& path) {
    std::error_code error;
    fs::path result = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path).lexically_normal().string() : result.string();
}

ShownText kindWords(ViewedDocument::Kind kind) {
    switch (kind) {
        case ViewedDocument::Kind::dante: return "a Dante preset";
        case ViewedDocument::Kind::intercom: return "an intercom file";
        case ViewedDocument::Kind::console: return "a console file";
        case ViewedDocument::Kind::switches: return "switch configurations";
    }
    return "a file";
}

ShownText placeholderText(ViewedDocument::Kind kind) {
    return "Rigmere read this file as " + kindWords(kind) + "; this build has no window to show it in yet.";
}

}  // namespace

DocumentController::DocumentController(Dispatch dispatch, ShellParts parts, RecentDocumentsStore& recents,
                                       QObject* parent)
    : QObject(parent), dispatch_(std::move(dispatch)), parts_(std::move(parts)), recents_(recents) {}

DocumentController::~DocumentController() = default;

Sentence DocumentController::openFailureTitle(const std::string& fileName) {
    return Sentence("The document \u201C") + Sentence::fileName(fileName, text::maxQuotedCharacters) +
           Sentence("\u201D could not be opened.");
}

std::string DocumentController::openFailureDetail(const FileError& error) {
    // The alert's title already says the document could not be opened and
    // names it: its text gives only the system's reason, as a sentence.
    return failureAfterName(error);
}

void DocumentController::openDocument(const std::string& path, QWidget* asking) {
    QPointer<QWidget> guard(asking);
    openDocumentThen(path, [&](DocumentOpening opening) {
        if (opening.document || !opening.error) return;
        panels().alert(guard, {openFailureTitle(PathText::lastComponent(path)), Sentence::worded(*opening.error),
                               AlertRequest::Style::warning, {}});
    });
}

void DocumentController::openDocumentThen(const std::string& path, const std::function<void(DocumentOpening)>& done) {
    const std::string file = canonical(path);
    const QString key = fromPath(file);
    if (auto it = documents_.find(key); it != documents_.end() && it->second) {
        WindowOrder::bringForward(it->second);
        done({true, std::nullopt});
        return;
    }
    try {
        ViewedDocument document = ViewedDocument::open(path, dispatch_);
        show(documents_, key, ShownText::fileName(document.fileName()), pageFor(document))
            ->holdRead(ReadFiles::claim("the document", file, document.identity()));
        recents_.note(file);
        done({true, std::nullopt});
    } catch (const FileError& error) {
        done({false, openFailureDetail(error)});
    } catch (const std::exception& error) {
        done({false, std::string(error.what())});
    }
}

void DocumentController::openFolder(const std::string& path) {
    const std::string folder = canonical(path);
    const QString key = fromPath(folder);
    if (auto it = folders_.find(key); it != folders_.end() && it->second) {
        WindowOrder::bringForward(it->second);
        return;
    }
    DocumentPage* page = folderPage(folder);
    const std::vector<std::string> read = page->filesReadFromFolder();
    show(folders_, key, "Switch configurations", page)
        ->holdRead(ReadFiles::claimFolder("the folder", folder, read));
}

void DocumentController::openAtStart(const std::vector<std::string>& paths) {
    std::vector<std::pair<std::string, std::string>> failures;
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error) && !error) {
            openFolder(path);
            continue;
        }
        openDocumentThen(path, [&](DocumentOpening opening) {
            if (!opening.document && opening.error) failures.emplace_back(PathText::lastComponent(path), *opening.error);
        });
    }
    QWidget* front = nullptr;
    for (auto* windows : {&folders_, &documents_})
        for (const auto& [key, window] : *windows)
            if (window) front = window;
    if (!front) {
        showWelcome();
        front = welcome_;
    }
    for (const auto& [name, sentence] : failures)
        panels().alert(front, {openFailureTitle(name), Sentence::worded(sentence), AlertRequest::Style::warning, {}});
}

void DocumentController::showWelcome() {
    if (!welcome_) {
        welcome_ = new WelcomeWindow(*this);
        welcome_->installMenus();
        // Where a new window goes is the window manager's choice; the welcome
        // window asks for the middle of the screen.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            welcome_->move(screen->availableGeometry().center() - welcome_->rect().center());
    }
    WindowOrder::bringForward(welcome_);
}

void DocumentController::chooseDocument(QWidget* asking) {
    QPointer<QWidget> guard(asking);
    panels().open(asking, {{}, "Open", {}}, [this, guard](std::optional<QString> path) {
        if (path && !path->isEmpty()) openDocument(toPath(*path), guard);
    });
}

void DocumentController::chooseSwitchFolder(QWidget* asking) {
    shell::chooseSwitchFolder(asking, [this](const QString& folder) { openFolder(toPath(folder)); });
}

void DocumentController::perform(QWidget* window, DocumentPage* page, const Command& command) {
    switch (command.id) {
        case MenuCommand::open: chooseDocument(window); return;
        case MenuCommand::openRecent: return;  // the menu opens the path it showed
        case MenuCommand::openSwitchFolder: chooseSwitchFolder(window); return;
        case MenuCommand::close: closeLater(window); return;
        case MenuCommand::quit: WindowKeys::quit(); return;
        case MenuCommand::sendFeedback: sendFeedback(window); return;
        default:
            if (page) page->perform(command);
            return;
    }
}

void DocumentController::sendFeedback(QWidget* from) {
    if (parts_.presentFeedback) parts_.presentFeedback(from);
}

MenuState DocumentController::menuState(const DocumentPage* page) const {
    MenuState state;
    if (page) state.page = page->menuState();
    state.recentFiles = RecentDocuments::existing(recents_.list(), [](const std::string& path) {
        std::error_code error;
        return fs::exists(path, error);
    });
    state.feedback = static_cast<bool>(parts_.presentFeedback);
    return state;
}

WelcomeWindow* DocumentController::welcomeWindow() const { return welcome_; }

bool DocumentController::hasDocuments() const { return !documentWindows().empty(); }

std::vector<DocumentWindow*> DocumentController::documentWindows() const {
    std::vector<DocumentWindow*> windows;
    for (const auto& [key, window] : documents_)
        if (window) windows.push_back(window);
    return windows;
}

std::vector<DocumentWindow*> DocumentController::folderWindows() const {
    std::vector<DocumentWindow*> windows;
    for (const auto& [key, window] : folders_)
        if (window) windows.push_back(window);
    return windows;
}

DocumentPage* DocumentController::pageFor(const ViewedDocument& document) const {
    DocumentPage* page = nullptr;
    switch (document.kind()) {
        case ViewedDocument::Kind::dante:
            if (parts_.dante) page = parts_.dante(document.dante());
            break;
        case ViewedDocument::Kind::intercom:
            if (parts_.intercom) page = parts_.intercom(document.intercom());
            break;
        case ViewedDocument::Kind::console:
            if (parts_.console) page = parts_.console(document.console());
            break;
        case ViewedDocument::Kind::switches:
            if (parts_.switches) page = parts_.switches(document.switches());
            break;
    }
    if (page) return page;
    return new PlaceholderPage(QStringLiteral("doc.text"), ShownText::fileName(document.fileName()),
                               placeholderText(document.kind()));
}

DocumentPage* DocumentController::folderPage(const std::string& path) const {
    if (parts_.switchFolder) return parts_.switchFolder(path);
    const ShownText name = ShownText::fileName(PathText::lastComponent(path));
    try {
        auto rig = std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(path));
        if (parts_.switches) return parts_.switches(std::move(rig));
        return new PlaceholderPage(QStringLiteral("folder"), name,
                                   "Rigmere read the switch configurations in this folder; this build has no window "
                                   "to show them in yet.");
    } catch (const std::exception& error) {
        return new PlaceholderPage(QStringLiteral("folder.badge.questionmark"), name, ShownText::worded(error.what()));
    }
}

DocumentWindow* DocumentController::show(std::map<QString, QPointer<DocumentWindow>>& windows, const QString& key,
                                         const ShownText& title, DocumentPage* page) {
    auto* window = new DocumentWindow(*this, title, page, key);
    windows[key] = window;
    WindowOrder::bringForward(window);
    return window;
}

}  // namespace rigmere::shell
