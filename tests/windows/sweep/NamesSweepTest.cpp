// Every page of every window family, every report, and every alert,
// question, panel and menu a family can show, shows each name of a hostile
// file as itself: no control character or separator reaches the screen raw,
// and no bidirectional control reorders anything beyond its name. The pages
// are those the render mode photographs (PageWalk.h), each with the menus
// its tables and lists open; the alerts, questions and menus are reached
// through their routes, a table of them per family, with every panel
// answered by a file whose name is hostile too (RoutePanels.h).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "../../fixtures/sweep/HostileConsole.h"
#include "../../fixtures/sweep/HostileDante.h"
#include "../../fixtures/sweep/HostileIntercom.h"
#include "../../fixtures/sweep/HostileSwitches.h"
#include "ExportWaits.h"
#include "HostileFolder.h"
#include "MenuTexts.h"
#include "NamesFaults.h"
#include "PageRoutes.h"
#include "PageWalk.h"
#include "ReadWaits.h"
#include "RoutePanels.h"
#include "TypedFields.h"
#include "ShownTexts.h"
#include "app/WindowDispatch.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/EventsPage.h"
#include "windows/intercom/IntercomExporter.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/shell/DocumentController.h"
#include "windows/shell/DocumentWindow.h"
#include "windows/shell/FolderPanel.h"
#include "windows/shell/RecentDocumentsStore.h"
#include "windows/shell/WelcomeWindow.h"
#include "windows/switches/SwitchFolderPage.h"
#include "windows/switches/SwitchWindow.h"
#include "windows/switches/model/RigClaim.h"

namespace rigmere::test {
namespace {

using names::Faults;
using walk::Family;

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Everything `root` shows: what its widgets hold, what they paint, and what
// its menus offer once readied, all checked; the fields a user types into
// aside.
void checkView(Faults& faults, const std::string& where, QWidget& root, int maxRows = 300) {
    for (const HeldText& held : heldBesideTyping(root, maxRows)) faults.text(where + " " + held.where, held.text);
    for (const PaintedText& piece : paintedBesideTyping(root)) faults.piece(where + " painted", piece);
    for (const HeldText& held : readiedMenuTexts(root)) faults.text(where + " " + held.where, held.text);
}

TEST(NamesSweep, EveryPageAndReportShowsEachHostileNameAsItself) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HostileFolder files(dir.path().toStdString());
    Faults faults;
    std::set<std::string> walked;
    size_t menus = 0;
    for (const walk::Fixture& fixture : hostileFixtures(files)) {
        const std::string family = walk::familyName(fixture.family);
        walk::walk(fixture, walk::Frame{}, [&](const walk::Visit& visit) {
            const std::string shot = family + " " + visit.shot;
            walked.insert(shot);
            checkView(faults, shot, *visit.root);
            for (const HeldText& held : contextMenuTexts(*visit.root)) {
                ++menus;
                faults.text(shot + " " + held.where, held.text);
            }
        });
        for (const walk::Pdf& pdf : walk::pdfs(fixture)) {
            const std::string where = family + " " + pdf.name;
            walked.insert(where);
            ASSERT_TRUE(pdf.bytes.startsWith("%PDF")) << where;
            // The composer keeps its own line breaks as line separators; a
            // name's own separator comes with the controls beside it.
            for (const QString& text : pdf.composed.texts())
                faults.text(where + " composed", QString(text).replace(QChar::LineSeparator, QChar('\n')));
            for (const PaintedText& piece : pdf.painted) faults.piece(where + " painted", piece);
            faults.extracted(where + " pdftotext", QString::fromStdString(walk::pdfText(pdf.bytes)).remove(QChar('\f')));
        }
    }
    // Every family was walked, with its pages and reports, and the tables'
    // context menus were opened.
    for (const char* shot : {"dante overview", "dante sidebar", "dante welcome", "dante patch-report", "dante changes-report",
                             "dante sources", "intercom intercom-overview", "intercom intercom-event-log",
                             "intercom roles-report", "console console-eq", "console console-log",
                             "switches switch-overview", "switches switch-device", "switches switch-links"})
        EXPECT_TRUE(walked.count(shot)) << shot;
    EXPECT_GT(menus, 0u);
    EXPECT_EQ(faults.count(), 0u) << walked.size() << " pictures and reports walked; places that show a hostile name raw:\n"
                                  << faults.report();
}

// A window that stands alone (a popover, a tip, a sheet, the welcome
// window) shows all it paints within its own edges.
void checkEdges(Faults& faults, const std::string& where, QWidget& window) {
    for (const PaintedText& piece : paintedTexts(window))
        if (piece.box.right() > window.width() + 1 || piece.box.left() < -1)
            faults.fault(where + " painted \"" + names::excerpt(piece.text).substr(0, 12) + "\"",
                         "runs past its window's edge");
}

// What a step of a page's routes put on screen, checked: the page as
// checkView reads it, and what popped up over it, within its edges.
void checkStep(Faults& faults, const std::string& shot, QWidget& root, bool alone, const routes::Step& step) {
    faults.setRoute(shot + ": " + step.name);
    for (QWidget* window : step.windows) {
        const bool page = window == &root;
        const std::string where = shot + (page ? "" : " " + className(*window));
        checkView(faults, where, *window);
        if (!page || alone) checkEdges(faults, where, *window);
    }
    for (const HeldText& said : step.said) faults.text(shot + " " + said.where, said.text);
    faults.setRoute({});
}

// Every route of every page, a case for each hostile fixture (so that the
// test programs' shards share them out), at the size a window opens at and
// at its family's least size.
class NamesRoutesSweep : public ::testing::TestWithParam<size_t> {};

TEST_P(NamesRoutesSweep, EveryRouteOfEveryPageShowsEachHostileNameAsItself) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HostileFolder files(dir.path().toStdString());
    const std::vector<walk::Fixture> fixtures = hostileFixtures(files);
    ASSERT_LT(GetParam(), fixtures.size());
    const walk::Fixture& fixture = fixtures[GetParam()];
    const std::string family = walk::familyName(fixture.family);
    Faults faults;
    size_t steps = 0, typed = 0, opened = 0;
    // A letter most names hold, so that searches list many of them; and a
    // search as hostile as the names, which no name holds.
    const routes::Plan plan{{QStringLiteral("e"), QString::fromStdString(sweepfixture::hostile("e"))}};
    for (const QSize size : {walk::defaultWindowSize(), walk::leastWindowSize(fixture.family)}) {
        walk::walk(fixture, {size, {false}}, [&](const walk::Visit& visit) {
            const std::string shot = family + " " + visit.shot;
            routes::follow(*visit.root, plan, [&](const routes::Step& step) {
                ++steps;
                typed += step.name.rfind("typed ", 0) == 0;
                opened += step.name.rfind("pressed ", 0) == 0 ? step.opened.size() : 0;
                checkStep(faults, shot, *visit.root, visit.alone, step);
            });
        });
    }
    // Every window of a family has a search field; Dante's pages open the
    // attention popovers.
    EXPECT_GT(typed, 0u);
    if (fixture.family == Family::dante) {
        EXPECT_GT(opened, 0u);
    }
    EXPECT_EQ(faults.count(), 0u) << steps << " steps followed; places that show a hostile name raw:\n"
                                  << faults.report();
}

