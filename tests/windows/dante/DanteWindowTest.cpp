/*
 * Drives a complete DanteWindow the way a user would, through its search field, sidebar, menus,
 * trail and mouse, and checks which page, selection and history result. A test builds a
 * PresetIndex in memory, hands it to a Shown that lays the window out off the screen, then acts on
 * it and reads back its public state. Tests that open file panels or expect alerts first put a
 * FakePanels in scope, queue the paths it should answer with, and wait for the read or write to
 * finish before checking. Pages are replaced as the selection changes, so the tests fetch page()
 * again after a move and cast it to the type they expect.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "ExportWaits.h"
#include "FakePanels.h"
#include "Grab.h"
#include "ReadWaits.h"
#include "PatchRig.h"
#include "preset/PresetCsv.h"
#include "windows/common/EmptyState.h"
#include "windows/dante/ComparePage.h"
#include "windows/dante/DanteSidebar.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/DevicePage.h"
#include "windows/dante/PDFOptionsAccessory.h"
#include "windows/dante/SearchPage.h"
#include "windows/dante/TrailStrip.h"
#include "diagrams/render/FlowPalette.h"
#include "windows/dante/panes/MapSheetView.h"
#include "windows/dante/panes/MapView.h"
#include "windows/dante/panes/NetMapSheetView.h"
#include "windows/dante/panes/NetworkMapView.h"
#include "PaneKit.h"

using namespace rigmere;
using C = SidebarItem::Case;

namespace {

// Builds the small preset that many of the tests share; their expected counts and titles follow
// from it, so a change here ripples through them. A feed reads transmitter, receiver, channel
// count. FOH Console and Stage Box 2 feed each other and so both transmit and receive, Stage Box 1
// only transmits, Monitor Desk only receives and Idle Amp does neither, which gives the four
// sections by role. Wireless Rack appears in a feed but not among the devices, which makes it a
// transmitter known by subscription alone.
std::shared_ptr<const PresetIndex> rig(bool snapshot = false) {
    Preset preset = patchrig::preset({"Stage Box 1", "Stage Box 2", "FOH Console", "Monitor Desk", "Idle Amp"},
                                     {{"Stage Box 1", "FOH Console", 6},
                                      {"Stage Box 2", "FOH Console", 4},
                                      {"Stage Box 1", "Monitor Desk", 4},
                                      {"FOH Console", "Stage Box 2", 2},
                                      {"Wireless Rack", "Monitor Desk", 2}});
    // The suggested export names start with this name, not with the file name below it.
    preset.name = "Main rig";
    preset.fileName = "main-rig.xml";
    // Index 2 is FOH Console, by the order of the names above. Its maker differs from the others'
    // so that grouping by manufacturer gives it a section of its own.
    preset.devices[2].manufacturerName = "Larkspur";
    preset.devices[2].modelName = "LX-48";
    preset.devices[2].clockPriority.preferred = "true";
    // The label takes the place of "Out 1" in the search, so a query for "out 1" finds four
    // transmit channels rather than five.
    preset.devices[2].txChannels[0].label = "Vox Lead";
    // An empty maker puts Idle Amp under "Unknown maker" when the sidebar groups by manufacturer.
    preset.devices[4].manufacturerName = "";
    // An empty LiveSnapshot is enough: its presence alone brings in the Events view and the Events
    // CSV item.
    if (snapshot) preset.live = LiveSnapshot{};
    return std::make_shared<const PresetIndex>(std::move(preset));
}

// Owns one window, laid out at a fixed size, for the length of a test. Passing std::nullopt as the
// first page opens the window with nothing selected, which is a different state from opening on
// the overview.
struct Shown {
    explicit Shown(std::shared_ptr<const PresetIndex> index,
                   std::optional<SidebarItem> first = SidebarItem::of(C::overview))
        : window(std::move(index), std::move(first)) {
        window.resize(1280, 800);
        // Has to be set before show(): Qt then goes through showing and laying out the widget
        // without putting it on the screen, so sizes, scroll ranges and grabs are real.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
    }
    DanteWindow window;
};

// Lists the export menu's items in order, with " (off)" after a disabled one, so a single
// comparison checks titles, order and enabled state together. Separators are left out, so an index
// into the result counts items only.
std::vector<std::string> exportItems(DanteWindow& window) {
    // QMenu emits this just before it pops up. The menu is never popped up here, so the signal is
    // sent by hand to let the window bring the items up to date before they are read.
    Q_EMIT window.exportMenu()->aboutToShow();
    std::vector<std::string> out;
    for (QAction* action : window.exportMenu()->actions())
        if (!action->isSeparator())
            out.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (off)"));
    return out;
}

// Finds an export action by its exact text, including the "…" character, which is why the title is
// decoded as UTF-8. The result is nullptr when no action matches.
QAction* exportItem(DanteWindow& window, const char* title) {
    Q_EMIT window.exportMenu()->aboutToShow();
    for (QAction* action : window.exportMenu()->actions())
        if (action->text() == QString::fromUtf8(title)) return action;
    return nullptr;
}

}  // namespace

TEST(DanteWindow, OpensOnTheOverviewWithTheSidebar) {
    Shown shown(rig());
    DanteWindow& window = shown.window;
    EXPECT_EQ(window.selection(), SidebarItem::of(C::overview));
    // The first page counts as a step in the history, yet Back stays disabled because nothing
    // comes before it.
    EXPECT_EQ(window.navigator().history(), std::vector<SidebarItem>{SidebarItem::of(C::overview)});
    EXPECT_FALSE(window.backButton()->isEnabled());
    EXPECT_FALSE(window.forwardButton()->isEnabled());
    EXPECT_EQ(window.trailStrip(), nullptr);
    EXPECT_EQ(window.searchField()->placeholderText(), QStringLiteral("Search devices and channels"));
    const auto& sections = window.sidebar()->model().sections;
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].header, "Transmit & receive · 2");
    test::grabBoth(window, QStringLiteral("dante-window-overview"));
}

// Without a first page the history starts empty, so when the search text is cleared there is no
// earlier page to return to and the window settles on the overview.
TEST(DanteWindow, NoFirstPageShowsChooseADevice) {
    Shown shown(rig(), std::nullopt);
    auto* empty = dynamic_cast<EmptyState*>(shown.window.page());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QStringLiteral("Choose a device"));
    EXPECT_TRUE(shown.window.navigator().history().empty());
    shown.window.searchField()->setText(QStringLiteral("box"));
    EXPECT_EQ(shown.window.selection(), SidebarItem::of(C::search));
    shown.window.searchField()->clear();
    EXPECT_EQ(shown.window.selection(), SidebarItem::of(C::overview));
}

TEST(DanteWindow, SearchPageComesAndGoesWithTheText) {
    Shown shown(rig());
    DanteWindow& window = shown.window;
    window.searchField()->setText(QStringLiteral("out 1"));
    EXPECT_EQ(window.selection(), SidebarItem::of(C::search));
    auto* page = dynamic_cast<SearchPage*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->hits().txHits.size(), 4u);  // "Out 1" of every device but FOH's, which is "Vox Lead"
    EXPECT_FALSE(page->hits().rxHits.empty());
    test::grabBoth(window, QStringLiteral("dante-window-search"));

    // A transmit hit opens its device on the transmit view with the channel.
    int txLine = -1;
    // The page's lines are not all transmit hits, so the first line of that kind is looked up
    // instead of assuming a position. The line's hit field is then an index into txHits, while
    // click() takes the index of the line.
    for (size_t i = 0; i < page->lineCount(); ++i)
        if (page->line(i).kind == SearchPage::Line::Kind::tx) {
            txLine = int(i);
            break;
        }
    ASSERT_GE(txLine, 0);
    // Copied into a string before the click, because the click replaces the search page that the
    // hits belong to.
    const std::string device(page->hits().txHits[page->line(size_t(txLine)).hit].device);
    page->click(txLine);
    EXPECT_EQ(window.selection(), SidebarItem::device(device));
    // The device page took the focus up: transmit view, channel listed.
    EXPECT_FALSE(window.navigator().focus);
    auto* devicePage = dynamic_cast<DevicePage*>(window.page());
    ASSERT_TRUE(devicePage);
    EXPECT_EQ(devicePage->model().mode, DeviceMode::transmit);
    EXPECT_FALSE(devicePage->model().patchedOnly);

    // Typing on a device page stays there; clearing leaves it there too.
    window.searchField()->setText(QStringLiteral("out 2"));
    EXPECT_EQ(window.selection(), SidebarItem::device(device));
    window.searchField()->clear();
    EXPECT_EQ(window.selection(), SidebarItem::device(device));
}

TEST(DanteWindow, SearchPictures) {
    Shown shown(rig());
    shown.window.searchField()->setText(QStringLiteral("xyz"));
    auto* page = dynamic_cast<SearchPage*>(shown.window.page());
    ASSERT_TRUE(page);
    ASSERT_GT(page->lineCount(), 0u);
    EXPECT_EQ(page->line(0).text, "Nothing in this save matches \u201cxyz\u201d.");
    test::grabBoth(shown.window, QStringLiteral("dante-window-search-nothing"));

    // A lone space holds nothing to search for, so the search page is selected explicitly and
    // shows its prompt rather than a "nothing matches" line. The EmptyState sits inside the
    // SearchPage here, hence findChild instead of a cast of the page itself.
    shown.window.searchField()->setText(QStringLiteral(" "));
    shown.window.setSelection(SidebarItem::of(C::search));
    auto* empty = shown.window.page()->findChild<EmptyState*>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QStringLiteral("Search the patch"));
}

TEST(DanteWindow, BackForwardAndTheTrail) {
    Shown shown(rig());
    DanteWindow& window = shown.window;
    window.open("Stage Box 1");
    EXPECT_EQ(window.trailStrip(), nullptr) << "one device is no trail";
    window.open("FOH Console");
    ASSERT_NE(window.trailStrip(), nullptr);
    const auto& entries = window.trailStrip()->entries();
    // The trail lists devices only: the overview is in the history but has no entry here.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0].current);
    EXPECT_TRUE(entries[1].current);
    EXPECT_EQ(entries[0].tooltip, "Back to Stage Box 1");
    test::grabBoth(window, QStringLiteral("dante-window-trail"));

    EXPECT_TRUE(window.backButton()->isEnabled());
    window.backButton()->click();
    EXPECT_EQ(window.selection(), SidebarItem::device("Stage Box 1"));
    EXPECT_TRUE(window.forwardButton()->isEnabled());
    window.forwardButton()->click();
    EXPECT_EQ(window.selection(), SidebarItem::device("FOH Console"));
    // The three are the overview, Stage Box 1 and FOH Console. Back and Forward move within the
    // history and add nothing to it.
    EXPECT_EQ(window.navigator().history().size(), 3u);

    // The argument is an index into the trail's entries, not into the history: 0 is Stage Box 1
    // here, whereas the history begins with the overview.
    window.trailStrip()->press(0);
    EXPECT_EQ(window.selection(), SidebarItem::device("Stage Box 1"));

    // A transmitter only named by subscriptions opens as absent; a name no
    // one knows changes nothing.
    window.open("Wireless Rack");
    auto* absent = dynamic_cast<EmptyState*>(window.page());
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->title(), QStringLiteral("Absent when saved"));
    EXPECT_TRUE(absent->description().startsWith(QStringLiteral("Wireless Rack was not visible")));
    test::grabBoth(window, QStringLiteral("dante-window-absent"));
    window.open("Nobody");
    EXPECT_EQ(window.selection(), SidebarItem::device("Wireless Rack"));
}

TEST(DanteWindow, SidebarKeepsAFilteredOutSelection) {
    Shown shown(rig());
    DanteWindow& window = shown.window;
    window.open("Idle Amp");
    window.open("FOH Console");
    // On a device page the text only filters the sidebar. FOH Console loses its row, so rowOf()
    // gives nullopt, but the selection and the page must not follow the filter.
    window.searchField()->setText(QStringLiteral("idle"));
    EXPECT_EQ(window.selection(), SidebarItem::device("FOH Console"));
    EXPECT_EQ(window.sidebar()->rowOf(SidebarItem::device("FOH Console")), std::nullopt);
    // Back goes by the history and not by the rows now visible, so it works with the filter still
    // on.
    window.back();
    EXPECT_EQ(window.selection(), SidebarItem::device("Idle Amp"));
    window.searchField()->clear();
    // The row has to exist again before the next line compares it with the selected one.
    EXPECT_TRUE(window.sidebar()->rowOf(SidebarItem::device("Idle Amp")));
    EXPECT_EQ(window.sidebar()->selectedRow(), window.sidebar()->rowOf(SidebarItem::device("Idle Amp")));
}

TEST(DanteWindow, SidebarArrowKeysStepOverSectionHeaders) {
    Shown shown(rig());
    DanteWindow& window = shown.window;
    DanteSidebar& sidebar = *window.sidebar();
    using Kind = DanteSidebarModel::Line::Kind;
    // Taken by value, so the expected rows and items stay put while the loop changes the
    // selection.
    const auto lines = sidebar.lines();
    std::vector<int> pages;  // the rows that open a page, in list order
    for (size_t row = 0; row < lines.size(); ++row)
        if (lines[row].kind != Kind::header) pages.push_back(int(row));
    ASSERT_EQ(lines.size() - pages.size(), 5u) << "the views' header and four sections' headers";

    // From every row, Down goes to the next row with a page and Up to the one
    // before, whatever header lies between; at either end the row stays.
    for (size_t i = 0; i < pages.size(); ++i) {
        // The neighbours come from pages, which holds no headers, and are clamped at both ends. If
        // pages were {1, 2, 4} with a header at row 3, i = 1 would expect 4 for Down and 1 for Up,
        // and i = 2 would expect 4 again for Down.
        for (const auto& [key, expected] : {std::pair{Qt::Key_Down, pages[std::min(i + 1, pages.size() - 1)]},
                                            std::pair{Qt::Key_Up, pages[i == 0 ? 0 : i - 1]}}) {
            // Set anew for each key, because the key pressed before it may have moved the
            // selection off the row under test.
            window.setSelection(lines[size_t(pages[i])].item);
            QTest::keyClick(&sidebar, key);
            EXPECT_EQ(sidebar.selectedRow(), expected) << "from row " << pages[i] << (key == Qt::Key_Down ? " down" : " up");
            EXPECT_EQ(window.selection(), lines[size_t(expected)].item) << "from row " << pages[i];
        }
    }
    QTest::keyClick(&sidebar, Qt::Key_End);
    EXPECT_EQ(sidebar.selectedRow(), pages.back());
    QTest::keyClick(&sidebar, Qt::Key_Home);
    EXPECT_EQ(sidebar.selectedRow(), pages.front()) << "the first view, not the views' header";
    EXPECT_EQ(window.selection(), SidebarItem::of(C::overview));
}

TEST(DanteWindow, NetworkPageFollowsTheSearchText) {
    Shown shown(std::shared_ptr<const PresetIndex>(panekit::festival(true)));
    DanteWindow& window = shown.window;
    // Typed on the network page the query goes to the search page; going
    // back with the query still set shows the network highlighted.
    window.setSelection(SidebarItem::of(C::network));
    window.searchField()->setText(QStringLiteral("foh"));
    EXPECT_EQ(window.selection(), SidebarItem::of(C::search));
    // The text does not change at this point, so a page that only listened for edits would miss
    // the query. It has to receive the current text when it is opened.
    window.setSelection(SidebarItem::of(C::network));
    auto* network = dynamic_cast<NetworkMapView*>(window.page());
    ASSERT_NE(network, nullptr);
    ASSERT_NE(network->sheet(), nullptr);
    EXPECT_EQ(network->sheet()->query().raw(), "foh");

    window.searchField()->clear();
    // Compares the page's address with the one fetched before the clearing, so a network page
    // built afresh would fail as well as a move to another page.
    EXPECT_EQ(window.page(), network) << "clearing the query keeps the page";
    EXPECT_EQ(network->sheet()->query().raw(), "") << "and clears its highlight";
}

TEST(DanteWindow, GroupingMenu) {
    Shown shown(rig());
    DanteWindow& window = shown.window;
    // Separators are among the actions too, so the titles are gathered without them and the item
    // is later found by its text rather than its position.
    const auto actions = window.groupingMenu()->actions();
    QStringList titles;
    for (QAction* action : actions)
        if (!action->isSeparator()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("By role in this save"), QStringLiteral("By manufacturer"),
                                   QStringLiteral("One list")}));
    for (QAction* action : actions)
        if (action->text() == QStringLiteral("By manufacturer")) action->trigger();
    EXPECT_EQ(window.sidebar()->grouping(), SidebarGrouping::maker);
    const auto& sections = window.sidebar()->model().sections;
    // The five devices of the file split 3, 1 and 1: FOH Console is the Larkspur one, Idle Amp has
    // no maker, and the other three keep the maker the rig gives them. Wireless Rack is not
    // counted, as the file holds no device of that name.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].header, "Halden · 3");
    EXPECT_EQ(sections[1].header, "Larkspur · 1");
    EXPECT_EQ(sections[2].header, "Unknown maker · 1");
    test::grabBoth(window, QStringLiteral("dante-window-by-maker"));
}

TEST(DanteWindow, ExportMenuAndWrites) {
    QTemporaryDir dir;
    // The panels and their scope are declared before the window and so are destroyed after it,
    // which keeps them in place for as long as the window may ask for one.
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    Shown shown(rig());
    DanteWindow& window = shown.window;
    // The two items marked off export patch changes and need a comparison, which has not been made
    // yet.
    EXPECT_EQ(exportItems(window), (std::vector<std::string>{"PDF Report…", "Patch Changes PDF… (off)",
                                                             "Patch List CSV…", "Sources CSV…", "Devices CSV…",
                                                             "Channels CSV…", "Patch Changes CSV… (off)"}));
    // Every list through the window, as the command line writes it.
    const std::vector<std::pair<const char*, CSVKind>> lists = {{"Patch List CSV…", CSVKind::patch},
                                                                {"Sources CSV…", CSVKind::sources},
                                                                {"Devices CSV…", CSVKind::devices},
                                                                {"Channels CSV…", CSVKind::channels}};
    for (const auto& [title, kind] : lists) {
        // The item's title doubles as the file name, which gives each of the four lists a file of
        // its own in the temporary folder.
        const QString path = dir.filePath(QString::fromUtf8(title));
        // Queues the answer for the save panel that the next trigger opens. It has to be in place
        // before the trigger, since a panel with no reply queued counts as cancelled.
        panels.pathReplies.push_back(path);
        exportItem(window, title)->trigger();
        // The file may be read only once the export has finished.
        ASSERT_TRUE(test::finishExports());
        // Opened without the Text flag, so Qt translates no line endings and the comparison below
        // is byte for byte with the list built straight from the window's index.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << title;
        EXPECT_EQ(file.readAll().toStdString(), *CSV::list(kind, window.index()));
    }
    // The panels record saves in the order of the loop, so index 0 is the patch list and index 3
    // the channels.
    ASSERT_EQ(panels.saves.size(), 4u);
    EXPECT_EQ(panels.saves[0].suggestedName, QStringLiteral("Main rig - Patch list.csv"));
    EXPECT_EQ(panels.saves[3].suggestedName, QStringLiteral("Main rig - Channels.csv"));

    // The report with its options; an empty result is a failure, not a file.
    window.exporter().makeReport = [](const PresetIndex&, const PatchReportOptions& options) {
        // The test supplies the report itself, so the outcome hangs on one option: with
        // allChannels off some bytes come back and are written, with it on the result is empty and
        // the export has to fail.
        return options.allChannels ? QByteArray() : QByteArray("%PDF-1.4 fake");
    };
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    panels.pathReplies.push_back(pdf);
    exportItem(window, "PDF Report…")->trigger();
    ASSERT_TRUE(test::finishExports());
    EXPECT_EQ(panels.saves.back().suggestedName, QStringLiteral("Main rig - Patch Report.pdf"));
    EXPECT_EQ(panels.saves.back().message, QStringLiteral("What to include in the report"));
    EXPECT_TRUE(QFile::exists(pdf));
    // Changed on the exporter directly. The options live there between exports and reach
    // makeReport with the next one.
    window.exporter().pdfOptions.allChannels = true;
    const QString empty = dir.filePath(QStringLiteral("empty.pdf"));
    panels.pathReplies.push_back(empty);
    exportItem(window, "PDF Report…")->trigger();
    ASSERT_TRUE(test::finishExports());
    EXPECT_FALSE(QFile::exists(empty));
    // One alert in all, so the five exports before this one raised none.
    ASSERT_EQ(panels.alerts.size(), 1u);
    EXPECT_EQ(panels.alerts[0].title, QStringLiteral("Export failed"));
    EXPECT_TRUE(panels.alerts[0].message.startsWith(QStringLiteral("Could not write empty.pdf: ")));
    EXPECT_FALSE(window.exporter().errorMessage()) << "the alert's dismissal clears it";
}

TEST(DanteWindow, EventsListOnlyForSnapshots) {
    Shown shown(rig(true));
    // The exact list is checked for a plain save in another test, so here it is enough that the
    // extra item appears somewhere in the menu.
    const auto items = exportItems(shown.window);
    EXPECT_NE(std::find(items.begin(), items.end(), "Events CSV…"), items.end());
    EXPECT_EQ(shown.window.sidebar()->model().views[2].title, "Events");
}

TEST(DanteWindow, CompareChooserReadsEveryKindAndShowsFailures) {
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    Shown shown(rig());
    DanteWindow& window = shown.window;
    // A copy of the selection at the start, which is the overview. The checks on cancelled and
    // failed reads compare with it.
    const auto before = window.selection();
    window.chooseCompare();  // cancelled
    EXPECT_EQ(window.selection(), before) << "a cancelled panel leaves the page as it was";
    // Makes sure the window did not begin on the compare page. Otherwise the "leaves the page as
    // it was" checks could pass even though the page had been opened.
    EXPECT_NE(before, SidebarItem::of(C::compare));
    // The fake panel records a request even when it is cancelled, so the file types and the prompt
    // can be checked without a reply.
    ASSERT_EQ(panels.opens.size(), 1u);
    QStringList suffixes;
    for (const FileType& type : panels.opens[0].types) suffixes << type.suffix;
    EXPECT_EQ(suffixes, (QStringList{QStringLiteral("xml"), QStringLiteral("zip"), QStringLiteral("json")}));
    EXPECT_EQ(panels.opens[0].prompt, QStringLiteral("Compare"));

    panels.pathReplies.push_back(QStringLiteral(RIGMERE_FIXTURES "/no-such-file.xml"));
    window.chooseCompare();
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(panels.alerts.size(), 1u);
    EXPECT_EQ(panels.alerts[0].title, QStringLiteral("Could not read that file"));
    EXPECT_EQ(window.selection(), before) << "a file that cannot be read leaves the page as it was";
    // The failure is told by the alert alone: the comparison keeps neither an error nor a
    // half-made diff.
    EXPECT_FALSE(window.compare().errorMessage());
    EXPECT_FALSE(window.compare().diff());

    panels.pathReplies.push_back(QStringLiteral(RIGMERE_FIXTURES "/preset/small-rig-before.xml"));
    window.chooseCompare();
    ASSERT_TRUE(test::finishReads());
    EXPECT_TRUE(window.compare().diff());
    EXPECT_EQ(window.selection(), SidebarItem::of(C::compare)) << "a file read opens the compare page";

    // Over a comparison, a file that cannot be read keeps it and its page.
    panels.pathReplies.push_back(QStringLiteral(RIGMERE_FIXTURES "/no-such-file.xml"));
    window.chooseCompare();
    ASSERT_TRUE(test::finishReads());
    // The second failure adds its own alert to the first, and the successful read between them
    // added none.
    EXPECT_EQ(panels.alerts.size(), 2u);
    EXPECT_TRUE(window.compare().diff());
    EXPECT_NE(dynamic_cast<ComparePage*>(window.page()), nullptr);
    const auto items = exportItems(window);
    // Index 1 held the same title with " (off)" before a comparison existed, so the missing suffix
    // is what shows the item is now enabled.
    EXPECT_EQ(items[1], "Patch Changes PDF…");
    EXPECT_EQ(items.back(), "Patch Changes CSV…");
    // std::get throws if the variant holds some other exporter state, so this line also checks
    // that the menu state is the one for this window.
    EXPECT_TRUE(std::get<shell::DanteExportState>(window.menuState().exporter).hasComparison);
}

TEST(DanteWindow, PdfOptionsAccessory) {
    Shown shown(rig());
    // The accessory works directly on the exporter's options, with no separate step to apply them.
    // It is declared after the window and so goes away before it.
    PDFOptionsAccessory accessory(shown.window.exporter());
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(accessory.box(i)->isChecked()) << i;
    EXPECT_FALSE(accessory.box(7)->isChecked());
    // Box 5 stands for devicePages, and boxes 6 and 7 depend on it. Turning it off disables both
    // but does not uncheck them, so the choice is still there if device pages are turned on again.
    accessory.box(5)->setChecked(false);
    EXPECT_FALSE(accessory.box(6)->isEnabled());
    EXPECT_FALSE(accessory.box(7)->isEnabled());
    EXPECT_TRUE(shown.window.exporter().pdfOptions.flowDiagrams) << "greyed out, it keeps its value";
    EXPECT_FALSE(shown.window.exporter().pdfOptions.devicePages);
    test::grabBoth(accessory, QStringLiteral("dante-pdf-options"));
}

// The zoom flag in the menu state belongs to the page being shown, so it has to be read again
// after each selection: set on the map, unset on the patch page.
TEST(DanteWindow, MapPageAnswersZoomCommands) {
    Shown shown(rig());
    shown.window.setSelection(SidebarItem::of(C::map));
    EXPECT_TRUE(dynamic_cast<MapView*>(shown.window.page()));
    EXPECT_TRUE(shown.window.menuState().zoom);
    shown.window.setSelection(SidebarItem::of(C::patch));
    EXPECT_FALSE(shown.window.menuState().zoom);
}

// Nothing in the preset changes between visits, so the map is not laid out again.
TEST(DanteWindow, MapPageKeepsItsLayoutWhenShownAgain) {
    Shown shown(rig());
    shown.window.setSelection(SidebarItem::of(C::map));
    // Lets work posted when the page opened run before its layout is read.
    QCoreApplication::processEvents();
    auto* first = dynamic_cast<MapView*>(shown.window.page());
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->layout());
    // Kept as an address, because a layout worked out a second time from the same preset would
    // have the same content and a comparison by value would tell nothing.
    const MapLayout* layout = first->layout().get();
    shown.window.setSelection(SidebarItem::of(C::patch));
    shown.window.setSelection(SidebarItem::of(C::map));
    QCoreApplication::processEvents();
    auto* again = dynamic_cast<MapView*>(shown.window.page());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->layout().get(), layout);
}

TEST(DanteWindow, NetworkImportReplacesTheMatch) {
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    Shown shown(rig());
    DanteWindow& window = shown.window;
    const std::string examples = RIGMERE_FIXTURES "/../../examples/";

    // A log file is no network description, so the import must end in an alert and leave both the
    // stamp and the index as they were.
    panels.pathReplies.push_back(QString::fromStdString(examples + "Log.txt"));
    window.importNetwork();
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(panels.alerts.size(), 1u);
    EXPECT_EQ(panels.alerts[0].title, QStringLiteral("Export failed"));
    // The stamp counts the networks attached: 0 after the failed import, 1 after the one that
    // succeeds.
    EXPECT_EQ(window.exporter().networkStamp(), 0);
    EXPECT_FALSE(window.index().network());
    ASSERT_EQ(panels.opens.size(), 1u);
    EXPECT_EQ(panels.opens[0].prompt, QStringLiteral("Import"));

    // Another rig's system places none of these devices: attached all the same.
    panels.pathReplies.push_back(QString::fromStdString(examples + "festival-stage-network.json"));
    window.importNetwork();
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(window.exporter().networkStamp(), 1);
    ASSERT_TRUE(window.index().network());
    // This alert is a notice and not a failure, since the network is attached by then. It still
    // adds to the count, next to the one from the log file.
    ASSERT_EQ(panels.alerts.size(), 2u);
    EXPECT_EQ(panels.alerts[1].message,
              QStringLiteral("festival-stage-network.json places none of this preset's devices."));
    // Compared by address: after an import the exporter and the comparison must read the very
    // index the window holds, or they would go on working without the network.
    EXPECT_EQ(&window.exporter().index(), &window.index());
    EXPECT_EQ(&window.compare().self(), &window.index());
}

// A support export may hold two devices of one name (of different models):
// each sidebar row opens its own page, and the trail and Back name the right one.
TEST(DanteWindow, TwoDevicesOfOneNameEachOpenTheirOwnPage) {
    Shown shown(std::make_shared<const PresetIndex>(patchrig::twins()));
    DanteWindow& window = shown.window;
    DanteSidebar* sidebar = window.sidebar();
    // Clicks a device's row with a real mouse event and returns false if the sidebar has no such
    // row. rowRect() is in the coordinates of the whole list, so the scroll offset comes off: a
    // row centred at 900 with the bar at 400 is clicked at 500. Scrolling comes first, because it
    // brings the row into view and settles that offset.
    auto click = [&](const SidebarItem& item) {
        const auto row = sidebar->rowOf(item);
        if (!row) return false;
        sidebar->scrollToRow(*row);
        const QPoint at = sidebar->rowRect(*row).center().toPoint() - QPoint(0, sidebar->verticalScrollBar()->value());
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, at);
        return true;
    };
    // Names the model on the page being shown. When the page is not a device page it returns a
    // text instead of following a null pointer, so a failed check says what went wrong.
    auto shownModel = [&]() -> std::string {
        auto* page = dynamic_cast<DevicePage*>(window.page());
        return page ? page->model().device().modelName : std::string("no device page");
    };

    // The number tells apart devices that share a name: 0 is the IO-8 and 1 the Stagebox 32. The
    // second is opened first, so a lookup by name alone, which would stop at the first, is caught
    // at once.
    const SidebarItem first = SidebarItem::device("FOH", 0), second = SidebarItem::device("FOH", 1);
    ASSERT_TRUE(click(second));
    EXPECT_EQ(window.selection(), second);
    EXPECT_EQ(shownModel(), "Stagebox 32");
    EXPECT_EQ(sidebar->selectedRow(), sidebar->rowOf(second));
    EXPECT_NE(sidebar->rowOf(first), sidebar->rowOf(second));
    test::grabBoth(window, QStringLiteral("dante-window-twins"));

    ASSERT_TRUE(click(first));
    EXPECT_EQ(window.selection(), first);
    EXPECT_EQ(shownModel(), "IO-8");
    EXPECT_EQ(sidebar->selectedRow(), sidebar->rowOf(first));

    // The trail holds both, and only the one shown is "here".
    ASSERT_NE(window.trailStrip(), nullptr);
    const auto& entries = window.trailStrip()->entries();
    // Entries stand in the order the devices were opened, so the Stagebox 32 comes first. As the
    // name alone would be ambiguous, both the label and the tooltip carry the model.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].item, second);
    EXPECT_FALSE(entries[0].current);
    EXPECT_EQ(entries[0].name, "FOH · Stagebox 32");
    EXPECT_EQ(entries[0].tooltip, "Back to FOH · Stagebox 32");
    EXPECT_EQ(entries[1].name, "FOH · IO-8");
    EXPECT_EQ(entries[1].item, first);
    EXPECT_TRUE(entries[1].current);
    window.trailStrip()->press(0);
    EXPECT_EQ(window.selection(), second);
    EXPECT_EQ(shownModel(), "Stagebox 32");

    // Back leads to the IO-8 and not to the overview. Pressing a trail entry is therefore a new
    // step after the IO-8, not a return to the earlier visit, which had the overview before it.
    window.back();
    EXPECT_EQ(window.selection(), first);
    EXPECT_EQ(shownModel(), "IO-8");
}

// Selecting a box fades the boxes it is not wired to and hides none. The box
// of a device the save only names is unfilled, so while the pointer rests on
// it the map is drawn straight onto the window, where the page stands beside
// the sidebar and below the header.
TEST(DanteWindow, SelectingADeviceTheSaveDoesNotHoldHidesNoOtherBox) {
    // A column of amplifiers tall enough that the map, fitted, reaches the
    // bottom of the page, where the unpatched boxes stand.
    std::vector<std::string> names{"Desk", "Spare-Box", "Old Rack"};
    // Ghost-Box feeds Amp 1 but is not among the names, so the map has a box for it that is not in
    // the file. Spare-Box and Old Rack appear in no feed and are the two unpatched boxes counted
    // below.
    std::vector<patchrig::Feed> feeds{{"Ghost-Box", "Amp 1", 1}};
    for (int i = 1; i <= 12; ++i) {
        names.push_back("Amp " + std::to_string(i));
        feeds.push_back({"Desk", names.back(), 2});
    }
    Shown shown(std::make_shared<const PresetIndex>(patchrig::preset(names, feeds)), SidebarItem::of(C::map));
    panekit::settle();
    auto* map = dynamic_cast<MapView*>(shown.window.page());
    ASSERT_TRUE(map && map->layout() && map->sheet());
    MapSheetView& sheet = *map->sheet();
    const MapLayout& layout = *map->layout();
    ASSERT_EQ(layout.unpatched().size(), 2u);
    const QColor fill = FlowPalette::screen(false).boxFill;
    // Which boxes in the file show their fill in a picture of the window.
    auto filled = [&] {
        // Brings the map's drawing up to date before the window is grabbed. The whole window is
        // taken rather than the sheet, so that drawing at the wrong offset within the window would
        // show.
        sheet.viewport()->repaint();
        panekit::settle();
        const QImage picture = shown.window.grab().toImage();
        std::vector<std::string> out;
        for (const MapNode& node : layout.nodes()) {
            // Boxes of devices the file does not hold have no fill to look for, so Ghost-Box never
            // appears in the result.
            if (!node.inFile) continue;
            // Samples one point a fifth of the way across and three quarters of the way down the
            // box. A frame at (100, 40), 200 wide and 60 high, is sampled at (140, 85).
            const QPointF inside = panekit::at(sheet, {node.frame.x + 0.2 * node.frame.width,
                                                       node.frame.y + 0.75 * node.frame.height});
            // The point is in the viewport's coordinates but the picture covers the window, so it
            // is shifted by the viewport's place beside the sidebar and below the header.
            const QPoint point = sheet.viewport()->mapTo(&shown.window, inside.toPoint());
            if (panekit::alike(picture.pixelColor(point), fill)) out.push_back(node.name);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<std::string> every = names;
    std::sort(every.begin(), every.end());
    // The starting point: with nothing hovered or selected, all fifteen boxes of the file show
    // their fill. Without this the later checks could not tell a hidden box from one that was
    // never drawn.
    EXPECT_EQ(filled(), every);
    // Each device's box hovered, then selected under the pointer, then
    // selected with the pointer gone, then left.
    const QPointF away{-300, -300};
    // One box the save only names, and one that is in the file but wired to nothing. Selecting Old
    // Rack fades all the others, while Ghost-Box is wired to Amp 1 alone.
    for (const std::string& chosen : {std::string("Ghost-Box"), std::string("Old Rack")}) {
        SCOPED_TRACE(chosen);
        const MapRect& f = layout.node(chosen)->frame;
        const QPointF middle{f.midX(), f.y + f.height / 2};
        panekit::move(sheet, middle);
        ASSERT_EQ(sheet.hovered(), chosen);
        ASSERT_FALSE(sheet.selected());
        EXPECT_EQ(filled(), every) << "hovered";
        panekit::click(sheet, middle);
        ASSERT_EQ(sheet.selected(), chosen);
        EXPECT_EQ(filled(), every) << "selected and hovered";
        panekit::shot(shown.window, "map-selected-" + chosen);
        panekit::move(sheet, away);
        ASSERT_FALSE(sheet.hovered());
        EXPECT_EQ(filled(), every) << "selected";
        // A click away from every box clears the selection, which the next pass relies on when it
        // asserts that nothing is selected.
        panekit::click(sheet, away);
        ASSERT_FALSE(sheet.selected());
        EXPECT_EQ(filled(), every) << "left";
    }
}

TEST(DanteWindow, LongTrailNamesAreCutInTheMiddleAndTheStripScrollsByWheelAndKeys) {
    // A name of two devices keeps the model beside it; the name gives way in its middle.
    const std::string longName = "Upstage wireless receiver rack " + std::string(200, 'x') + " unit 7";
    // The label is the shortened name followed by the model. Only the name may lose characters, so
    // the "IO-8" that tells the two devices apart has to survive the cut.
    TrailStripModel::Entry twin{ShownText::name(longName) + " \u00B7 IO-8", SidebarItem::device(longName, 1), false, ""};
    const QString label = TrailStrip::chipLabel(twin);
    EXPECT_TRUE(label.startsWith(QStringLiteral("Upstage"))) << label.toStdString();
    EXPECT_TRUE(label.endsWith(QStringLiteral(" unit 7 \u00B7 IO-8"))) << label.toStdString();
    // U+2026 is the "…" that marks the cut.
    EXPECT_TRUE(label.contains(QChar(0x2026)));
    // A label that fits is passed through unchanged, with no "…" added.
    TrailStripModel::Entry plain{"Amp 1", SidebarItem::device("Amp 1"), false, ""};
    EXPECT_EQ(TrailStrip::chipLabel(plain), QStringLiteral("Amp 1"));
    // A name that begins right to left, cut in its middle, stays one name
    // isolated whole, its "…" inside it: it reads in its own order, its
    // start at its right and its end at its left.
    const std::string mixed = "\u05DE\u05D2\u05D1\u05E8 \u05E8\u05D0\u05E9\u05D9 Left Right Front Of House " +
                              std::string(200, 'x') + " Amplifier";
    TrailStripModel::Entry rightToLeft{ShownText::name(mixed), SidebarItem::device(mixed), false, ""};
    const QString cut = TrailStrip::chipLabel(rightToLeft);
    // U+2068 opens a Unicode isolate and U+2069 closes it. Cutting the middle must drop neither
    // mark nor add a second pair, or the text after the name could be drawn in the wrong order.
    // The counts below hold it to one of each.
    EXPECT_TRUE(cut.startsWith(QChar(0x2068)) && cut.endsWith(QStringLiteral(" Amplifier\u2069"))) << cut.toStdString();
    EXPECT_EQ(cut.count(QChar(0x2068)), 1) << cut.toStdString();
    EXPECT_EQ(cut.count(QChar(0x2069)), 1) << cut.toStdString();
    EXPECT_EQ(cut.count(QChar(0x2026)), 1) << cut.toStdString();

    std::vector<std::string> names;
    // The names differ only in the last digit, which a cut in the middle leaves readable. They are
    // long enough that each chip is shortened and the six together are still wider than the strip.
    for (int i = 1; i <= 6; ++i) names.push_back("Stage rack " + std::string(150, 'x') + " " + std::to_string(i));
    Preset preset = patchrig::preset(names, {{names[0], names[1], 2}});
    Shown shown(std::make_shared<const PresetIndex>(std::move(preset)));
    DanteWindow& window = shown.window;
    for (const auto& name : names) window.open(name);
    TrailStrip* strip = window.trailStrip();
    ASSERT_NE(strip, nullptr);
    // Lets the strip finish its layout and scrolling, as the bar's range and value are read next.
    QCoreApplication::processEvents();
    QScrollBar* bar = strip->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "six chips overflow the strip";
    // The current device, the last one opened, shows whole.
    const QRectF current = strip->chips().back().translated(-bar->value(), 0);
    // The chip's rectangle has already been shifted by the scroll value, so the visible part of
    // the strip runs from 0 to the viewport's width.
    EXPECT_GE(current.left(), 0);
    EXPECT_LE(current.right(), strip->viewport()->width());
    for (const QString& shownLabel : strip->labels()) EXPECT_TRUE(shownLabel.contains(QChar(0x2026)));
    test::grabBoth(window, QStringLiteral("dante-window-long-trail"));

    // An ordinary wheel turns it back, and on again.
    const auto wheel = [&](int dy) {
        // Builds one vertical wheel step: the pixel delta is empty and the angle delta is (0, dy),
        // where 120 is one notch of an ordinary wheel. The strip scrolls sideways, so it has to
        // turn the vertical motion into a horizontal one. The event goes to the viewport, where a
        // scroll area receives its wheel input.
        const QPointF at(20, strip->height() / 2.0);
        QWheelEvent event(at, strip->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(strip->viewport(), &event);
    };
    // The strip rests where the current chip shows, so there is room to turn back. One notch each
    // way must cancel out exactly and bring the bar to this value again.
    const int end = bar->value();
    wheel(120);
    EXPECT_LT(bar->value(), end);
    wheel(-120);
    EXPECT_EQ(bar->value(), end);
    // Tab reaches it; Home and End go to either end, the arrows step.
    EXPECT_TRUE(strip->focusPolicy() & Qt::TabFocus);
    // Home comes first, so that the Right key after it starts at 0 and has room to move.
    QTest::keyClick(strip, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_GT(bar->value(), 0);
    QTest::keyClick(strip, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
}
