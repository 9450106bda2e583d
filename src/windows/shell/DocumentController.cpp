/*
 * Turns paths into document and folder windows and settles who tells the user of a failure. A
 * request goes through run, which hands each path to openDocumentThen or openFolderThen; these
 * bring a window forward, join a read under way or queue a new one. finishOpening and finishFolder
 * then show the window and call back everyone waiting, and once all paths have reported, finish
 * picks where a message goes. Windows and waiting callers are found by canonical path, so every
 * look-up in the maps must go through that key.
 */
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
#include "windows/switches/model/RigClaim.h"

namespace rigmere::shell {

namespace fs = std::filesystem;

namespace {

// Paths are bytes in a std::string and text in a QString; both directions use Qt's file-name
// coding, so a key made here matches one made from a file panel.
QString fromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// One key per file or folder, however it was named.
std::string canonical(const std::string& path) {
    std::error_code error;
    // Resolves links in the part of the path that exists, so a missing file still gets a key. If
    // /a/link points to /x/y, then /a/link/../b becomes /x/b. The fallback for an error works on
    // the text alone and would give /a/b.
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
    // Reached only by a kind the switch does not name.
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
        // Widgets belong to the window thread, so the read returns a function that makes the page
        // there. The function shares the rig and has its own copy of the switches part.
        return {[switches, name, rig]() -> DocumentPage* {
                    if (switches) return switches(rig);
                    return new PlaceholderPage(QStringLiteral("folder"), name,
                                               "Rigmere read the switch configurations in this folder; this build has "
                                               "no window to show them in yet.");
                },
                std::nullopt, filesReadFromFolder(*rig)};
    } catch (const std::exception& error) {
        // A failed read still yields a page that can be shown, and the error beside it lets
        // finishFolder choose between that page and a report. The list of files read stays empty.
        return {[name, why = ShownText::worded(error.what())] {
                    return new PlaceholderPage(QStringLiteral("folder.badge.questionmark"), name, why);
                },
                std::string(error.what())};
    }
}

}  // namespace

// The recent documents are held by reference and must outlive the controller; runApplication
// declares the store first for that.
DocumentController::DocumentController(Dispatch dispatch, ShellParts parts, RecentDocumentsStore& recents,
                                       QObject* parent)
    : QObject(parent), dispatch_(std::move(dispatch)), parts_(std::move(parts)), recents_(recents) {}

DocumentController::~DocumentController() = default;

Sentence DocumentController::openFailureTitle(const std::string& fileName) {
    return OpeningRequest::failureTitle(fileName);
}

std::string DocumentController::openFailureDetail(const FileError& error) {
    // The alert's title already says the document could not be opened and
    // names it: its text gives only the system's reason, as a sentence.
    return failureAfterName(error);
}

void DocumentController::openDocument(const std::string& path, QWidget* asking) { openDocuments({path}, asking); }

void DocumentController::openDocuments(const std::vector<std::string>& paths, QWidget* asking) {
    // No folder mode is given, so opensFolder is false for every path and a folder among them is
    // handed to openDocumentThen like a file.
    run(paths, {asking, nullptr, std::nullopt, false});
}

void DocumentController::openFromWelcome(const std::vector<std::string>& paths, WelcomeWindow& welcome) {
    // The welcome window is both the window asking and the one to dismiss. A folder that fails is
    // reported back instead of opening a window for its error, unless another caller waiting on
    // the same read wants that window.
    run(paths, {&welcome, &welcome, FolderFailure::reported, false});
}