// The fixtures of hostileFixtures, by their place in it.
std::string hostileName(const ::testing::TestParamInfo<size_t>& info) {
    static const char* const names[] = {"DanteSupportExport", "IntercomSnapshot", "IntercomEventLog",
                                        "ConsoleReport",      "SwitchFolder",     "SwitchAlone"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(HostileFixtures, NamesRoutesSweep, ::testing::Range<size_t>(0, 6), hostileName);

// ---------------------------------------------------------------------------
// The routes to every alert, question, panel and menu.

// The application as the routes use it: the shell with the family windows,
// its recent documents hostile, the intercom notes in a folder of the test's
// own, and every panel answered by RoutePanels.
class RouteShell {
public:
    explicit RouteShell(const HostileFolder& files)
        : files_(files), recents_(settings_.filePath(QStringLiteral("recents.ini"))) {
        QApplication::setQuitOnLastWindowClosed(false);
        setPanels(&panels);
        shell::setFolderPanel([this](QWidget*, const auto& message, const auto& prompt, shell::FolderChosen done) {
            panels.shown.push_back({"folder panel message", textOf(message)});
            panels.shown.push_back({"folder panel button", textOf(prompt)});
            done(folderPath);
        });
        const shell::Dispatch dispatch = CLI::windowDispatch();
        shell::ShellParts parts;
        parts.dante = [](std::shared_ptr<const PresetIndex> index) { return new DanteWindow(std::move(index)); };
        parts.intercom = [this, dispatch](std::shared_ptr<const IntercomFile> file) {
            // The notes typed here about the system, kept in a file of the test's own.
            const std::string system = file->index() ? file->index()->system().systemId : std::string();
            auto notes = std::make_shared<NotesStore>(settings_.filePath(QStringLiteral("notes.json")).toStdString(),
                                                      "intercom", system, "Riverside", files_.intercom.notes, nullptr);
            return new IntercomWindow(std::move(file), dispatch, std::move(notes));
        };
        parts.console = [](std::shared_ptr<const ConsoleFile> file) { return new ConsoleWindow(std::move(file)); };
        parts.switches = [dispatch](std::shared_ptr<const SwitchRig> rig) -> shell::DocumentPage* {
            return new SwitchWindow(std::move(rig), std::nullopt, nullptr, SwitchOpeners::throughDispatch(dispatch));
        };
        parts.switchFolder = [dispatch](const std::string& folder) -> shell::ShellParts::FolderRead {
            auto read = std::make_shared<const SwitchFolderModel>(folder);
            return {[read, dispatch] { return switchFolderPage(*read, SwitchOpeners::throughDispatch(dispatch)); },
                    read->error, read->rig ? filesReadFromFolder(*read->rig) : std::vector<std::string>{}};
        };
        controller = std::make_unique<shell::DocumentController>(dispatch, parts, recents_);
    }
    ~RouteShell() {
        closeAll();
        controller.reset();
        shell::setFolderPanel({});
        setPanels(nullptr);
        QApplication::setQuitOnLastWindowClosed(true);
    }

    void noteRecent(const std::string& path) { recents_.note(path); }

    // Opens the document and answers its window.
    shell::DocumentWindow* open(const std::string& path) {
        const std::set<QWidget*> before = documentWindows();
        controller->openDocument(path);
        EXPECT_TRUE(test::finishReads());
        walk::settle();
        for (QWidget* window : documentWindows())
            if (!before.count(window)) return static_cast<shell::DocumentWindow*>(window);
        return nullptr;
    }

    static std::set<QWidget*> documentWindows() {
        std::set<QWidget*> out;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && dynamic_cast<shell::DocumentWindow*>(widget)) out.insert(widget);
        return out;
    }

    static void closeAll() {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RoutePanels panels;
    std::optional<QString> folderPath;
    std::unique_ptr<shell::DocumentController> controller;

private:
    static QString textOf(const QString& text) { return text; }
    static QString textOf(const Sentence& sentence) { return QString::fromStdString(sentence.text()); }

    const HostileFolder& files_;
    QTemporaryDir settings_;
    shell::RecentDocumentsStore recents_;
};

// What each route showed, checked as it goes: what the panels and alerts
// showed since the last look, the names they proposed, and the window the
// route leaves.
class RouteCheck {
public:
    RouteCheck(Faults& faults, RoutePanels& panels) : faults_(faults), panels_(panels) {}

    // `family` is where the place is, `route` how it was reached.
    void after(const std::string& family, const std::string& route, QWidget* window) {
        // The route may have closed the window: it is looked at through a
        // guard once the loop has run.
        const QPointer<QWidget> guard(window);
        walk::settle();
        EXPECT_TRUE(finishExports()) << family << " " << route;
        walk::settle();
        faults_.setRoute(family + " " + route);
        for (size_t i = seen_; i < panels_.shown.size(); ++i)
            faults_.text(family + " " + panels_.shown[i].where, panels_.shown[i].text);
        seen_ = panels_.shown.size();
        for (size_t i = proposed_; i < panels_.proposedNames.size(); ++i)
            faults_.proposedName(family + " save panel", panels_.proposedNames[i]);
        proposed_ = panels_.proposedNames.size();
        EXPECT_TRUE(guard || !window) << family << " " << route << " closed the window";
        if (guard) checkView(faults_, family + " window", *guard, 40);
        faults_.setRoute({});
        ++routes_;
    }

    size_t routes() const { return routes_; }

private:
    Faults& faults_;
    RoutePanels& panels_;
    size_t seen_ = 0;
    size_t proposed_ = 0;
    size_t routes_ = 0;
};

QString qpath(const std::string& path) { return QString::fromStdString(path); }

// Every item of the window's menu bar that acts on the document or opens
// one, by the titles of its menus and its own; Close, Quit, Send Feedback
// and the zoom items aside. A menu builds its items anew as it opens, so an
// item is found again by its titles each time it is chosen.
std::vector<std::string> menuBarItems(QWidget& window, const std::string& choose = {}) {
    std::vector<std::string> out;
    bool chosen = false;
    std::function<void(QMenu&, const std::string&)> walkMenu = [&](QMenu& menu, const std::string& path) {
        Q_EMIT menu.aboutToShow();
        const QList<QAction*> actions = menu.actions();
        for (QAction* action : actions) {
            if (chosen) return;
            const QString text = QString(action->text()).remove(QLatin1Char('&'));
            const std::string item = path + " \u25B8 " + text.toStdString();
            if (QMenu* sub = action->menu()) {
                walkMenu(*sub, item);
                continue;
            }
            if (action->isSeparator() || !action->isEnabled() || text == QStringLiteral("Close") ||
                text == QStringLiteral("Quit") || text.startsWith(QStringLiteral("Send Feedback")) ||
                text.startsWith(QStringLiteral("Zoom")) || text.startsWith(QStringLiteral("Actual Size")))
                continue;
            if (!choose.empty() && item == choose) {
                chosen = true;
                action->trigger();
                return;
            }
            out.push_back(item);
        }
    };
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        const QList<QAction*> tops = bar->actions();
        for (QAction* top : tops)
            if (QMenu* menu = top->menu(); menu && !chosen) walkMenu(*menu, QString(top->text()).remove(QLatin1Char('&')).toStdString());
    }
    return out;
}

// How the panels answer a round of a window's menu items: the first round
// picks files that are there and of no kind Rigmere reads (the save panels
// a file that a "Replace?" question asks about, the open panels a file of
// junk), the second the file the window itself read (refused as an export's
// target) and a file of another kind (a notes file).
struct Round {
    const char* name;
    std::string save;
    std::string open;
};

// A family's routes beyond its menu bar: a name and what the user does.
struct Route {
    const char* name;
    std::function<void()> run;
};

TEST(NamesSweep, EveryAlertQuestionPanelAndMenuShowsEachHostileNameAsItself) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HostileFolder files(dir.path().toStdString());
    using sweepfixture::hostileFileName;
    // Files the panels choose: junk, under a hostile name; one twice, in two
    // hostile folders, so the recent list names its folders too; an export's
    // target in a folder that is not there; a folder with no configuration.
    const std::string junk = files.at(hostileFileName("junk"));
    write(junk, "junk\n");
    const std::string target = files.at(sweepfixture::longHostileFileName("target", ".csv"));
    write(target, "kept\n");
    for (const char* folder : {"one", "two"}) {
        const std::string in = files.at(hostileFileName(folder));
        QDir().mkpath(qpath(in));
        write(in + "/" + hostileFileName("show"), "junk\n");
    }
    const std::string nowhere = files.at(hostileFileName("gone")) + "/" + hostileFileName("list") + ".csv";
    const std::string emptyFolder = files.at(hostileFileName("empty"));
    QDir().mkpath(qpath(emptyFolder));
    const std::string notesFile = files.at(files.intercom.handedName);

    RouteShell app(files);
    for (const char* folder : {"two", "one"}) app.noteRecent(files.at(hostileFileName(folder)) + "/" + hostileFileName("show"));
    app.noteRecent(junk);
    app.folderPath = qpath(emptyFolder);
    Faults faults;
    RouteCheck check(faults, app.panels);

    struct Document {
        const char* family;
        std::string path;
    };
    const std::vector<Document> documents = {{"dante", files.at(files.dante.supportName)},
                                             {"intercom", files.at(files.intercom.snapshotName)},
                                             {"console", files.at(files.console.reportName)},
                                             {"switches", files.at(HostileFolder::rigName())}};
    for (const Document& document : documents) {
        SCOPED_TRACE(document.family);
        const bool folder = std::filesystem::is_directory(document.path);
        QPointer<shell::DocumentWindow> window;
        if (folder) {
            const std::set<QWidget*> before = RouteShell::documentWindows();
            app.controller->openFolder(document.path);
            EXPECT_TRUE(test::finishReads());
            walk::settle();
            for (QWidget* w : RouteShell::documentWindows())
                if (!before.count(w)) window = static_cast<shell::DocumentWindow*>(w);
        } else {
            window = app.open(document.path);
        }
        ASSERT_TRUE(window) << document.family;
        window->resize(1184, 800);
        walk::settle();
        ASSERT_TRUE(window) << document.family;
        const std::string family = document.family;

        // Every item of the menu bar, in each round.
        const std::string own = folder ? files.at(HostileFolder::rigName()) + "/" + files.switches.rig.front().name
                                       : document.path;
        for (const Round& round : {Round{"(a file there, junk)", target, junk}, Round{"(its own file, a notes file)", own, notesFile}}) {
            app.panels.savePath = qpath(round.save);
            app.panels.openPath = qpath(round.open);
            size_t items = 0;
            for (const std::string& item : menuBarItems(*window)) {
                ASSERT_TRUE(window) << "the window went before " << item;
                menuBarItems(*window, item);
                check.after(family, "menu bar " + item + " " + round.name, window);
                ++items;
            }
            EXPECT_GT(items, 3u);
        }

        // The routes of the family beyond its menu bar.
        std::vector<Route> routes;
        app.panels.savePath = qpath(nowhere);
        ASSERT_TRUE(window) << document.family;
        if (auto* dante = dynamic_cast<DanteWindow*>(window->page())) {
            routes.push_back({"export into a folder that is not there", [dante] { dante->exporter().exportCSV(CSVKind::devices, dante); }});
            routes.push_back({"show one device's events", [dante] {
                                  dante->setSelection(SidebarItem::of(SidebarItem::Case::events));
                                  walk::settle();
                                  auto* events = dynamic_cast<EventsPage*>(dante->page());
                                  ASSERT_TRUE(events);
                                  Q_EMIT events->deviceMenu()->aboutToShow();
                                  const QList<QAction*> items = events->deviceMenu()->actions();
                                  ASSERT_GT(items.size(), 2);
                                  items[2]->trigger();  // the first device, after "Every device" and the separator
                              }});
        }
        if (auto* intercom = dynamic_cast<IntercomWindow*>(window->page())) {
            routes.push_back({"export notes into a folder that is not there", [intercom] { intercom->exporter().exportNotes(); }});
            routes.push_back({"compare with a notes file", [&, intercom] {
                                  app.panels.openPath = qpath(notesFile);
                                  intercom->exporter().chooseCompareFile();
                              }});
            routes.push_back({"import another system's notes into no notes", [&, intercom] {
                                  intercom->notes()->setNotes({});
                                  app.panels.openPath = qpath(notesFile);
                                  intercom->exporter().importNotes();
                              }});
            routes.push_back({"import another system's notes over notes", [&, intercom] {
                                  intercom->notes()->setNotes(files.intercom.notes);
                                  app.panels.openPath = qpath(notesFile);
                                  intercom->exporter().importNotes();
                              }});
        }
        if (auto* switches = dynamic_cast<SwitchWindow*>(window->page())) {
            routes.push_back({"check the links against junk", [&, switches] {
                                  switches->setSelection(SwitchItem::of(SwitchItem::Case::links));
                                  app.panels.openPath = qpath(junk);
                                  switches->exporter().chooseTopologyFile(switches);
                              }});
            routes.push_back({"check the links against Engage's drawing", [&, switches] {
                                  switches->setSelection(SwitchItem::of(SwitchItem::Case::links));
                                  app.panels.openPath = qpath(files.at(files.switches.engage.name));
                                  switches->exporter().chooseTopologyFile(switches);
                              }});
            routes.push_back({"export into a folder that is not there", [switches] {
                                  switches->exporter().exportCSV(SwitchCSVKind::ports, switches);
                              }});
        }
        for (const Route& route : routes) {
            route.run();
            check.after(family, route.name, window);
        }
        ASSERT_TRUE(window) << document.family;
        checkView(faults, family + " window", *window);
    }

    // The shell's own: a file that cannot be opened, named on the command
    // line and dropped on the welcome window; the welcome window's recent
    // documents and menus; a folder window of a folder with no configuration.
    app.controller->openAtStart({junk});
    EXPECT_TRUE(test::finishReads());
    check.after("shell", "opened at start", nullptr);
    {
        shell::WelcomeWindow welcome(*app.controller);
        // While documents are open a welcome window closes itself half a
        // second after it shows; one on the test's stack must not delete
        // itself then, however long the steps below take.
        welcome.setAttribute(Qt::WA_DeleteOnClose, false);
        welcome.installMenus();
        welcome.setAttribute(Qt::WA_DontShowOnScreen);
        welcome.show();
        walk::settle();
        welcome.open({junk});
        EXPECT_TRUE(test::finishReads());
        check.after("shell", "dropped on the welcome window", &welcome);
        checkView(faults, "welcome window", welcome);
        // A file of a long name that cannot be opened: its failure line wraps.
        welcome.open({target});
        check.after("shell", "a long name dropped on the welcome window", &welcome);
        checkEdges(faults, "welcome window", welcome);
    }
    for (QWidget* window : RouteShell::documentWindows()) checkView(faults, "every window", *window);

    EXPECT_GT(app.panels.alerts, 20);
    EXPECT_EQ(faults.count(), 0u) << check.routes() << " routes followed; places that show a hostile name raw:\n"
                                  << faults.report();
}

}  // namespace
}  // namespace rigmere::test
