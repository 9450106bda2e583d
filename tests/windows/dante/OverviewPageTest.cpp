/*
 * Exercises the overview page of the Dante window together with its device table and attention
 * list, using real widgets that are never shown on screen. Presets are built by hand or parsed,
 * then wrapped in a PresetIndex. A test either opens a whole DanteWindow through Shown, where
 * clicks change the window's selection, or builds a page, list or table alone with a callback that
 * records what it would open. A selection change can bring up another page, so page and table
 * pointers are fetched again after one. Layout checks first let pending events run, because sizes
 * settle only then.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "../../fixtures/live/SameNamedDevices.h"
#include "Grab.h"
#include "live/SupportParser.h"
#include "PatchRig.h"
#include "preset/PresetParser.h"
#include "sweep/ShownTexts.h"
#include "util/FileRead.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/StatTile.h"
#include "windows/common/VirtualList.h"
#include "windows/dante/AttentionList.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/DevicePage.h"
#include "windows/dante/DeviceTable.h"
#include "windows/dante/OverviewPage.h"

using namespace rigmere;
using C = SidebarItem::Case;

namespace {

// Each feed reads transmitter, receiver, channel count. FOH Console therefore takes 6 + 4 + 1 = 11
// and Monitor Desk 4 + 2 = 6. Wireless Rack sends but is not among the four devices, so its 2 + 1
// = 3 subscriptions are the ones that need attention. Changing these numbers means changing the
// expectations of several tests below.
std::shared_ptr<const PresetIndex> rig(bool snapshot = false) {
    Preset preset = patchrig::preset({"Stage Box 10", "Stage Box 2", "FOH Console", "Monitor Desk"},
                                     {{"Stage Box 10", "FOH Console", 6},
                                      {"Stage Box 2", "FOH Console", 4},
                                      {"Stage Box 10", "Monitor Desk", 4},
                                      {"Wireless Rack", "Monitor Desk", 2},
                                      {"Wireless Rack", "FOH Console", 1}});
    preset.name = "Main rig";
    preset.fileName = "main-rig.xml";
    preset.version = "2.1.0";
    for (auto& device : preset.devices) device.sampleRate = "48000";
    // Index 2 is FOH Console by the order of the names above; moving a name would give the
    // preference to another device.
    preset.devices[2].clockPriority.preferred = "true";
    if (snapshot) {
        // A capture that lists the devices; one without any is an empty export.
        LiveSnapshot live;
        for (const auto& device : preset.devices) live.devices.push_back(LiveDevice{.name = device.name});
        preset.live = live;
    }
    // The preset is moved into the index, so every change to it has to be made before this line.
    return std::make_shared<const PresetIndex>(std::move(preset));
}

// Owns the window by value, so the pages and tables reached through it must not be used once the
// Shown is gone.
struct Shown {
    explicit Shown(std::shared_ptr<const PresetIndex> index) : window(std::move(index)) {
        window.resize(1280, 800);
        // Has to be set before show(): the window then gets its layout and show events without
        // appearing on the desktop.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
    }
    // Null when the window shows some other kind of page, which is why callers assert on the
    // result. The cast is made on each call, so it follows the current selection.
    OverviewPage* page() { return dynamic_cast<OverviewPage*>(window.page()); }
    DanteWindow window;
};

// Keeps the order in which the table holds its rows, so one comparison checks both the sorting and
// the filtering.
std::vector<std::string> rowNames(const DeviceTable& table) {
    std::vector<std::string> names;
    for (const auto& row : table.rows()) names.push_back(row.name);
    return names;
}

// StatTile declares no meta-object of its own, so findChildren cannot tell it apart.
int tileCount(const QWidget& page) {
    int count = 0;
    // findChildren searches the whole tree below the page, so tiles nested in inner containers
    // count too.
    for (QWidget* child : page.findChildren<QWidget*>())
        if (dynamic_cast<StatTile*>(child)) ++count;
    return count;
}

}  // namespace

TEST(OverviewPage, ShowsTilesFactsAndTheSortedTable) {
    Shown shown(rig());
    OverviewPage* page = shown.page();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->model().title, "Main rig");
    // Five tiles belong to a preset without a snapshot; the snapshot test further down expects
    // nine for the same devices.
    EXPECT_EQ(tileCount(*page), 5);
    ASSERT_TRUE(page->table());
    EXPECT_EQ(page->table()->model()->columnCount(), 13);
    // Digits in names compare as numbers, so 2 comes before 10. A plain text sort would put "Stage
    // Box 10" first, since '1' is less than '2'.
    EXPECT_EQ(rowNames(*page->table()),
              (std::vector<std::string>{"FOH Console", "Monitor Desk", "Stage Box 2", "Stage Box 10"}));
    EXPECT_EQ(page->table()->horizontalHeader()->sortIndicatorSection(), 0);
    test::grabBoth(shown.window, QStringLiteral("dante-overview"));

    // "In" descending: FOH takes 11, Monitor Desk 6.
    page->sortBy(DeviceTableModel::Column::subsIn);
    // Sorting again by the same column reverses it, so the second call is what brings the largest
    // count to the top.
    page->sortBy(DeviceTableModel::Column::subsIn);
    EXPECT_EQ(rowNames(*page->table()).front(), "FOH Console");
    EXPECT_EQ(page->table()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // A header click goes through the same step.
    page->table()->horizontalHeader()->sectionClicked(0);
    // Calling the header's signal directly stands for the click. The front of sortOrder() is the
    // column sorted by first, which has now moved from the count back to the name.
    EXPECT_EQ(page->sortOrder().front().column, DeviceTableModel::Column::name);
}

TEST(OverviewPage, RowsOpenTheirDevice) {
    Shown shown(rig());
    DeviceTable* table = shown.page()->table();
    ASSERT_TRUE(table);
    // Row 2 is counted in sorted order: FOH Console 0, Monitor Desk 1, Stage Box 2 next. The
    // caller owns the returned menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(table->menuFor(2));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Show Stage Box 2"));
    std::unique_ptr<QMenu> none(table->menuFor(std::nullopt));
    EXPECT_TRUE(none->actions().isEmpty()) << "empty space offers nothing";
    // Triggering the item moves the window to the device's page, so the table pointer from above
    // is not used after this.
    menu->actions()[0]->trigger();
    EXPECT_EQ(shown.window.selection(), SidebarItem::device("Stage Box 2"));

    shown.window.setSelection(SidebarItem::of(C::overview));
    auto* again = shown.page();
    // Going back to the overview calls for a new lookup of the page and its table before a row can
    // be activated.
    ASSERT_TRUE(again && again->table());
    again->table()->activate(0);
    EXPECT_EQ(shown.window.selection(), SidebarItem::device("FOH Console"));
}

TEST(OverviewPage, TwoDevicesOfOneNameAreTwoRows) {
    Preset preset = patchrig::preset({"Twin", "Other"}, {});
    // Copying an element of a vector into the same vector is allowed even when it has to grow. The
    // copy shares the name "Twin", and only the model changed on the next line tells the two
    // apart.
    preset.devices.push_back(preset.devices[0]);
    preset.devices.back().modelName = "IO-16";
    auto index = std::make_shared<const PresetIndex>(std::move(preset));
    std::vector<std::string> opened;
    Navigator nav;
    // The page gets the index by reference and the callback writes to a local, so index, nav and
    // opened are declared first and outlive it.
    OverviewPage page(*index, Query(), nav, [&](const std::string& name) { opened.push_back(name); });
    ASSERT_TRUE(page.table());
    ASSERT_EQ(page.table()->rows().size(), 3u);
    // "Other" sorts to row 0, which leaves the twins at 1 and 2 in the order the preset lists
    // them.
    EXPECT_EQ(page.table()->rows()[1].makerModel, "Halden IO-8");
    EXPECT_EQ(page.table()->rows()[2].makerModel, "Halden IO-16");
    page.table()->activate(1);
    page.table()->activate(2);
    // The callback carries only a name, so both twins report the same string; two entries show
    // that each row reacted.
    EXPECT_EQ(opened, (std::vector<std::string>{"Twin", "Twin"}));
}

// A right-click comes to the table through its viewport, below the header:
// the menu is the clicked row's, and its item opens that row's device.
TEST(OverviewPage, ARightClickOrTheMenuKeyOffersAndOpensThatRowsDevice) {
    // Kept in a named string because the span below only points at its characters, which must stay
    // alive while the parser reads them.
    const std::string json = samenamed::supportDevices();
    Shown shown(std::make_shared<const PresetIndex>(SupportParser::parseDevices(
        std::as_bytes(std::span<const char>(json.data(), json.size())), "devices.json", std::nullopt)));
    DeviceTable* table = shown.page()->table();
    ASSERT_TRUE(table);
    ASSERT_EQ(rowNames(*table), (std::vector<std::string>{"Amp 10", "Amp 10", "Desk"}));
    // Hides nothing used here: the alias C still means SidebarItem::Case, while this Case pairs a
    // row with its menu text and the selection it leads to.
    struct Case {
        int row;
        std::string item;
        SidebarItem opens;
    };
    // The twins carry an extra part in their menu text, while Desk, being unique, shows its name
    // alone. Ordinals count from 0 among devices of one name, so row 1 opens the second Amp 10.
    for (const Case& c : std::vector<Case>{{1, "Show Amp 10 · D 80:4L", SidebarItem::device("Amp 10", 1)},
                                           {0, "Show Amp 10 · D 20:4L", SidebarItem::device("Amp 10", 0)},
                                           {2, "Show Desk", SidebarItem::device("Desk")}}) {
        SCOPED_TRACE(c.row);
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(byKey ? "menu key" : "right-click");
            // The pass before ended on a device page. The overview has to be back, and its table
            // looked up again, before the next menu can be asked for.
            shown.window.setSelection(SidebarItem::of(C::overview));
            table = shown.page()->table();
            const QModelIndex cell = table->model()->index(c.row, 0);
            if (byKey) {
                // As Qt sends the menu key's event: at the current cell's
                // rectangle, to the table itself.
                table->setCurrentIndex(cell);
                const QPoint point = table->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
                QContextMenuEvent event(QContextMenuEvent::Keyboard, point, table->mapToGlobal(point));
                QApplication::sendEvent(table, &event);
            } else {
                // visualRect() answers in viewport coordinates, so the event goes to the viewport
                // and the same widget maps the point to the screen.
                const QPoint point = table->visualRect(cell).center();
                QContextMenuEvent event(QContextMenuEvent::Mouse, point, table->viewport()->mapToGlobal(point));
                QApplication::sendEvent(table->viewport(), &event);
            }
            // The menu has to open without blocking. If it ran its own event loop, sendEvent()
            // would not return and the item could not be triggered from here.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            ASSERT_EQ(menu->actions().size(), 1);
            EXPECT_EQ(menu->actions()[0]->text().toStdString(), c.item);
            menu->actions()[0]->trigger();
            // Closes the popup so that the next pass finds its own menu as the active one and not
            // this one.
            menu->close();
            ASSERT_TRUE(shown.window.selection());
            // Name and ordinal are joined into one text, such as "Amp 10 #1", so a failure prints
            // which twin was opened.
            EXPECT_EQ(shown.window.selection()->name + " #" + std::to_string(shown.window.selection()->ordinal),
                      c.opens.name + " #" + std::to_string(c.opens.ordinal));
        }
    }
}

TEST(OverviewPage, AttentionTileOpensTheListOnlyWithProblems) {
    Shown shown(rig());
    OverviewPage* page = shown.page();
    ASSERT_TRUE(page && page->attentionTile());
    EXPECT_EQ(page->attentionTile()->toolTip(), CutTextTip::markup(QStringLiteral("List them, and go to the device on either end")));
    // The popover exists only after a click that had something to list; until then there is no
    // list to reach through it.
    page->attentionClicked();
    AttentionPopover* popover = page->attentionPopover();
    ASSERT_TRUE(popover);
    AttentionList* list = popover->list();
    // The three are the 2 + 1 channels from the absent Wireless Rack, and the two devices are its
    // receivers, Monitor Desk and FOH Console.
    EXPECT_EQ(list->model().header, "3 subscriptions need attention · 2 devices");
    test::grabBoth(*popover, QStringLiteral("dante-attention-list"));

    // The receiver heading opens its page on the Receive view.
    const auto& lines = list->lines();
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines[0].kind, AttentionList::Line::Kind::receiver);
    EXPECT_FALSE(list->nameRect(0).isEmpty());
    EXPECT_EQ(list->toolTip(0), "Open FOH Console on its Receive tab");
    list->clickName(0);
    EXPECT_EQ(shown.window.selection(), SidebarItem::device("FOH Console"));
    // The device page took the focus up: it shows the Receive view.
    EXPECT_FALSE(shown.window.navigator().focus);
    auto* device = dynamic_cast<DevicePage*>(shown.window.page());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->model().mode, DeviceMode::receive);

    // Both ends of the one feed are in this preset, so nothing needs attention: the tile has no
    // tooltip and no warning look, and a click leaves the popover null.
    Preset clean = patchrig::preset({"A", "B"}, {{"A", "B", 2}});
    PresetIndex cleanIndex(std::move(clean));
    Navigator nav;
    OverviewPage quiet(cleanIndex, Query(), nav, [](const std::string&) {});
    ASSERT_TRUE(quiet.attentionTile());
    EXPECT_EQ(quiet.attentionTile()->toolTip(), QString());
    EXPECT_FALSE(quiet.attentionTile()->isWarn());
    quiet.attentionClicked();
    EXPECT_EQ(quiet.attentionPopover(), nullptr);
}

// A heading longer than the list is cut with "…" at the list's edge, and
// keeps what tells a twin apart and the count after it.
TEST(OverviewPage, AttentionHeadingsAreCutKeepingThePlaceAndTheCount) {
    // 604 characters, far wider than the list can become, so the heading has to be cut at whatever
    // width the list picks.
    const std::string name = "Amp " + std::string(600, 'n');
    Preset preset = patchrig::preset({name, "FOH"}, {{"Ghost", name, 1}});
    // The copy makes two devices of one name. The single feed from Ghost addresses them by that
    // name, so both get a heading with a count of one.
    preset.devices.push_back(preset.devices.front());
    const PresetIndex index(std::move(preset));
    Navigator nav;
    AttentionList list(index.problems(), index, nav, [](const std::string&) {});
    list.setAttribute(Qt::WA_DontShowOnScreen);
    list.show();
    QCoreApplication::processEvents();
    // The right edge of the visible area, mapped into the coordinates of the whole list so that it
    // can be compared with the boxes of the painted texts.
    const double edge = list.list()->viewport()->mapTo(&list, QPoint(list.list()->viewport()->width(), 0)).x();
    const std::vector<test::PaintedText> painted = test::paintedTexts(list);
    std::vector<std::string> headings;
    for (const test::PaintedText& piece : painted) {
        // Leaves only the receiver headings; counts and other texts are painted as pieces of their
        // own.
        if (!piece.text.startsWith(QStringLiteral("Amp "))) continue;
        EXPECT_LE(piece.box.right(), edge + 1) << piece.text.right(20).toStdString();
        EXPECT_TRUE(piece.text.contains(QChar(0x2026))) << piece.text.right(20).toStdString();
        // Eight characters are exactly the length of "· 1 of 2", the part that must survive the
        // cut.
        headings.push_back(piece.text.right(8).toStdString());
        // Its count, one subscription, after it on its line and within the edge.
        EXPECT_TRUE(std::any_of(painted.begin(), painted.end(), [&](const test::PaintedText& count) {
            // Two texts count as one line when their centres lie less than 4 apart in height. The
            // 1 added or taken off at the edges allows for rounding.
            return count.text == QStringLiteral("1") && std::abs(count.box.center().y() - piece.box.center().y()) < 4 &&
                   count.box.left() >= piece.box.right() - 1 && count.box.right() <= edge + 1;
        })) << piece.text.right(20).toStdString();
    }
    // Comparing the full vector also proves that exactly two headings were painted, in the order
    // of the devices.
    EXPECT_EQ(headings, (std::vector<std::string>{"\u00B7 1 of 2", "\u00B7 2 of 2"}));
}

TEST(OverviewPage, TransmitterHeadingOpensWithoutFocus) {
    auto index = rig();
    Navigator nav;
    std::vector<std::string> opened;
    AttentionList list(index->problems(), *index, nav, [&](const std::string& name) { opened.push_back(name); });
    const auto& lines = list.lines();
    // The lines used here are the FOH Console heading at 0, the Wireless Rack heading at 1 and a
    // subscription row at 2.
    ASSERT_GE(lines.size(), 3u);
    ASSERT_EQ(lines[1].kind, AttentionList::Line::Kind::transmitter);
    EXPECT_EQ(list.toolTip(1), "Wireless Rack was absent when this preset was saved");
    list.clickName(1);
    // The name is handed to the callback even though the rack is not a device of this preset.
    EXPECT_EQ(opened, std::vector<std::string>{"Wireless Rack"});
    // A receiver heading asks for the Receive view through the navigator's focus; a transmitter
    // heading leaves the focus unset.
    EXPECT_FALSE(nav.focus);
    EXPECT_TRUE(list.nameRect(2).isEmpty()) << "a subscription row has no name button";
    // The list chooses its own width, within these two limits.
    EXPECT_GE(list.width(), 540);
    EXPECT_LE(list.width(), 720);
}

TEST(OverviewPage, SnapshotAndEmptyExport) {
    Shown snapshot(rig(true));
    ASSERT_TRUE(snapshot.page());
    EXPECT_EQ(tileCount(*snapshot.page()), 9);
    test::grabBoth(snapshot.window, QStringLiteral("dante-overview-snapshot"));

    Preset empty = patchrig::preset({}, {});
    // A snapshot that is present but lists no devices, in a preset that has none either, marks the
    // empty export. The presets of the other tests have no snapshot or one with devices.
    empty.live = LiveSnapshot{};
    empty.fileName = "dante_controller_data.zip";
    Shown nothing(std::make_shared<const PresetIndex>(std::move(empty)));
    ASSERT_TRUE(nothing.page());
    EXPECT_TRUE(nothing.page()->model().emptyExport);
    // An empty export gets neither table nor tiles, so code that uses table() has to allow for
    // null.
    EXPECT_EQ(nothing.page()->table(), nullptr);
    EXPECT_EQ(tileCount(*nothing.page()), 0);
    test::grabBoth(nothing.window, QStringLiteral("dante-overview-empty-export"));
}

TEST(OverviewPage, QueryFiltersTheTableButNotTheCounts) {
    auto index = rig();
    Navigator nav;
    // A device matches by its own texts and the devices it subscribes to.
    OverviewPage page(*index, Query("monitor"), nav, [](const std::string&) {});
    ASSERT_TRUE(page.table());
    // Matching runs from receiver to transmitter only: Stage Box 10 feeds Monitor Desk but is not
    // listed, because it does not subscribe to it.
    EXPECT_EQ(rowNames(*page.table()), std::vector<std::string>{"Monitor Desk"});
    // The first tile still counts all four devices although one row is left.
    EXPECT_EQ(page.model().tiles[0].value, "4");
    page.setQuery(Query("nothing like it"));
    // A query without matches leaves an empty table in place, not a null one, so the next query
    // can fill it again.
    EXPECT_TRUE(page.table()->rows().empty());
    page.setQuery(Query());
    EXPECT_EQ(page.table()->rows().size(), 4u);
}

TEST(OverviewPage, SpareWidthGoesToTheDeviceTablesCutColumns) {
    Shown shown(rig());
    // A copy, because two cells are about to be made too long for their usual widths. Row 0 is FOH
    // Console.
    std::vector<DeviceRow> rows = shown.page()->table()->rows();
    ASSERT_FALSE(rows.empty());
    rows[0].makerModel = "Audinate Professional Audio Interface Stage Rack 3224-D2";
    rows[0].primary = "192.168.10.16 (stage-switch-a port 14)";
    DeviceTable table(Query(), false, {});
    table.setAttribute(Qt::WA_DontShowOnScreen);
    table.setRows(rows);
    table.show();
    const auto& specs = table.columnSpecs();
    // Turns a column's identity into its position, which is also its index in the table; -1 means
    // the table lacks it, and the asserts below stop the test then.
    const auto at = [&](DeviceTableModel::Column c) {
        for (size_t i = 0; i < specs.size(); ++i)
            if (specs[i].column == c) return int(i);
        return -1;
    };
    const int maker = at(DeviceTableModel::Column::makerModel), primary = at(DeviceTableModel::Column::primary);
    ASSERT_GE(maker, 0);
    ASSERT_GE(primary, 0);
    const QFont face = Faces::sans(13);
    // The text's width in the cell font plus 6 on either side.
    const auto needs = [&](const std::string& text) { return textWidth(QString::fromStdString(text), face) + 2 * 6; };
    const auto total = [&] {
        int sum = 0;
        for (size_t i = 0; i < specs.size(); ++i) sum += table.columnWidth(int(i));
        return sum;
    };
    // Room for everything: the cut texts are whole, and no blank band is left.
    table.resize(2200, 300);
    // Column widths are read after the pending events have run, so that the resize has taken
    // effect.
    QCoreApplication::processEvents();
    EXPECT_GE(table.columnWidth(maker), needs(rows[0].makerModel));
    EXPECT_GE(table.columnWidth(primary), needs(rows[0].primary));
    // Widths are whole numbers, so each column may be off by a fraction; the allowance is
    // therefore one per column.
    EXPECT_NEAR(total(), table.viewport()->width(), int(specs.size()));
    // Less room: shared between the cut columns; none below its least width.
    table.resize(1250, 300);
    QCoreApplication::processEvents();
    // More than 20 above its least width shows a real share of the spare room, not a rounding
    // remainder. Both columns must pass, so neither may take everything.
    EXPECT_GT(table.columnWidth(maker), int(specs[size_t(maker)].width) + 20);
    EXPECT_GT(table.columnWidth(primary), int(specs[size_t(primary)].width) + 20);
    for (size_t i = 0; i < specs.size(); ++i) EXPECT_GE(table.columnWidth(int(i)), int(specs[i].width)) << i;
    EXPECT_NEAR(total(), table.viewport()->width(), int(specs.size()));
    test::grabIn(table, QStringLiteral("dante-device-table-room"), false);
}

TEST(OverviewPage, TheFirmwareColumnsGiveTheirSlackToCutNamesAndACutCellShowsItWhole) {
    Shown shown(rig());
    std::vector<DeviceRow> rows = shown.page()->table()->rows();
    ASSERT_FALSE(rows.empty());
    // Long enough to stay cut at a width of 1000 even after other columns have given up room,
    // which the tooltip check below relies on.
    rows[0].makerModel = "Audinate Professional Audio Interface Stage Rack 3224-D2 with redundant supplies";
    rows[0].primary = "192.168.10.16 (stage-switch-a port 14, upstage left riser)";
    rows[0].firmware = "4.2.1.3";
    DeviceTable table(Query(), false, {});
    table.setAttribute(Qt::WA_DontShowOnScreen);
    table.setRows(rows);
    table.resize(1000, 300);
    table.show();
    QCoreApplication::processEvents();
    const auto& specs = table.columnSpecs();
    const auto at = [&](DeviceTableModel::Column c) {
        for (size_t i = 0; i < specs.size(); ++i)
            if (specs[i].column == c) return int(i);
        return -1;
    };
    const int maker = at(DeviceTableModel::Column::makerModel);
    // The names are still cut, so the firmware columns hold no more than
    // their headings and numbers need, and never less than their least.
    const QFontMetricsF heading(table.horizontalHeader()->font());
    for (const auto column : {DeviceTableModel::Column::firmware, DeviceTableModel::Column::danteFirmware}) {
        const int i = at(column);
        // The wider of heading and number, each with 13 added, is what the column needs. If that
        // came to 70.2 with a least width of 60, the limit below would be max(60, 71) + 1 = 72.
        const double needs = std::max(heading.horizontalAdvance(QString::fromUtf8(specs[size_t(i)].header)) + 13,
                                      textWidth(QStringLiteral("4.2.1.3"), Faces::sans(13)) + 13);
        EXPECT_LE(table.columnWidth(i), std::max(specs[size_t(i)].width, std::ceil(needs)) + 1) << i;
        EXPECT_GE(table.columnWidth(i), int(specs[size_t(i)].width)) << i;
    }
    EXPECT_GT(table.columnWidth(maker), int(specs[size_t(maker)].width) + 20);

    // The cut maker and model reads whole in its tooltip; a whole cell has none.
    const auto tipAt = [&](int row, int column) {
        // A tip hides a moment after it is told to.
        QToolTip::hideText();
        // Without the wait, a tip left from an earlier call would still be visible and pass for
        // the answer of this cell.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        const QRect cell = table.visualRect(table.model()->index(row, column));
        QHelpEvent help(QEvent::ToolTip, cell.center(), table.viewport()->mapToGlobal(cell.center()));
        // sendEvent() returns after the table has handled the event, so the tip can be read
        // straight away. An empty string stands for no tip.
        QCoreApplication::sendEvent(table.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString tip = tipAt(0, maker);
    QTextDocument document;
    // The tooltip is markup, so a document turns it into plain text before it is compared with the
    // cell's own.
    document.setHtml(tip);
    // The tip wraps long text at its own width: where it breaks a line it drops the blank.
    EXPECT_EQ(document.toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' ')),
              QString::fromStdString(rows[0].makerModel));
    EXPECT_EQ(tipAt(0, at(DeviceTableModel::Column::name)), QString());
    QToolTip::hideText();
    test::grabIn(table, QStringLiteral("dante-device-table-narrow"), false);
}

TEST(OverviewPage, AnAttentionListALittlePastItsCapShowsWholeAndALongOneScrolls) {
    // The shipped festival preset: six receivers with a problem each, a few
    // lines more than the list's usual height.
    const FileContents file = readWholeFile(RIGMERE_EXAMPLES "/festival-stage.xml");
    Shown festival(std::make_shared<const PresetIndex>(PresetParser::parse(std::string_view(file.bytes), file.fileName,
                                                                           file.modified)));
    festival.page()->attentionClicked();
    AttentionPopover* popover = festival.page()->attentionPopover();
    ASSERT_TRUE(popover);
    // Lets the popover finish its layout; the height and scroll range below are read from the
    // result.
    QCoreApplication::processEvents();
    const VirtualList* list = popover->list()->list();
    EXPECT_GT(list->height(), 422);
    // A scroll range ending at 0 means that every line fits, so the list grew past 422 instead of
    // scrolling.
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    test::grabBoth(*popover, QStringLiteral("dante-attention-list-festival"));

    // Forty receivers scroll within the usual height.
    std::vector<std::string> names;
    std::vector<patchrig::Feed> feeds;
    // The one transmitter is never added to the names, so each of the forty feeds is a problem on
    // a receiver of its own.
    for (int i = 1; i <= 40; ++i) {
        names.push_back("Rack " + std::to_string(i));
        feeds.push_back({"Absent Box", names.back(), 1});
    }
    Shown many(std::make_shared<const PresetIndex>(patchrig::preset(names, feeds)));
    many.page()->attentionClicked();
    ASSERT_TRUE(many.page()->attentionPopover());
    QCoreApplication::processEvents();
    const VirtualList* long_ = many.page()->attentionPopover()->list()->list();
    // Exactly the usual height: a list this long gets no extra room, and the rest is reached by
    // scrolling.
    EXPECT_EQ(long_->height(), 422);
    EXPECT_GT(long_->verticalScrollBar()->maximum(), 0);
}
