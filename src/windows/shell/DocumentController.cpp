#include "windows/shell/DocumentController.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <algorithm>
#include <filesystem>

#include "switches/SwitchFile.h"
#include "util/FileError.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "windows/common/CloseLater.h"
#include "windows/common/Panels.h"
#include "windows/common/Quitting.h"
#include "windows/common/ReadQueue.h"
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

// Reads the folder (on any thread) when no part does; the page shows the
// rig in the switch window when there is one.
ShellParts::FolderRead readFolder(const std::string& path,
                                  const std::function<DocumentPage*(std::shared_ptr<const SwitchRig>)>& switches) {
    const ShownText name = ShownText::fileName(PathText::lastComponent(path));
    try {
        auto rig = std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(path));
        return {[switches, name, rig]() -> DocumentPage* {
                    if (switches) return switches(rig);
                    return new PlaceholderPage(QStringLiteral("folder"), name,
                                               "Rigmere read the switch configurations in this folder; this build has "
                                               "no window to show them in yet.");
                },
                std::nullopt};
    } catch (const std::exception& error) {
        return {[name, why = ShownText::worded(error.what())] {
                    return new PlaceholderPage(QStringLiteral("folder.badge.questionmark"), name, why);
                },
                std::string(error.what())};
    }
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
    openDocumentThen(path, [path, guard = QPointer<QWidget>(asking)](DocumentOpening opening) {
        if (opening.document || !opening.error || opening.toldAlready) return;
        panels().alert(guard, {openFailureTitle(PathText::lastComponent(path)), Sentence::worded(*opening.error),
                               AlertRequest::Style::warning, {}});
    });
}

void DocumentController::openDocumentThen(const std::string& path, std::function<void(DocumentOpening)> done) {
    const std::string file = canonical(path);
    const QString key = fromPath(file);
    if (auto it = documents_.find(key); it != documents_.end() && it->second) {
        WindowOrder::bringForward(it->second);
        done({true, std::nullopt});
        return;
    }
    std::vector<std::function<void(DocumentOpening)>>& waiting = reading_[key];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1) return;
    ReadQueue::run(this, [this, key, file, path, dispatch = dispatch_]() -> ReadQueue::Then {
        try {
            auto document = std::make_shared<const ViewedDocument>(ViewedDocument::open(path, dispatch));
            return [this, key, file, document] { finishOpening(key, file, document.get(), std::nullopt); };
        } catch (const FileError& error) {
            return [this, key, file, why = openFailureDetail(error)] { finishOpening(key, file, nullptr, why); };
        } catch (const std::exception& error) {
            return [this, key, file, why = std::string(error.what())] { finishOpening(key, file, nullptr, why); };
        }
    });
}

void DocumentController::finishOpening(const QString& key, const std::string& file, const ViewedDocument* document,
                                       const std::optional<std::string>& error) {
    const std::vector<std::function<void(DocumentOpening)>> waiting = std::move(reading_[key]);
    reading_.erase(key);
    if (document) {
        show(documents_, key, ShownText::fileName(document->fileName()), pageFor(*document))
            ->holdRead(ReadFiles::claim("the document", file, document->identity()));
        recents_.note(file);
    }
    // One read, one report of its failure: the first who asked tells it.
    for (size_t i = 0; i < waiting.size(); ++i)
        waiting[i]({document != nullptr, document ? std::nullopt : error, !document && i > 0});
}

void DocumentController::openFolder(const std::string& path) { openFolderThen(path, {}); }

void DocumentController::openFolderThen(const std::string& path, std::function<void(DocumentOpening)> done,
                                        FolderFailure failure) {
    const std::string folder = canonical(path);
    const QString key = fromPath(folder);
    if (auto it = folders_.find(key); it != folders_.end() && it->second) {
        WindowOrder::bringForward(it->second);
        if (done) done({true, std::nullopt});
        return;
    }
    std::vector<FolderWait>& waiting = readingFolders_[key];
    waiting.push_back({std::move(done), failure});
    if (waiting.size() > 1) return;
    ReadQueue::run(this, [this, key, folder, read = parts_.switchFolder,
                          switches = parts_.switches]() -> ReadQueue::Then {
        ShellParts::FolderRead made = read ? read(folder) : readFolder(folder, switches);
        return [this, key, folder, made] { finishFolder(key, folder, made); };
    });
}

void DocumentController::finishFolder(const QString& key, const std::string& folder,
                                      const ShellParts::FolderRead& read) {
    const std::vector<FolderWait> waiting = std::move(readingFolders_[key]);
    readingFolders_.erase(key);
    // A folder that cannot be read opens its window, which says why, unless
    // everyone who asked tells the failure instead.
    const bool window = !read.error || std::any_of(waiting.begin(), waiting.end(), [](const FolderWait& wait) {
        return wait.failure == FolderFailure::inItsWindow;
    });
    if (window) {
        DocumentPage* page = read.makePage();
        const std::vector<std::string> files = page->filesReadFromFolder();
        show(folders_, key, "Switch configurations", page)->holdRead(ReadFiles::claimFolder("the folder", folder, files));
    }
    for (size_t i = 0; i < waiting.size(); ++i)
        if (waiting[i].done)
            waiting[i].done({window, window ? std::nullopt : read.error, !window && i > 0});
}

void DocumentController::openAtStart(const std::vector<std::string>& paths) {
    // Each failure in the order of the paths, once every path has been read.
    struct Start {
        std::vector<std::optional<std::pair<std::string, std::string>>> failures;
        size_t unread = 0;
        bool opened = false;
    };
    auto start = std::make_shared<Start>();
    start->failures.resize(paths.size());
    start->unread = paths.size();
    auto allRead = [this, start] {
        if (--start->unread > 0) return;
        QWidget* front = nullptr;
        for (auto* windows : {&folders_, &documents_})
            for (const auto& [key, window] : *windows)
                if (window) front = window;
        // The welcome window comes when nothing opened; once something did,
        // and the user has closed it meanwhile, the failures stand alone and
        // the run ends when they are answered.
        if (!front && !start->opened) {
            showWelcome();
            front = welcome_;
        }
        for (const auto& failure : start->failures)
            if (failure)
                panels().alert(front, {openFailureTitle(failure->first), Sentence::worded(failure->second),
                                       AlertRequest::Style::warning, {}});
    };
    if (paths.empty()) {
        start->unread = 1;
        return allRead();
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        std::error_code error;
        if (fs::is_directory(path, error) && !error) {
            openFolderThen(path, [start, allRead](DocumentOpening opening) {
                start->opened = start->opened || opening.document;
                allRead();
            });
            continue;
        }
        openDocumentThen(path, [start, allRead, i, name = PathText::lastComponent(path)](DocumentOpening opening) {
            start->opened = start->opened || opening.document;
            if (!opening.document && opening.error && !opening.toldAlready)
                start->failures[i].emplace(name, *opening.error);
            allRead();
        });
    }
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
        case MenuCommand::quit: Quitting::request(); return;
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

DocumentWindow* DocumentController::show(std::map<QString, QPointer<DocumentWindow>>& windows, const QString& key,
                                         const ShownText& title, DocumentPage* page) {
    auto* window = new DocumentWindow(*this, title, page, key);
    windows[key] = window;
    WindowOrder::bringForward(window);
    return window;
}

}  // namespace rigmere::shell
