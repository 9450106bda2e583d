/*
 * Drives the patch page's table and reads back what it shows: cell texts, the count label, sort
 * results, menu titles and column needs. A small rig of eight subscriptions, two of them with a
 * problem, serves the plain cases, and Page hosts a PatchPage on its own while recording the names
 * it asks to open. The last two tests go through a DanteWindow instead, so that the search field
 * and the switching of pages take part. The long patch test needs the read queue held before its
 * window exists, because showing the page queues the column measure.
 */
#include "windows/dante/PatchPage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include "Grab.h"
#include "ReadGate.h"
#include "ReadWaits.h"
#include "../../fixtures/preset/PresetGenerator.h"
#include "PaneKit.h"
#include "PatchRig.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/PageTable.h"
#include "windows/dante/TableWidths.h"
#include "preset/PresetParser.h"
#include "windows/common/ReadQueue.h"

using namespace rigmere;

namespace {

// Eight subscriptions: 4 + 2 + 1 from the feeds and one added by hand. Two have a problem: "Ghost"
// is no device of the preset, and "Missing" is no label of Stage Box, whose transmit channels are
// "Out 1" to "Out 8".
std::shared_ptr<PresetIndex> rig() {
    Preset preset = patchrig::preset({"Stage Box", "FOH", "Monitors"},
                                     {{"Stage Box", "FOH", 4}, {"Stage Box", "Monitors", 2}, {"Ghost", "FOH", 1}});
    // Devices keep the order of the names, so index 1 is FOH. Its feeds gave it channels 1 to 5;
    // the number 9 leaves a gap, so a test can tell a channel's number from its position.
    preset.devices[1].rxChannels.emplace_back(9, "audio", "", "Stage Box", "Missing");
    return std::make_shared<PresetIndex>(std::move(preset));
}

// Shows a patch page without a window around it. The callback captures this, so a Page has to stay
// where it was built and must not be copied or moved.
struct Page {
    explicit Page(std::shared_ptr<const PresetIndex> index, const Query& query = Query())
        : page(index, query, [this](const std::string& name) { opened.push_back(name); }) {
        page.resize(1100, 420);
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.show();
    }
    // Reads through the table's own model, so the row is a place among the sorted and filtered
    // rows, not an index into the preset's subscriptions.
    QString cell(int row, int column) const {
        return page.table()->model()->index(row, column).data().toString();
    }
    // Declared ahead of the page so that it is built first and destroyed last: the page's callback
    // writes into it.
    std::vector<std::string> opened;
    PatchPage page;
};

// Fills a menu for the row without popping it up, which would wait for a person. The titles are
// copied out because the actions go with the local menu.
QStringList menuOf(PageTable& table, int row) {
    QMenu menu;
    table.fillMenu(row, menu);
    QStringList titles;
    for (QAction* action : menu.actions()) titles << action->text();
    return titles;
}

}  // namespace

TEST(PatchPage, HeaderCountSwitchAndTable) {
    auto index = rig();
    Page p(index);
    PageTable& table = *p.page.table();
    EXPECT_EQ(p.page.countLabel()->text(), QStringLiteral("8 of 8 subscriptions"));
    EXPECT_EQ(table.model()->rowCount(), 8);
    QStringList titles;
    for (int c = 0; c < table.model()->columnCount(); ++c)
        titles << table.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Receiver", "Rx #", "Receive channel", "Transmitter", "Tx channel", "Note", "Path"}));
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(table.columnWidthOf(1), 44);
    EXPECT_GE(table.columnWidthOf(0), 150);
    // The table starts sorted by receiver, and FOH comes before Monitors although Stage Box is the
    // first device in the preset.
    EXPECT_EQ(p.cell(0, 0), QStringLiteral("FOH"));
    test::grabIn(p.page, QStringLiteral("dante-patch-page"), false);
    test::grabIn(p.page, QStringLiteral("dante-patch-page"), true);

    // "Need attention": the absent transmitter and the missing label.
    p.page.filterPicker()->button(1)->click();
    EXPECT_EQ(p.page.countLabel()->text(), QStringLiteral("2 of 8 subscriptions"));
    ASSERT_EQ(table.model()->rowCount(), 2);
    // Both problem rows belong to FOH and follow its channel numbers: Ghost's channel 5 comes
    // before the unnamed channel 9.
    EXPECT_EQ(p.cell(0, 5), QStringLiteral("Transmitter absent when saved"));
    EXPECT_EQ(p.cell(1, 5), QStringLiteral("No such transmit channel"));
    EXPECT_EQ(p.cell(1, 2), QString()) << "an unnamed channel";
    EXPECT_EQ(p.cell(1, 1), QStringLiteral("9"));
    // Ghost has no device to go to, so its row offers the receiver alone. The other row's
    // transmitter exists and just lacks the label, so both ends are offered.
    EXPECT_EQ(menuOf(table, 0), QStringList{"Show FOH"});
    EXPECT_EQ(menuOf(table, 1), (QStringList{"Show FOH", "Show Stage Box"}));
    test::grabIn(p.page, QStringLiteral("dante-patch-page-attention"), false);
}

