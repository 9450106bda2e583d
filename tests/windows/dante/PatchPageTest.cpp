#include "windows/dante/PatchPage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "Grab.h"
#include "PaneKit.h"
#include "PatchRig.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/PageTable.h"

using namespace rigmere;

namespace {

std::shared_ptr<PresetIndex> rig() {
    Preset preset = patchrig::preset({"Stage Box", "FOH", "Monitors"},
                                     {{"Stage Box", "FOH", 4}, {"Stage Box", "Monitors", 2}, {"Ghost", "FOH", 1}});
    preset.devices[1].rxChannels.emplace_back(9, "audio", "", "Stage Box", "Missing");
    return std::make_shared<PresetIndex>(std::move(preset));
}

struct Page {
    explicit Page(const PresetIndex& index, const Query& query = Query())
        : page(index, query, [this](const std::string& name) { opened.push_back(name); }) {
        page.resize(1100, 420);
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.show();
    }
    QString cell(int row, int column) const {
        return page.table()->model()->index(row, column).data().toString();
    }
    std::vector<std::string> opened;
    PatchPage page;
};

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
    Page p(*index);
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
    EXPECT_EQ(p.cell(0, 0), QStringLiteral("FOH"));
    test::grabIn(p.page, QStringLiteral("dante-patch-page"), false);
    test::grabIn(p.page, QStringLiteral("dante-patch-page"), true);

    // "Need attention": the absent transmitter and the missing label.
    p.page.filterPicker()->button(1)->click();
    EXPECT_EQ(p.page.countLabel()->text(), QStringLiteral("2 of 8 subscriptions"));
    ASSERT_EQ(table.model()->rowCount(), 2);
    EXPECT_EQ(p.cell(0, 5), QStringLiteral("Transmitter absent when saved"));
    EXPECT_EQ(p.cell(1, 5), QStringLiteral("No such transmit channel"));
    EXPECT_EQ(p.cell(1, 2), QString()) << "an unnamed channel";
    EXPECT_EQ(p.cell(1, 1), QStringLiteral("9"));
    EXPECT_EQ(menuOf(table, 0), QStringList{"Show FOH"});
    EXPECT_EQ(menuOf(table, 1), (QStringList{"Show FOH", "Show Stage Box"}));
    test::grabIn(p.page, QStringLiteral("dante-patch-page-attention"), false);
}

TEST(PatchPage, HeaderClicksSortAndDoubleClickOpensTheReceiver) {
    auto index = rig();
    Page p(*index);
    PageTable& table = *p.page.table();
    QHeaderView* header = table.horizontalHeader();
    // Transmitter: natural order, then the receiver order behind it.
    header->setSortIndicator(3, Qt::AscendingOrder);
    EXPECT_EQ(p.cell(0, 3), QStringLiteral("Ghost"));
    header->setSortIndicator(3, Qt::DescendingOrder);
    EXPECT_EQ(p.cell(0, 3), QStringLiteral("Stage Box"));
    EXPECT_EQ(p.cell(0, 0), QStringLiteral("FOH"));
    const int sorts = p.page.model().sorts();

    p.page.setQuery(Query("monitors"));
    EXPECT_EQ(p.page.model().sorts(), sorts) << "a keystroke filters the sorted rows";
    ASSERT_EQ(table.model()->rowCount(), 2);
    EXPECT_EQ(p.page.countLabel()->text(), QStringLiteral("2 of 8 subscriptions"));
    Q_EMIT table.doubleClicked(table.model()->index(1, 4));
    EXPECT_EQ(p.opened, std::vector<std::string>{"Monitors"});

    QMenu menu;
    table.fillMenu(0, menu);
    menu.actions().back()->trigger();
    EXPECT_EQ(p.opened.back(), "Stage Box");
    test::grabIn(p.page, QStringLiteral("dante-patch-page-search"), false);
}

TEST(PatchPage, MarksOnlyTheQueryInVisibleCellsAndShowsPaths) {
    auto index = panekit::festival(true);
    Page p(*index, Query("vox"));
    ASSERT_GT(p.page.model().rowCount(), 0u);
    bool pathSeen = false;
    for (size_t i = 0; i < index->subscriptions().size() && !pathSeen; ++i)
        pathSeen = !index->network()->pathText(*index, index->subscriptions()[i]).empty();
    test::grabIn(p.page, QStringLiteral("dante-patch-page-festival"), false);
    test::grabIn(p.page, QStringLiteral("dante-patch-page-festival"), true);
    p.page.setQuery(Query());
    EXPECT_EQ(p.page.model().rowCount(), index->subscriptions().size());
    if (pathSeen) {
        bool shown = false;
        for (size_t i = 0; i < p.page.model().rowCount() && !shown; ++i) shown = !p.page.model().row(i).path.empty();
        EXPECT_TRUE(shown) << "the Portolan system's switches fill the Path column";
    }
}

TEST(PatchPage, TheWindowHandsItTheSearch) {
    DanteWindow window(rig(), SidebarItem::of(SidebarItem::Case::patch));
    window.resize(1280, 800);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    auto* page = dynamic_cast<PatchPage*>(window.page());
    ASSERT_TRUE(page);
    window.searchField()->setText(QStringLiteral("ghost"));
    EXPECT_EQ(window.page(), page) << "the patch page stays and filters itself";
    EXPECT_EQ(page->model().rowCount(), 1u);
    test::grabIn(window, QStringLiteral("dante-window-patch"), false);
    test::grabIn(window, QStringLiteral("dante-window-patch"), true);
}