void DocumentController::openDocumentThen(const std::string& path, std::function<void(DocumentOpening)> done) {
    const std::string file = canonical(path);
    const QString key = fromPath(file);
    // A closed window leaves its entry behind with a null pointer, so finding the key is not
    // enough. An entry with a null pointer leads to a new read.
    if (auto it = documents_.find(key); it != documents_.end() && it->second) {
        WindowOrder::bringForward(it->second);
        // The callback runs before this method returns, which is why run has to cope with reports
        // that arrive during its own loop.
        done({true, std::nullopt});
        return;
    }
    // One list per key keeps a file from being read twice at the same time: the first caller makes
    // the size 1 and starts the read, a second makes it 2 and just waits.
    std::vector<std::function<void(DocumentOpening)>>& waiting = reading_[key];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1) return;
    // The outer function does the reading and works on copies; the maps and windows are touched
    // only in the function it returns.
    ReadQueue::run(this, [this, key, file, path, dispatch = dispatch_]() -> ReadQueue::Then {
        try {
            auto document = std::make_shared<const ViewedDocument>(ViewedDocument::open(path, dispatch));
            // The captured shared pointer keeps the document alive while finishOpening uses the
            // plain one.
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
    // The list is taken out and its entry erased before any callback runs, so a callback that asks
    // for the same file again finds the window or starts a new read instead of joining a list
    // already served.
    const std::vector<std::function<void(DocumentOpening)>> waiting = std::move(reading_[key]);
    reading_.erase(key);
    if (document) {
        // The window must be in the map before the callbacks below, because reported looks it up
        // there by path.
        show(documents_, key, ShownText::fileName(document->fileName()), pageFor(*document))
            ->holdRead(ReadFiles::claim("the document", file, document->identity()));
        recents_.note(file);
    }
    // One read, one report of its failure: the first who asked tells it.
    for (size_t i = 0; i < waiting.size(); ++i)
        waiting[i]({document != nullptr, document ? std::nullopt : error, !document && i > 0});
}

// The empty callback is skipped when finishFolder reports, but its failure mode still counts
// there.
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
    // The failure mode is kept per caller, since callers sharing one read may differ in how they
    // want a failure shown.
    waiting.push_back({std::move(done), failure});
    if (waiting.size() > 1) return;
    // Both parts are copied into the job, so the reading does not reach into the controller.
    // Without a folder part, readFolder does the work.
    ReadQueue::run(this, [this, key, folder, read = parts_.switchFolder,
                          switches = parts_.switches]() -> ReadQueue::Then {
        ShellParts::FolderRead made = read ? read(folder) : readFolder(folder, switches);
        // Claimed here, away from the window: a claim looks each file up on
        // the disk and holds it, and a folder may hold thousands.
        ReadFiles::Claim claim = ReadFiles::claimFolder("the folder", folder, made.filesRead);
        return [this, key, folder, made, claim] { finishFolder(key, folder, made, claim); };
    });
}

void DocumentController::finishFolder(const QString& key, const std::string& folder,
                                      const ShellParts::FolderRead& read, const ReadFiles::Claim& claim) {
    // Emptied before the callbacks run, as in finishOpening.
    const std::vector<FolderWait> waiting = std::move(readingFolders_[key]);
    readingFolders_.erase(key);
    // A folder that cannot be read opens its window, which says why, unless
    // everyone who asked tells the failure instead.
    const bool window = !read.error || std::any_of(waiting.begin(), waiting.end(), [](const FolderWait& wait) {
        return wait.failure == FolderFailure::inItsWindow;
    });
    if (window) {
        show(folders_, key, "Switch configurations", read.makePage())->holdRead(claim);
    }
    // A window that shows the error counts as opened. If one caller wants failures reported and
    // another wants them in the window, an unreadable folder opens the window and both hear
    // success without an error.
    for (size_t i = 0; i < waiting.size(); ++i)
        if (waiting[i].done)
            waiting[i].done({window, window ? std::nullopt : read.error, !window && i > 0});
}

void DocumentController::openAtStart(const std::vector<std::string>& paths) {
    // No window asks here. Unreadable folders explain themselves in their own windows, and the
    // last flag lets finish bring up the welcome window if nothing opened.
    run(paths, {nullptr, nullptr, FolderFailure::inItsWindow, true});
}

// A request under way: what it asked for, who asked, and the windows it
// opened, the latest last.
struct DocumentController::Running {
    // The parameter has been moved from by the time fromWelcome is set, so it reads this->asker;
    // that needs asker to stay declared before fromWelcome.
    Running(OpeningRequest request, Asker asker)
        : request(std::move(request)), asker(std::move(asker)), fromWelcome(!this->asker.welcome.isNull()) {}
    OpeningRequest request;
    Asker asker;
    // Handed on by the welcome window, which may have gone since.
    bool fromWelcome;
    // Guarded pointers, since the user may close one of these windows while other paths are still
    // being read.
    std::vector<QPointer<QWidget>> opened;
    // Every path has been handed on: a report that comes before (a window
    // showing the file already) does not end the request early.
    bool handedOn = false;

    // Whether path `index` opens in a folder window, not as a document.
    bool opensFolder(size_t index) const { return asker.folders && request.isFolder(index); }
};

void DocumentController::run(const std::vector<std::string>& paths, Asker asker) {
    // Shared by the callbacks of all paths, so the request lives until the last of them has
    // reported.
    auto running = std::make_shared<Running>(OpeningRequest(paths), std::move(asker));
    for (size_t i = 0; i < paths.size(); ++i) {
        auto done = [this, running, i](DocumentOpening opening) { reported(running, i, opening); };
        if (running->opensFolder(i))
            openFolderThen(paths[i], std::move(done), *running->asker.folders);
        else
            openDocumentThen(paths[i], std::move(done));
    }
    running->handedOn = true;
    // Ends a request whose paths all reported inside the loop, for example two files already open.
    // If a read is still under way, the last call of reported ends it instead, so finish runs once
    // either way.
    if (running->request.complete()) finish(*running);
}

void DocumentController::reported(const std::shared_ptr<Running>& running, size_t index,
                                  const DocumentOpening& opening) {
    if (opening.document)
        if (QWidget* window = windowShowing(running->request.paths()[index], running->opensFolder(index)))
            running->opened.emplace_back(window);
    // The welcome window goes with the first of its request to open; the
    // rest keep coming, seen by the busy cursor over the windows open.
    if (running->request.report(index, opening) && running->asker.welcome) running->asker.welcome->dismiss();
    if (running->handedOn && running->request.complete()) finish(*running);
}

void DocumentController::finish(const Running& running) {
    const OpeningRequest& request = running.request;
    WelcomeWindow* welcome = running.asker.welcome;
    const bool welcomeStays = welcome && welcome->stays();
    const OpeningRequest::Teller teller = request.teller(running.fromWelcome, welcomeStays);
    // Relies on teller naming the welcome window only while welcomeStays is true, as welcome is
    // null once that window has gone.
    if (teller == OpeningRequest::Teller::welcomeWindow) return welcome->tell(request.message());
    // The command line's request that opened nothing, with no window left:
    // the welcome window comes, under the alert.
    if (running.asker.atStart && !request.opened() && documentWindows().empty() && folderWindows().empty())
        showWelcome();
    if (teller != OpeningRequest::Teller::alert) return;
    // Over the window the request opened last that is still there, else
    // the one it was asked in (but not a welcome window on its way out).
    QWidget* over = nullptr;
    for (const QPointer<QWidget>& window : running.opened)
        if (window && window->isVisible()) over = window;
    // For a request from the welcome window, asker.window is that same window, so it serves as the
    // alert's parent only if it stays.
    if (!over && running.asker.window && !(running.fromWelcome && !welcomeStays)) over = running.asker.window;
    // This reads welcome_ and not the asker's pointer, which is null at the start; showWelcome
    // above may just have set it.
    if (!over && running.asker.atStart) over = welcome_;
    const OpeningRequest::Alert alert = request.alert();
    panels().alert(over, {alert.title, alert.message, AlertRequest::Style::warning, {}});
}

QWidget* DocumentController::windowShowing(const std::string& path, bool folder) const {
    // Folders and documents have separate maps, so the caller must say which kind the path was
    // opened as.
    const auto& windows = folder ? folders_ : documents_;
    const auto it = windows.find(fromPath(canonical(path)));
    // Null both for a path with no entry and for a window destroyed since.
    return it == windows.end() ? nullptr : it->second.data();
}

void DocumentController::showWelcome() {
    // An existing welcome window is only brought forward, so its place on the screen stays as the
    // user left it.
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
    // The asking window may be gone by the time files are chosen; the guard then passes null and
    // the files still open.
    QPointer<QWidget> guard(asking);
    panels().openFiles(asking, {{}, "Open", {}}, [this, guard](std::vector<QString> chosen) {
        std::vector<std::string> paths;
        for (const QString& path : chosen)
            if (!path.isEmpty()) paths.push_back(toPath(path));
        if (!paths.empty()) openDocuments(paths, guard);
    });
}

void DocumentController::chooseSwitchFolder(QWidget* asking) {
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function.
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
            // Commands not handled above belong to the page; a window without one ignores them.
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
    // Worked out afresh at each call, so the menus follow files that come and go. With an error
    // code, exists returns false instead of throwing when a path cannot be looked up.
    state.recentFiles = RecentDocuments::existing(recents_.list(), [](const std::string& path) {
        std::error_code error;
        return fs::exists(path, error);
    });
    state.feedback = static_cast<bool>(parts_.presentFeedback);
    return state;
}

WelcomeWindow* DocumentController::welcomeWindow() const { return welcome_; }

// Folder windows do not count as documents here.
bool DocumentController::hasDocuments() const { return !documentWindows().empty(); }

std::vector<DocumentWindow*> DocumentController::documentWindows() const {
    std::vector<DocumentWindow*> windows;
    // The order is that of the keys, not the order in which the windows were opened.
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
    // Covers both a part that is not set and one that returned null, so show gets a page either
    // way.
    if (page) return page;
    return new PlaceholderPage(QStringLiteral("doc.text"), ShownText::fileName(document.fileName()),
                               placeholderText(document.kind()));
}

DocumentWindow* DocumentController::show(std::map<QString, QPointer<DocumentWindow>>& windows, const QString& key,
                                         const ShownText& title, DocumentPage* page) {
    auto* window = new DocumentWindow(*this, title, page, key);
    // Replaces the null pointer a closed window left under this key. Callers first make sure no
    // window is open for the key, as the map would otherwise lose track of it.
    windows[key] = window;
    WindowOrder::bringForward(window);
    return window;
}

}  // namespace rigmere::shell