TEST(PatchPage, HeaderClicksSortAndDoubleClickOpensTheReceiver) {
    auto index = rig();
    Page p(index);
    PageTable& table = *p.page.table();
    QHeaderView* header = table.horizontalHeader();
    // Transmitter: natural order, then the receiver order behind it.
    header->setSortIndicator(3, Qt::AscendingOrder);
    EXPECT_EQ(p.cell(0, 3), QStringLiteral("Ghost"));
    header->setSortIndicator(3, Qt::DescendingOrder);
    EXPECT_EQ(p.cell(0, 3), QStringLiteral("Stage Box"));
    // Turning the transmitter order round leaves the receiver order behind it ascending: among
    // Stage Box's rows FOH still precedes Monitors.
    EXPECT_EQ(p.cell(0, 0), QStringLiteral("FOH"));
    // The sort count is taken before the search, so the comparison below shows whether narrowing
    // the rows sorted them again.
    const int sorts = p.page.model().sorts();

    p.page.setQuery(Query("monitors"));
    EXPECT_EQ(p.page.model().sorts(), sorts) << "a keystroke filters the sorted rows";
    ASSERT_EQ(table.model()->rowCount(), 2);
    EXPECT_EQ(p.page.countLabel()->text(), QStringLiteral("2 of 8 subscriptions"));
    // Column 4 is the transmit channel, yet the receiver opens: a double click goes by the row,
    // whichever cell was hit.
    Q_EMIT table.doubleClicked(table.model()->index(1, 4));
    EXPECT_EQ(p.opened, std::vector<std::string>{"Monitors"});

    QMenu menu;
    table.fillMenu(0, menu);
    // The last item is the transmitter's, so triggering it adds "Stage Box" after the "Monitors"
    // that the double click recorded.
    menu.actions().back()->trigger();
    EXPECT_EQ(p.opened.back(), "Stage Box");
    test::grabIn(p.page, QStringLiteral("dante-patch-page-search"), false);
}

// Two devices named "FOH": the receiver and transmitter cells and the menu
// items carry the model, and each receiver keeps its rows together.
TEST(PatchPage, TwoDevicesOfOneNameAreToldApartByModel) {
    const auto index = std::make_shared<const PresetIndex>(patchrig::twins());
    Page p(index);
    std::vector<std::string> rows;
    // Each row becomes one string of receiver, channel, transmitter and menu titles, so a single
    // comparison covers both the wording and the row order. Mon and Ghost carry no model, as no
    // other device shares their name.
    for (int row = 0; row < p.page.table()->model()->rowCount(); ++row)
        rows.push_back((p.cell(row, 0) + " " + p.cell(row, 2) + " < " + p.cell(row, 3) + " | " +
                        menuOf(*p.page.table(), row).join(QStringLiteral(" | ")))
                           .toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "FOH · Stagebox 32 In 1 < Ghost | Show FOH · Stagebox 32",
                        "Mon In 1 < FOH · IO-8 | Show Mon | Show FOH · IO-8",
                        "Mon In 2 < FOH · IO-8 | Show Mon | Show FOH · IO-8",
                    }));
    test::grabIn(p.page, QStringLiteral("dante-patch-page-twins"), false);
}

