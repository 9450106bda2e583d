/*
 * Real intercom windows are run here over files generated in memory, and the tests check what the
 * windows select, show, paint, export and store. Small helpers build the file, the reader and a
 * notes store; a window given no store finds one by the file's system. Reading and exporting end
 * later than the call that starts them, so tests wait for them before looking at results. File
 * panels and alerts are replaced by a fake whose replies are queued before the call that asks.
 * Tests that keep notes on disk change process-wide settings and put them back at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <set>
#include <sstream>

#include "../../fixtures/intercom/ArcadiaGenerator.h"
#include "ExportWaits.h"
#include "FakePanels.h"
#include "Grab.h"
#include "ReadGate.h"
#include "ReadWaits.h"
#include "intercom/IntercomFile.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/EmptyState.h"
#include "windows/common/Faces.h"
#include "windows/common/StatTile.h"
#include "windows/common/LaidText.h"
#include "windows/common/ToneLabel.h"
#include "windows/intercom/IntercomChangeTableView.h"
#include "windows/intercom/IntercomCompareView.h"
#include "windows/intercom/IntercomExporter.h"
#include "windows/intercom/IntercomNotesCard.h"
#include "windows/intercom/IntercomOverview.h"
#include "windows/intercom/IntercomRolesCanvas.h"
#include "windows/intercom/IntercomRolesView.h"
#include "windows/intercom/IntercomShots.h"
#include "windows/intercom/IntercomSidebar.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/shell/model/ViewedDocument.h"

using namespace rigmere;
using Case = IntercomItem::Case;

namespace {

std::shared_ptr<const IntercomFile> fileOf(const std::string& bytes, const std::string& name) {
    return std::make_shared<const IntercomFile>(bytes, name, std::nullopt);
}
std::shared_ptr<const IntercomFile> save(const intercomtest::ShowOptions& options = {}) {
    return fileOf(intercomtest::showSave(options), "show.cca");
}

// The reader the windows use for a second file, such as one to compare with. It chooses in order:
// content that IntercomFile claims, then a name ending in .xml, which gives an empty preset
// whatever the bytes are, and otherwise an error for the user.
shell::Dispatch dispatch() {
    shell::Dispatch d;
    d.read = [](std::string_view data, const std::string& name, std::optional<Instant> modified) -> shell::Dispatch::Opened {
        if (IntercomFile::claims(data)) return std::make_shared<const IntercomFile>(data, name, modified);
        if (name.ends_with(".xml")) return Preset{};
        throw UserError("This is not a file Rigmere reads.");
    };
    d.attachNetwork = [](PresetIndex&) {};
    return d;
}

// A store kept in memory, so tests never share notes through the registry.
std::shared_ptr<NotesStore> memoryNotes(std::string system = "sys-4f2a", FileNotes notes = {}) {
    // The default system id is also the one the import test writes into its notes file, which
    // makes that file one of the same system. Change both together.
    return std::make_shared<NotesStore>(std::nullopt, "intercom", std::move(system), "Riverside Arena", std::move(notes),
                                        nullptr);
}

// Gives the enabled state of the export menu's items in menu order. The menu is never opened here,
// so the signal it would send is emitted by hand, to let the window bring the items up to date
// first. Separators are left out, so an index counts real items only.
std::vector<bool> enabledItems(IntercomWindow& window) {
    Q_EMIT window.exportMenu()->aboutToShow();
    std::vector<bool> out;
    for (QAction* action : window.exportMenu()->actions())
        if (!action->isSeparator()) out.push_back(action->isEnabled());
    return out;
}

// Gives a null string when the page is not the empty state, so a comparison with a title also
// fails if some other page is shown.
QString placeholderTitle(IntercomWindow& window) {
    auto* empty = dynamic_cast<EmptyState*>(window.page());
    return empty ? empty->title() : QString();
}

// A file that cannot be opened reads as empty, so a missing export shows up as a text that does
// not match.
std::string written(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

}  // namespace

TEST(IntercomWindow, SaveOpensOnTheOverviewWithItsExports) {
    // No item is passed, so the window chooses its first view itself.
    IntercomWindow window(save(), dispatch(), memoryNotes());
    EXPECT_EQ(window.selection(), IntercomItem::of(Case::overview));
    EXPECT_TRUE(dynamic_cast<IntercomOverview*>(window.page()));
    EXPECT_TRUE(window.exportButton()->isEnabled());
    // The window passes its tooltip through the same markup, so the plain text alone would not
    // match.
    EXPECT_EQ(window.exportButton()->toolTip(), CutTextTip::markup(QStringLiteral("The roles by department as a PDF, or as CSV")));
    // The two items that are off, at indexes 7 and 8, go with the missing comparison. The
    // comparison test below sees index 7 turn on once there is one.
    EXPECT_EQ(enabledItems(window), (std::vector<bool>{true, true, true, true, true, true, true, false, false, true}));
    EXPECT_EQ(window.searchField()->placeholderText(), QStringLiteral("Search roles, channels and logs"));
    // std::get throws if the exporter state is of another kind, which fails the test here rather
    // than on a wrong field.
    const auto state = std::get<shell::IntercomExportState>(window.menuState().exporter);
    EXPECT_TRUE(state.hasConfiguration);
    EXPECT_FALSE(state.hasComparison);
    EXPECT_FALSE(state.keepsNotes);  // a store kept in memory
}

TEST(IntercomWindow, EventLogAndSnapshotsOpenOnTheirLogs) {
    IntercomWindow log(fileOf(intercomtest::eventLogCsv(), "EventLogExport.csv"), dispatch());
    EXPECT_EQ(log.selection(), IntercomItem::of(Case::eventLog));
    EXPECT_FALSE(log.exportButton()->isEnabled());
    EXPECT_EQ(log.exportButton()->toolTip(),
              CutTextTip::markup(QStringLiteral("This file holds logs and no configuration, so there is nothing to export")));
    // These four views need a configuration. Selecting one in a file of logs is allowed, but it
    // leads to the placeholder instead of an empty page.
    for (Case which : {Case::overview, Case::roles, Case::channels, Case::compare}) {
        log.setSelection(IntercomItem::of(which));
        EXPECT_EQ(placeholderTitle(log), QStringLiteral("Choose a view"));
    }

    // Both archives hold the version entry, and only the first holds a log. So the first opens on
    // that log, while the second is still accepted as a file but has nothing to select.
    ziptest::ZipBuilder logs;
    logs.stored("etc/versionSW", "5\n").deflated("var/log/messages", "m\n");
    IntercomWindow unitLogs(fileOf(logs.build(), "logs.zip"), dispatch());
    EXPECT_EQ(unitLogs.selection(), IntercomItem::log("var/log/messages"));
    ziptest::ZipBuilder bare;
    bare.stored("etc/versionSW", "5\n");
    IntercomWindow nothing(fileOf(bare.build(), "bare.zip"), dispatch());
    EXPECT_FALSE(nothing.selection());
    EXPECT_EQ(placeholderTitle(nothing), QStringLiteral("Choose a view"));
}

TEST(IntercomWindow, ComparisonFromTheStartAndChosenLater) {
    // Ten roles here against the twelve of the default save, so the comparison is sure to find
    // changes.
    auto older = save({.roles = 10});
    // The pointer handed over points at the index but shares ownership of the whole file. The
    // index therefore stays valid for as long as the comparison keeps it, even if nothing else
    // holds the older file.
    IntercomWindow window(save(), dispatch(), memoryNotes(), IntercomItem::of(Case::roles),
                          std::shared_ptr<const IntercomIndex>(older, older->index()));
    ASSERT_TRUE(window.compare().diff());
    EXPECT_TRUE(window.compare().otherIsOlder());
    EXPECT_EQ(enabledItems(window)[7], true);
    const size_t changes = window.compare().diff()->changes.size();
    ASSERT_GT(changes, 0u);
    // The Compare row is the last of the sidebar's first section, and its badge carries the number
    // of changes.
    const auto& views = window.sidebar()->rows().model().sections.front().rows;
    EXPECT_EQ(views.back().badge, int(changes));

    // Choosing a file moves to the Compare page, even when it is refused.
    QTemporaryDir dir;
    const QString preset = dir.filePath("festival.xml");
    QFile out(preset);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The reader goes by the .xml name here, so this opens without error as a preset. The refusal
    // checked below comes from the comparison, which finds no configuration in it.
    out.write("<preset/>");
    // Closing the file puts the buffered bytes on disk before the window reads it.
    out.close();
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    fake.pathReplies.push_back(preset);
    // The window is moved to a role first, so that arriving on the Compare page can only be the
    // work of choosing a file.
    window.setSelection(IntercomItem::role(window.file().index()->roles().front().id));
    window.exporter().chooseCompareFile();
    EXPECT_EQ(window.selection(), IntercomItem::of(Case::compare));
    ASSERT_TRUE(test::finishReads());
    // The alert may come a little after the read has ended, so it is waited for on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.alerts.empty(); }));
    EXPECT_EQ(fake.alerts[0].message, QStringLiteral("festival.xml holds no Arcadia configuration to compare with."));
    // A refused file leaves the earlier comparison standing, with the same changes.
    EXPECT_EQ(window.compare().diff()->changes.size(), changes);
    ASSERT_EQ(fake.opens.size(), 1u);
    EXPECT_EQ(fake.opens[0].prompt, QStringLiteral("Compare"));
    // The choice is counted although the file was refused.
    EXPECT_EQ(window.exporter().compareChosen(), 1);
}

// At the window's least size the Compare page keeps all of itself in view:
// the seven tiles go on in a second row, and the table's After column stays
// inside the page, which never scrolls sideways.
TEST(IntercomWindow, TheComparePageFitsTheLeastWindowSize) {
    auto older = save({.roles = 10});
    IntercomWindow window(save(), dispatch(), memoryNotes(), IntercomItem::of(Case::compare),
                          std::shared_ptr<const IntercomIndex>(older, older->index()));
    // The window goes through showing, layout and visibility as usual but never appears on the
    // screen. Without show(), the isVisible() checks below would be false.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1181, 694);
    window.show();
    // Laying out can post further events, so the queue is run several times to let the sizes
    // settle.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    auto* page = dynamic_cast<IntercomCompareView*>(window.page());
    ASSERT_TRUE(page);
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll && scroll->isVisible());
    QWidget* viewport = scroll->viewport();
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_LE(scroll->widget()->width(), viewport->width());

    // Widgets given to deleteLater() stay children until their deferred delete is handled, and
    // processEvents() does not promise that. Left alone, they could be counted among the tiles.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the summary's earlier fillings
    QList<StatTile*> tiles;
    // A tile has no meta-object of its own, so it is found by its type.
    for (QWidget* child : page->findChildren<QWidget*>())
        if (auto* tile = dynamic_cast<StatTile*>(child); tile && tile->isVisible() && scroll->widget()->isAncestorOf(tile))
            tiles << tile;  // the summary shown
    ASSERT_EQ(tiles.size(), 7);
    // Tiles of one row share their top edge, so the number of different tops is the number of
    // rows. Five tiles at 20 and two at 110 would leave two entries in the set.
    std::set<int> rows;
    for (StatTile* tile : tiles) {
        // The tile is mapped into the viewport, since its own position is relative to its parent
        // and says nothing about the visible edge.
        const QRect shown(tile->mapTo(viewport, QPoint(0, 0)), tile->size());
        EXPECT_GE(shown.left(), 0);
        // QRect::right() is the last pixel inside, left + width - 1. In a viewport 900 wide, a
        // tile that ends at the edge has a right of 899.
        EXPECT_LE(shown.right(), viewport->width() - 1) << "a tile past the page's right edge";
        rows.insert(shown.top());
    }
    EXPECT_GE(rows.size(), 2u) << "seven tiles are wider than the page: they take a second row";

    IntercomChangeTableView* table = page->table();
    ASSERT_FALSE(table->rows().empty());
    const QRectF after = table->cellRect(0, IntercomChangeTableView::after);
    const QPoint tableLeft = table->mapTo(viewport, QPoint(0, 0));
    // The cell is a QRectF, whose right edge is left + width, so here the limit is the full
    // viewport width and not one less.
    EXPECT_LE(tableLeft.x() + after.right(), viewport->width());
    const QRectF before = table->cellRect(0, IntercomChangeTableView::before);
    EXPECT_GE(after.width(), 100);
    // The two value columns share the room evenly, so neither may be squeezed to make space for
    // the other.
    EXPECT_DOUBLE_EQ(after.width(), before.width());
    test::grabBoth(window, "intercom-compare-least-size");
}

TEST(IntercomWindow, SearchReachesSidebarAndRolesPageTrimmed) {
    auto file = save();
    IntercomWindow window(file, dispatch(), memoryNotes(), IntercomItem::of(Case::roles));
    window.resize(1440, 900);
    auto* roles = dynamic_cast<IntercomRolesView*>(window.page());
    ASSERT_TRUE(roles);
    EXPECT_EQ(roles->model().count, "12 roles");
    const std::string name = file->index()->roles().front().name;
    // Spaces before and a tab after the name: the query must hold the bare name, while the field
    // keeps what was typed.
    window.searchField()->setText(QString::fromStdString("  " + name + "\t"));
    EXPECT_EQ(window.query().raw(), name);
    // The same page, narrowed.
    EXPECT_EQ(window.page(), roles);
    // The search did not replace the page, so the pointer taken before it can still be read. The
    // count has gone from "12 roles" to the form "n of 12".
    EXPECT_NE(roles->model().count.text().find(" of 12"), std::string::npos);
    // The search holds from page to page.
    window.setSelection(IntercomItem::of(Case::channels));
    EXPECT_EQ(window.query().raw(), name);
}

TEST(IntercomWindow, RoleNameOpensTheRolePage) {
    auto file = save();
    IntercomWindow window(file, dispatch(), memoryNotes(), IntercomItem::of(Case::roles));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    // Runs the layout that show() asked for, so that the canvas has its final width before a
    // rectangle is taken from it.
    QApplication::processEvents();
    auto* roles = dynamic_cast<IntercomRolesView*>(window.page());
    ASSERT_TRUE(roles);
    const IntercomRole& first = file->index()->roles().front();
    // The rectangle is in the canvas's own coordinates, which is what the event's local position
    // needs. An empty one would mean the role is not on the page, and the click would prove
    // nothing.
    const QRectF name = roles->canvas()->nameRect(first.id);
    ASSERT_FALSE(name.isEmpty());
    // The release alone is enough: the canvas opens a role when the button goes up, without a
    // press sent first.
    QMouseEvent release(QEvent::MouseButtonRelease, name.center(), roles->canvas()->mapToGlobal(name.center()),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(roles->canvas(), &release);
    EXPECT_EQ(window.selection(), IntercomItem::role(first.id));
    window.hide();
}

TEST(IntercomWindow, PicturesOfTheRolesPage) {
    // The save is wrapped in a snapshot archive here, and the station note checked below has to
    // appear on the page.
    auto snapshot = fileOf(intercomtest::snapshotZip(intercomtest::showSave({.roles = 14, .keysPerRole = 7})), "support.zip");
    for (const auto& [item, name] : {std::pair{IntercomItem::of(Case::roles), "intercom-window-roles"},
                                     std::pair{IntercomItem::department("LX"), "intercom-window-department"}}) {
        IntercomWindow window(snapshot, dispatch(), memoryNotes(), item);
        window.resize(1440, 900);
        test::grabBoth(window, QString::fromUtf8(name));
        auto* roles = dynamic_cast<IntercomRolesView*>(window.page());
        ASSERT_TRUE(roles);
        EXPECT_TRUE(roles->model().stationNote);
        // Painting again at the same width measures nothing again.
        const long measured = roles->canvas()->measuredLines();
        EXPECT_GT(measured, 0);
        test::grabIn(window, QString::fromUtf8(name), false);
        EXPECT_EQ(roles->canvas()->measuredLines(), measured);
    }
}

TEST(IntercomWindow, OneSystemOneStoreAndClosingWritesPendingNotes) {
    QTemporaryDir home;
    // Set before any window is made, because a window without a given store takes one whose path
    // lies under this folder.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    // A scheduler that drops what it is given: after() hands back a token but never runs or keeps
    // the function. A notes file can then only come from an explicit flush, never from a timer
    // that happened to fire.
    struct NeverScheduler : NotesScheduler {
        Token after(std::chrono::milliseconds, std::function<void()>) override { return 1; }
        void cancel(Token) override {}
        Instant now() const override { return Instant::fromMillis(0); }
    };
    NotesStore::setScheduler(std::make_shared<NeverScheduler>());
    auto file = save();
    auto first = std::make_unique<IntercomWindow>(file, dispatch());
    IntercomWindow second(file, dispatch());
    // Neither window was given a store, and both show the same system, so they must share one
    // store object. Two stores would overwrite each other's notes.
    ASSERT_EQ(first->notes(), second.notes());
    EXPECT_TRUE(second.exporter().keepsNotes());
    FileNotes notes;
    notes.showName = "Summer Tour";
    first->notes()->setNotes(notes);
    // The path is copied, since the window it is reached through is destroyed before the file is
    // looked for.
    const std::string path = *first->notes()->path();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    first.reset();  // closing the window flushes, no waiting for the timer
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    // The remaining window still hears the store.
    notes.text = "more";
    // The text changes while the show name set through the first window is kept. The second
    // window's export name must follow that show name, although the window that typed it is gone.
    second.notes()->setNotes(notes);
    EXPECT_EQ(second.exporter().baseName(), "Summer Tour");

    // A save that names no system gets a store that writes nothing.
    IntercomWindow logs(fileOf(intercomtest::eventLogCsv(), "EventLogExport.csv"), dispatch());
    EXPECT_FALSE(logs.notes()->path());
    // The scheduler is shared by the whole process. Left in place, it would keep the timed writing
    // of notes from happening in later tests.
    NotesStore::setScheduler(nullptr);
    qunsetenv("XDG_DATA_HOME");
}

TEST(IntercomWindow, ExportsWriteAndReportThroughTheAlert) {
    QTemporaryDir dir;
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    auto file = save();
    IntercomWindow window(file, dispatch(), memoryNotes());

    // The reply has to be queued before the export asks for a path. The fake records the request
    // as well, so the suggested name can be checked afterwards.
    fake.pathReplies.push_back(dir.filePath("roles.csv"));
    window.exporter().exportCSV(IntercomCSVKind::settings);
    ASSERT_TRUE(test::finishExports());
    ASSERT_EQ(fake.saves.size(), 1u);
    EXPECT_EQ(fake.saves[0].suggestedName, QStringLiteral("Riverside Arena - Intercom Role Settings.csv"));
    // The expected text is made straight from the same index with empty notes, so this checks that
    // the export writes exactly those bytes and not how the list itself is built.
    EXPECT_EQ(written(dir.filePath("roles.csv")), CSV::intercom(IntercomCSVKind::settings, *file->index(), {}, nullptr));

    // Nothing typed: no panel, the alert says so; dismissing clears it.
    window.exporter().exportNotes();
    EXPECT_EQ(fake.saves.size(), 1u);
    ASSERT_EQ(fake.alerts.size(), 1u);
    EXPECT_EQ(fake.alerts[0].title, QStringLiteral("Nothing to export"));
    // The fake answers the alert at once, and by then the exporter has cleared its message.
    EXPECT_FALSE(window.exporter().errorMessage());

    // A folder that cannot be written into.
    fake.pathReplies.push_back(dir.filePath("missing/folder/x.csv"));
    // The panel is answered as before, so the export starts. It fails only on writing, because the
    // folder does not exist, and the alert is there once the exports have finished.
    window.exporter().exportCSV(IntercomCSVKind::roles);
    ASSERT_TRUE(test::finishExports());
    ASSERT_EQ(fake.alerts.size(), 2u);
    EXPECT_EQ(fake.alerts[1].title, QStringLiteral("Export failed"));
    EXPECT_TRUE(fake.alerts[1].message.startsWith(QStringLiteral("Could not write x.csv: ")));

    // The changes exports do nothing without a comparison.
    window.exporter().exportChangesPDF();
    window.exporter().exportChangesCSV();
    // The two panels are those of the settings export and of the failed roles export. The calls
    // for changes added none.
    EXPECT_EQ(fake.saves.size(), 2u);
}

TEST(IntercomWindow, ImportOfTheSameSystemIntoEmptyNotesAsksNothing) {
    QTemporaryDir dir;
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    IntercomWindow window(save(), dispatch(), memoryNotes());
    FileNotes handed;
    handed.showName = "Handed";
    const QString path = dir.filePath("notes.json");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The kind and the system id are those of the window's store, and that store is still empty.
    // Nothing would be lost and nothing is in doubt, so the notes are taken over without an alert.
    out.write(QByteArray::fromStdString(NotesFile::encode({1, "intercom", "sys-4f2a", "Riverside Arena", handed})));
    out.close();
    fake.pathReplies.push_back(path);
    window.exporter().importNotes();
    ASSERT_TRUE(test::finishReads());
    EXPECT_TRUE(fake.alerts.empty());
    // The whole notes value is compared, so a field lost in writing or reading would show here as
    // well.
    EXPECT_EQ(window.notes()->notes(), handed);

    // Not a notes file.
    const QString other = dir.filePath("other.json");
    QFile bad(other);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Well-formed JSON, but with none of the fields of a notes file. The refusal is thus for what
    // the file holds and not for its syntax.
    bad.write("{\"x\": 1}");
    bad.close();
    fake.pathReplies.push_back(other);
    window.exporter().importNotes();
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(fake.alerts.size(), 1u);
    EXPECT_EQ(fake.alerts[0].title, QStringLiteral("Could not import those notes"));
    EXPECT_EQ(fake.alerts[0].message,
              QStringLiteral("other.json: This is not a Rigmere notes file (the .json that Export Notes writes)."));
}

// Runs the picture series into a temporary folder and checks it by the lines the camera reports,
// not by the pixels.
TEST(IntercomWindow, RenderShotsOfASave) {
    QTemporaryDir dir;
    std::ostringstream out;
    RenderCamera camera(dir.path().toStdString(), out, CameraTiming{1, 1});
    RenderShots::Environment environment;
    environment.shotHeight = 600;
    photographIntercom(camera, environment, save(), FileNotes{}, nullptr, dispatch());
    std::istringstream lines(out.str());
    std::vector<std::string> names;
    // A reported line has the file name first and details after two spaces, so the cut leaves
    // "shot intercom-overview-light.png". A line without two spaces is kept whole, since substr()
    // with npos takes everything.
    for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find("  ")));
    // The count and the two ends pin the series down: adding or dropping a picture means changing
    // this number.
    ASSERT_EQ(names.size(), 22u);
    EXPECT_EQ(names.front(), "shot intercom-overview-light.png");
    EXPECT_EQ(names.back(), "shot intercom-search-dark.png");
}

// Hundreds of roles: every line guessed, only the lines painted measured,
// and a measured line stands where measuring every line above it puts it.
TEST(IntercomWindow, RolesCanvasMeasuresOnlyTheLinesItPaints) {
    // The departments are taken by pointer from this file's index, so the file has to live as long
    // as the model and the canvases.
    const IntercomFile file(intercomtest::showSave({.roles = 400, .channels = 40, .keysPerRole = 12}), "big.cca",
                            std::nullopt);
    std::vector<const IntercomDepartment*> all;
    for (const auto& d : file.index()->departments()) all.push_back(&d);
    const IntercomRolesModel model(*file.index(), all, Query(), nullptr);
    // Lines are counted over all blocks, and this sum is what the fully measured canvas must reach
    // below.
    size_t lines = 0;
    for (const auto& block : model.blocks) lines += block.rows.size();
    ASSERT_GE(lines, 400u);
    const int width = 1180;

    // Two canvases over one model: the first is painted one screen deep, the second is made to
    // measure everything. Comparing the two shows whether the short way gives the same places.
    IntercomRolesCanvas painted, whole;
    for (IntercomRolesCanvas* canvas : {&painted, &whole}) {
        canvas->setModel(&model);
        // Asking for the height needs every line's depth, and this is where guesses stand in for
        // measuring.
        canvas->resize(width, canvas->heightForWidth(width));
        EXPECT_EQ(canvas->measuredLines(), 0);  // guessed, not measured
    }
    QImage screen(width, 900, QImage::Format_ARGB32_Premultiplied);
    painted.render(&screen, QPoint(), QRegion(0, 0, width, 900));
    const long shown = painted.measuredLines();
    EXPECT_GT(shown, 0);
    // With lines at least 20 deep, 900 points hold 45, so fewer than 45 measured lines out of 400
    // or more means that only the visible part was measured.
    EXPECT_LT(shown, 900 / 20);  // a line is at least 20 points deep
    painted.render(&screen, QPoint(), QRegion(0, 0, width, 900));
    EXPECT_EQ(painted.measuredLines(), shown);  // painting again measures nothing again

    // The whole canvas measured line by line down to the last role.
    const int64_t last = model.blocks.back().rows.back().roleId;
    // To give the true place of the last role, the canvas has to measure each line above it, so
    // this one call measures them all.
    EXPECT_FALSE(whole.nameRect(last).isEmpty());
    EXPECT_EQ(whole.measuredLines(), long(lines));
    // The lines painted stand where the wholly measured ones do.
    const auto& rows = model.blocks.front().rows;
    // Only the first three roles are compared, as they lie within the painted part. The second
    // condition keeps the loop inside a block with fewer rows.
    for (size_t r = 0; r < 3 && r < rows.size(); ++r)
        EXPECT_EQ(painted.nameRect(rows[r].roleId), whole.nameRect(rows[r].roleId)) << "role " << r;
    // Asking for their places must not have measured anything more on the painted canvas.
    EXPECT_EQ(painted.measuredLines(), shown);  // those lines were measured when painted
}

// A page of many roles has its tables made away from the window: while the
// pages' line is held the page shows its heading alone, and a search typed
// leaves the tables shown as they were; then it shows the tables a page
// made at once shows for that search, the same roles in the same order with
// the same texts. A page left meanwhile drops what comes for it.
TEST(IntercomWindow, TheTablesOfManyRolesAreMadeAwayFromTheWindow) {
    // Forty more than the number of roles still made at once, so the page has to take the slower
    // way. Being tied to the constant, the test holds if the limit is changed.
    const int roles = int(IntercomRolesModel::madeAtOnceUpTo) + 40;
    const auto file = save({.roles = roles, .channels = 16, .keysPerRole = 4});
    std::vector<const IntercomDepartment*> all;
    for (const auto& d : file->index()->departments()) all.push_back(&d);
    // Builds the same model directly, on this thread, and compares count and blocks with what the
    // page shows. The number of blocks is returned so that the caller can rule out two empty
    // models being equal.
    const auto madeAtOnce = [&](const IntercomRolesModel& shown, const char* search) {
        const IntercomRolesModel atOnce(*file->index(), all, Query(search), nullptr);
        EXPECT_EQ(shown.count, atOnce.count) << search;
        EXPECT_TRUE(shown.blocks == atOnce.blocks) << search;
        return atOnce.blocks.size();
    };
    const int64_t firstRole = file->index()->departments().front().roles.front().id;
    IntercomWindow window(file, dispatch(), memoryNotes(), IntercomItem::of(Case::overview));
    window.resize(1440, 900);
    // A QPointer becomes null when the page is deleted. The checks on it below therefore tell
    // whether the page is still alive, which a plain pointer could not.
    QPointer<IntercomRolesView> page;
    {
        QObject holder;
        test::Latch pages;
        // This job waits on the latch and so occupies the pages' line. Tables asked for after it
        // stay behind it until the latch opens, which makes the state in between last long enough
        // to be checked.
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        window.setSelection(IntercomItem::of(Case::roles));
        page = dynamic_cast<IntercomRolesView*>(window.page());
        ASSERT_TRUE(page);
        // Gives the window's own thread every chance to finish the tables. If they were made
        // there, they would be shown after this.
        QApplication::processEvents();
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->tablesShown()) << "the tables were made on the window's thread";
        EXPECT_EQ(page->model().title, "Roles");
        EXPECT_TRUE(page->model().blocks.empty());
        EXPECT_TRUE(page->canvas()->nameRect(firstRole).isEmpty());
        // The latch must open before the wait: finishReads() would otherwise be waiting for a job
        // that cannot end.
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->tablesShown());
    EXPECT_EQ(page->query().raw(), "");
    // Without a search each department has its block, so the number of blocks is that of the
    // departments.
    EXPECT_EQ(madeAtOnce(page->model(), ""), file->index()->departments().size());
    EXPECT_FALSE(page->canvas()->nameRect(firstRole).isEmpty());
    // A copy, kept to show that the count on the page does not move while the searched tables are
    // still being made.
    const ShownText everyRole = page->model().count;
    {
        QObject holder;
        test::Latch pages;
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        // Five searches follow one another while the line is held. What counts in the end is the
        // last, "chief"; none of the shorter ones may remain on the page.
        for (const char* typed : {"c", "ch", "chi", "chie", "chief"})
            window.searchField()->setText(QString::fromUtf8(typed));
        QApplication::processEvents();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->query().raw(), "") << "the tables were made on the window's thread";
        EXPECT_EQ(page->model().count, everyRole);
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    ASSERT_TRUE(page);
    EXPECT_EQ(page->window(), &window);
    EXPECT_EQ(page->query().raw(), "chief");
    // More than zero blocks, so the search has found roles and the comparison is not one of two
    // empty pages.
    EXPECT_GT(madeAtOnce(page->model(), "chief"), 0u);
    EXPECT_NE(page->model().count.text().find(" of "), std::string::npos);
    {
        QObject holder;
        test::Latch pages;
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        // Clearing the search asks for new tables, and leaving the page right after makes them
        // unwanted while they are still waiting.
        window.searchField()->clear();
        window.setSelection(IntercomItem::of(Case::overview));
        // Carries out the page's pending deletion now, so that the page is gone before its tables
        // are made.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(page);
        pages.open();
        // The waiting work now runs with its page already deleted, and must end without touching
        // it.
        ASSERT_TRUE(test::finishReads());
    }
    EXPECT_TRUE(dynamic_cast<IntercomOverview*>(window.page()));
}

TEST(IntercomWindow, RoleLinesWrapTheirUnitsAndStations) {
    auto file = save();
    IntercomWindow window(file, dispatch(), memoryNotes(), IntercomItem::of(Case::roles));
    window.resize(1440, 900);
    auto* roles = dynamic_cast<IntercomRolesView*>(window.page());
    ASSERT_TRUE(roles);
    ASSERT_GE(roles->model().blocks.front().rows.size(), 2u);
    // The first role's units and station: one short line each, then each far
    // longer than the device column, ending in the word that must be read.
    IntercomRolesModel shortLines = roles->model();
    // Changed before the model is copied below, so both models have the same rows and differ only
    // in these two texts.
    auto& first = shortLines.blocks.front().rows.front();
    first.units = IntercomRolesModel::Text{"Pack 3", std::nullopt};
    first.held = IntercomRolesModel::Text{"Pack 4", std::nullopt};
    IntercomRolesModel longLines = shortLines;
    auto& wrapped = longLines.blocks.front().rows.front();
    wrapped.units = IntercomRolesModel::Text{"Beltpack 12, Beltpack 14, Beltpack 15, Beltpack 16 (offline)", std::nullopt};
    wrapped.held = IntercomRolesModel::Text{"Remote Station 1 LX Desk, Remote Station 2 FOH (offline)", std::nullopt};

    const double width = 1200;
    // The canvases are given the address of their model, so the models are declared first and
    // outlive them.
    IntercomRolesCanvas shortCanvas, longCanvas;
    shortCanvas.setModel(&shortLines);
    longCanvas.setModel(&longLines);
    shortCanvas.resize(int(width), shortCanvas.heightForWidth(int(width)));
    longCanvas.resize(int(width), longCanvas.heightForWidth(int(width)));
    const QFont unitFace = Faces::mono(10);
    // The room is the device column less 8, and the face is the one for units. The expected depth
    // is right only while the canvas lays these texts out with the same values.
    const double room = IntercomRolesModel::deviceWidth - 8;
    // Each long line takes the lines it needs, whole: nothing is cut.
    const LaidText units(shownText(wrapped.units->text), unitFace, room, 0);
    const LaidText held(shownText(wrapped.held->text), unitFace, room, 0);
    // At least four lines for two texts, so wrapping did take place. With one line each the sum
    // would be 2, and the depth check below would prove little.
    ASSERT_GE(units.lineCount() + held.lineCount(), 4);
    ASSERT_FALSE(units.isCut() || held.isCut());
    // The role's line is deep enough for the device and every wrapped line.
    const int64_t second = longLines.blocks.front().rows[1].roleId;
    // The device name's line, a gap of 2, then the two wrapped texts. With a name line of 15 and
    // two texts of 26 each, that makes 15 + 2 + 26 + 26 = 69.
    const double deviceDepth = QFontMetricsF(Faces::sans(12)).height() + 2 + units.height() + held.height();
    // The distance between the tops of two neighbouring names is the depth of the upper role's
    // line.
    EXPECT_GE(longCanvas.nameRect(second).top() - longCanvas.nameRect(wrapped.roleId).top(), deviceDepth);
    // Short lines stay one line each: the next role moves down only for the long ones.
    EXPECT_GT(longCanvas.nameRect(second).top(), shortCanvas.nameRect(second).top());
    test::grabIn(longCanvas, QStringLiteral("intercom-roles-wrapped"), false);
}

TEST(IntercomWindow, AnUnbrokenLabelOfThirtyThousandLettersTakesNoWidthFromTheOverview) {
    // No space anywhere, so wrapping at words cannot shorten it. Taken at its natural width, it
    // would push the page far past the window.
    const std::string blob(30000, 'W');
    intercomtest::ShowOptions options;
    options.name = blob;
    IntercomWindow window(fileOf(intercomtest::showSave(options), "show.cca"), dispatch(), memoryNotes());
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    QApplication::processEvents();
    auto* overview = dynamic_cast<IntercomOverview*>(window.page());
    ASSERT_TRUE(overview);
    // Applies the layout at once instead of waiting for a posted request, so that the widths read
    // below are final.
    overview->layout()->activate();
    QApplication::processEvents();
    const QWidget* viewport = overview->scrollArea()->viewport();
    // The page body stays within the view; the notes card keeps a real share.
    EXPECT_LE(overview->scrollArea()->widget()->width(), viewport->width());
    // A third of the view is the least the card may have: in a view 1200 wide, 400.
    EXPECT_GE(overview->notesCard()->width(), viewport->width() / 3);
    const QRect table(overview->departmentsTable()->mapTo(viewport, QPoint()), overview->departmentsTable()->size());
    EXPECT_LE(table.right(), viewport->width());
    // The title keeps the whole name but asks no width for it: it is shown cut with "…".
    EXPECT_EQ(overview->title().size(), qsizetype(blob.size()));
    // The minimum has to stay under the window's 1440, or the name would force the window wider.
    EXPECT_LT(overview->minimumSizeHint().width(), 1440);
    test::grabBoth(window, QStringLiteral("intercom-overview-unbroken-label"));
}

// One channel label of 100,000 letters without a break, the case that held
// the window for seconds: every page of the sidebar, a search typed and
// erased on the Channels page and on the channel's own page, and the window
// closed, all well within a bound seconds below what laying the whole label
// out took; the overview's fact that quotes the label keeps to six lines.
TEST(IntercomWindow, OneVeryLongLabelCostsEveryPageOnlyWhatItShows) {
    intercomtest::ShowOptions options;
    options.firstChannelLabel = std::string(100000, 'P');
    QElapsedTimer clock;
    // Started before the file is made, so the time covers reading it, building the window,
    // painting, searching and closing.
    clock.start();
    auto window = std::make_unique<IntercomWindow>(fileOf(intercomtest::showSave(options), "show.cca"), dispatch(),
                                                   memoryNotes());
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(1520, 960);
    window->show();
    QApplication::processEvents();
    auto* overview = dynamic_cast<IntercomOverview*>(window->page());
    ASSERT_TRUE(overview);
    int quoting = 0;
    for (const ToneLabel* label : overview->findChildren<ToneLabel*>()) {
        // Only labels that may break anywhere and quote a run of the letters are held to the
        // limit. A label with another fit is passed over, even if it contains the run.
        if (!label->text().contains(QStringLiteral("PPPPPPPP")) || label->fit() != ToneLabel::Fit::wrapAnywhere) continue;
        ++quoting;
        // Six line heights rounded up, with one pixel to spare. At a line height of 15.5 that is
        // 93 + 1 = 94.
        EXPECT_LE(label->height(), std::ceil(6 * QFontMetricsF(label->font()).height()) + 1);
    }
    // Without this the loop could find no such label and pass without checking anything.
    EXPECT_GE(quoting, 1);
    test::grabBoth(*window, QStringLiteral("intercom-overview-very-long-label"));

    // The items are copied out before the first selection, so whatever a change of page does to
    // the sidebar's rows cannot disturb the loop.
    std::vector<IntercomItem> items;
    for (const auto& section : window->sidebar()->rows().model().sections)
        for (const auto& row : section.rows) items.push_back(row.item);
    for (const IntercomItem& item : items) {
        window->setSelection(item);
        // Grabbing forces the page to be laid out and painted, so its cost falls within the
        // measured time and is not put off.
        window->grab();
    }
    for (const IntercomItem& item : {IntercomItem::of(Case::channels), IntercomItem::channel(1)}) {
        window->setSelection(item);
        // Typing and erasing: each step is a new search and a new painting, and the last, empty
        // one brings back the full page.
        for (const char* text : {"p", "pp", "ppp", "pp", "p", ""}) {
            window->searchField()->setText(QString::fromLatin1(text));
            window->grab();
        }
    }
    QApplication::processEvents();
    test::grabBoth(*window, QStringLiteral("intercom-channel-very-long-label"));
    window->close();
    // The window is destroyed before the clock is read, so the time taken to tear it down counts
    // too.
    window.reset();
    // Generous for a sanitizer build on a busy machine: the label laid out
    // whole took minutes here.
    EXPECT_LT(clock.elapsed(), 60000);
}

// The notes kept for a system are Rigmere's own: no list is written over
// them, and notes that could not be read are reported where they show.
TEST(IntercomWindow, TheNotesFileIsNeverExportedOverAndADamagedOneIsReported) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    auto file = save();
    FileNotes kept;
    kept.showName = "Summer Tour";
    {
        // Made without a store, so its notes are kept on disk and there is a file the export could
        // hit.
        IntercomWindow window(file, dispatch());
        window.notes()->setNotes(kept);
        // Writes the notes now, without waiting for the store's timer.
        window.notes()->flush();
        const QString notesFile = QString::fromStdString(*window.notes()->path());
        ASSERT_TRUE(QFile::exists(notesFile));
        // The panel answers with the notes file itself, as if the user had picked it as the place
        // for the list.
        fake.pathReplies.push_back(notesFile);
        window.exporter().exportCSV(IntercomCSVKind::channels);
        ASSERT_TRUE(test::finishExports());
        ASSERT_EQ(fake.alerts.size(), 1u) << "the refusal, and no question before it";
        EXPECT_EQ(fake.alerts[0].title, QStringLiteral("Export failed"));
        EXPECT_TRUE(fake.alerts[0].message.contains(QStringLiteral("it is inside Rigmere\u2019s notes folder")))
            << fake.alerts[0].message.toStdString();
        QFile written(notesFile);
        // Read back from disk to show that the refused export left the notes as they were.
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().contains("Summer Tour"));
    }

    // Notes spoilt some other way: the window says what became of them.
    const std::string damaged = NotesStore::url("intercom", file->index()->system().systemId);
    {
        QFile out(QString::fromStdString(damaged));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A byte order mark and two lines of a list, which cannot be read as notes. The N after
        // \xBF is no hex digit and so ends the escape; a heading beginning with A to F would be
        // taken into it.
        out.write("\xEF\xBB\xBFNumber,Name\r\n1,PL\r\n");
    }
    // The path from NotesStore::url() follows this variable, so the same call gives the first
    // folder's file before this line and one under "again" after it. The new path has had no store
    // in this process yet.
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/again")).toUtf8());
    // QFile::copy() makes no folders, so the place for the copy has to exist first.
    QDir().mkpath(home.path() + QStringLiteral("/again/Rigmere/Notes"));
    QFile::copy(QString::fromStdString(damaged),
                QString::fromStdString(NotesStore::url("intercom", file->index()->system().systemId)));
    // Opened only after the damaged copy is in place, as the window takes its notes when it is
    // made.
    IntercomWindow reopened(file, dispatch());
    reopened.resize(1440, 900);
    // The window has to be shown, since isVisible() is false for a label inside a hidden window.
    reopened.show();
    QApplication::processEvents();
    auto* overview = dynamic_cast<IntercomOverview*>(reopened.page());
    ASSERT_TRUE(overview);
    ToneLabel* problem = overview->notesCard()->problemText();
    test::grabBoth(reopened, QStringLiteral("intercom-overview-notes-set-aside"));
    EXPECT_TRUE(problem->isVisible());
    // Only the beginning is compared, because the message goes on with the name the file was
    // given.
    EXPECT_TRUE(problem->text().startsWith(
        QStringLiteral("The notes kept for this system could not be read, and were set aside as ")))
        << problem->text().toStdString();
    qunsetenv("XDG_DATA_HOME");
}