TEST(PatchPage, MarksOnlyTheQueryInVisibleCellsAndShowsPaths) {
    std::shared_ptr<const PresetIndex> index = panekit::festival(true);
    Page p(index, Query("vox"));
    ASSERT_GT(p.page.model().rowCount(), 0u);
    // Looks for at least one subscription with a path text. Without one the Path column has
    // nothing to show, and the check further down is skipped.
    bool pathSeen = false;
    for (size_t i = 0; i < index->subscriptions().size() && !pathSeen; ++i)
        pathSeen = !index->network()->pathText(*index, index->subscriptions()[i]).empty();
    test::grabIn(p.page, QStringLiteral("dante-patch-page-festival"), false);
    test::grabIn(p.page, QStringLiteral("dante-patch-page-festival"), true);
    // An empty query lets every subscription through again, so the path check looks at all rows
    // and not just those matching "vox".
    p.page.setQuery(Query());
    EXPECT_EQ(p.page.model().rowCount(), index->subscriptions().size());
    if (pathSeen) {
        bool shown = false;
        for (size_t i = 0; i < p.page.model().rowCount() && !shown; ++i) shown = !p.page.model().row(i).path.empty();
        EXPECT_TRUE(shown) << "the Portolan system's switches fill the Path column";
    }
}

TEST(PatchPage, TheWindowHandsItTheSearch) {
    // Only Ghost's single feed to FOH matches "ghost", so one row of the eight remains.
    DanteWindow window(rig(), SidebarItem::of(SidebarItem::Case::patch));
    window.resize(1280, 800);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    auto* page = dynamic_cast<PatchPage*>(window.page());
    ASSERT_TRUE(page);
    window.searchField()->setText(QStringLiteral("ghost"));
    // The pointer is compared with the one taken before the search: a page built anew for each
    // keystroke would lose its sorting and scroll position.
    EXPECT_EQ(window.page(), page) << "the patch page stays and filters itself";
    EXPECT_EQ(page->model().rowCount(), 1u);
    test::grabIn(window, QStringLiteral("dante-window-patch"), false);
    test::grabIn(window, QStringLiteral("dante-window-patch"), true);
}

// A generated rig whose every receiver hears other devices: more rows than the page measures where it is
// asked. The rows show at once; the columns are measured once per index, away from the window, and a
// filter, a search and the page opened again only take the widest of the rows shown.
TEST(PatchPage, ALongPatchShowsAtOnceItsColumnsMeasuredAwayFromTheWindow) {
    presetfixture::RigOptions options;
    options.devices = 48;
    options.hears = 4;
    const std::string xml = presetfixture::makePreset(options);
    const auto index =
        std::make_shared<const PresetIndex>(PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt));
    const size_t subscriptions = index->subscriptions().size();
    // Guards the premise: at or below this limit the page measures where it is asked, and the
    // queue checks below would mean nothing.
    ASSERT_GT(subscriptions, TableWidths::measuredAtOnceUpTo);
    // The measure waits behind the gate, so the page is seen as it stands meanwhile.
    auto gate = std::make_unique<test::Gate>();
    DanteWindow window(index, SidebarItem::of(SidebarItem::Case::patch));
    window.resize(1400, 860);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    // Looks the page up afresh at each use, since the window may replace it when the selection
    // changes. The QPointer turns null if the page is deleted, so the assertions can catch that.
    const auto page = [&] { return QPointer<PatchPage>(dynamic_cast<PatchPage*>(window.page())); };
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->table()->model()->rowCount(), int(subscriptions));
    // Beyond what the gate itself holds, exactly one read waits: the column measure for this
    // index.
    EXPECT_EQ(ReadQueue::pending(), test::Gate::held + 1) << "the columns were measured on the window's thread";
    // Taken while the measure is still held back, as the state the finished measure has to differ
    // from.
    const std::vector<double> titlesOnly = page()->table()->columnNeeds();
    gate->release();
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->table()->columnNeeds(), page()->table()->needsOfEveryRow());
    EXPECT_NE(page()->table()->columnNeeds(), titlesOnly);

    page()->filterPicker()->button(1)->click();
    // The search text comes from the first row left by the filter, so at least that row matches.
    // With both narrowings on, the needs must equal those of the rows shown, and nothing may be
    // queued for it.
    window.searchField()->setText(QString::fromStdString(page()->model().rowOf(0).txChannel));
    EXPECT_EQ(ReadQueue::pending(), 0);
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->table()->columnNeeds(), page()->table()->needsOfEveryRow());
    window.searchField()->clear();
    ASSERT_TRUE(page());
    // Back to the unfiltered list, so that the needs saved next cover the whole patch and can be
    // compared after the page is opened again.
    page()->filterPicker()->button(0)->click();

    const std::vector<double> measured = page()->table()->columnNeeds();
    window.setSelection(SidebarItem::of(SidebarItem::Case::overview));
    window.setSelection(SidebarItem::of(SidebarItem::Case::patch));
    EXPECT_EQ(ReadQueue::pending(), 0) << "the same patch was measured again";
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->table()->columnNeeds(), measured);
}
