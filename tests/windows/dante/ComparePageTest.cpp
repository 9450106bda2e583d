/*
 * Drives the compare page as a user would and checks what it shows: the notice before a second
 * save, the tiles, names and table after one, and the way from a row to its device. The short
 * cases hold the page alone over a CompareModel and call comparisonChanged() themselves after
 * giving it another save. Cases about choosing a file, searching or measuring columns run in a
 * whole DanteWindow, where the work started is waited for with finishReads() before the page is
 * read again.
 */
#include "windows/dante/ComparePage.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "FakePanels.h"
#include "Grab.h"
#include "ReadGate.h"
#include "ReadWaits.h"
#include "../../fixtures/live/SameNamedDevices.h"
#include "../../fixtures/preset/PresetGenerator.h"
#include "PatchRig.h"
#include "preset/PresetXmlReader.h"
#include "preset/PresetParser.h"
#include "util/FileRead.h"
#include "windows/common/EmptyState.h"
#include "windows/common/StatTile.h"
#include "windows/dante/TableWidths.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/PageTable.h"

using namespace rigmere;

namespace {

// Joined to the path as neighbouring string literals, so RIGMERE_FIXTURES has to expand to a
// quoted literal.
const char* smallRig = RIGMERE_FIXTURES "/preset/small-rig.xml";
const char* smallRigBefore = RIGMERE_FIXTURES "/preset/small-rig-before.xml";

// Each call makes an index of its own, so two reads of one path give separate objects with the
// same contents.
std::shared_ptr<const PresetIndex> read(const char* path) {
    return std::make_shared<const PresetIndex>(CompareModel::readFile(path));
}

// Widgets of a kind under `root`: the tiles and notices are no QObject
// subclasses of their own, so findChildren cannot tell them apart.
template <typename T>
std::vector<T*> all(QWidget& root) {
    std::vector<T*> out;
    // findChildren searches the whole tree below root but leaves out root itself, and it returns
    // hidden widgets too; a caller that cares about visibility filters with isVisibleTo().
    for (QWidget* child : root.findChildren<QWidget*>())
        if (auto* widget = dynamic_cast<T*>(child)) out.push_back(widget);
    return out;
}

// The page alone, with its two callbacks recorded. The order of the members matters: the model and
// the records are declared before the page, so they exist when its constructor takes them and
// outlive it on the way down. The callbacks capture this, so a Page must stay where it was built.
struct Page {
    explicit Page(std::shared_ptr<const PresetIndex> self)
        : compare(std::move(self)),
          page(compare, [this] { ++chooses; }, Query(), [this](const SidebarItem& item) {
              opened.push_back(item.name);
              openedItems.push_back(item);
          }) {
        page.resize(1200, 560);
        // Set before show(), so that the page is laid out and counts as shown while no window
        // appears on the screen.
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.show();
    }
    // Only tiles that would be seen with the page shown, in the order of the widget tree. The
    // const_cast is there because all() takes a mutable root; nothing is changed through it.
    std::vector<QString> tileValues() const {
        std::vector<QString> out;
        for (const StatTile* tile : all<StatTile>(const_cast<ComparePage&>(page)))
            if (tile->isVisibleTo(&page)) out.push_back(tile->value());
        return out;
    }
    CompareModel compare;
    int chooses = 0;
    std::vector<std::string> opened;
    std::vector<SidebarItem> openedItems;
    ComparePage page;
};

}  // namespace

TEST(ComparePage, BeforeASecondSave) {
    Page p(read(smallRig));
    EXPECT_EQ(p.page.otherLabel()->text(), QStringLiteral("No file chosen"));
    // Both pickers act on a comparison, so they stay off until there is one.
    EXPECT_FALSE(p.page.agePicker()->isEnabled());
    EXPECT_FALSE(p.page.categoryPicker()->isEnabled());
    const auto notices = all<EmptyState>(*p.page.body());
    ASSERT_EQ(notices.size(), 1u);
    const EmptyState* notice = notices[0];
    EXPECT_EQ(notice->title(), QStringLiteral("Compare two saves"));
    p.page.emptyChooseButton()->click();
    p.page.chooseButton()->click();
    // The notice's button and the page's own lead to the same callback, hence one count of 2
    // rather than two counters.
    EXPECT_EQ(p.chooses, 2);
    QStringList categories;
    for (int i = 0; i < p.page.categoryPicker()->count(); ++i) categories << p.page.categoryPicker()->itemText(i);
    // The two ends pin the order of the list; other tests choose by index, with 1 for devices and
    // 2 for subscriptions.
    EXPECT_EQ(categories.front(), QStringLiteral("All changes"));
    EXPECT_EQ(categories.back(), QStringLiteral("Transmit flows"));
    test::grabIn(p.page, QStringLiteral("dante-compare-choose"), false);
    test::grabIn(p.page, QStringLiteral("dante-compare-choose"), true);
}

TEST(ComparePage, TilesNamesTableAndTheAgePicker) {
    Page p(read(smallRig));
    p.compare.load(smallRigBefore);
    // The fixture connects nothing from the model to the page, so the test passes on the news that
    // load() changed the comparison.
    p.page.comparisonChanged();
    ASSERT_EQ(p.page.model().body(), ComparePageModel::Body::table);
    EXPECT_TRUE(p.page.agePicker()->isEnabled());
    EXPECT_EQ(p.tileValues().size(), 6u);
    const auto names = p.page.findChildren<QLabel*>();
    bool namesLine = false;
    for (const QLabel* label : names)
        namesLine |= label->text() == QStringLiteral("Older: small-rig-before.xml   \u2192   Newer: small-rig.xml");
    EXPECT_TRUE(namesLine);
    PageTable& table = *p.page.table();
    // With no search and no category chosen, nothing is filtered out: one row for each change in
    // the diff.
    EXPECT_EQ(table.model()->rowCount(), int(p.compare.diff()->changes.size()));
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), 2) << "by device first";
    test::grabIn(p.page, QStringLiteral("dante-compare-table"), false);
    test::grabIn(p.page, QStringLiteral("dante-compare-table"), true);

    // An empty side reads "—" with an empty tooltip.
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        // Column 5 holds the older side's value. The same row number is used for the table's model
        // and the page's, so both must keep one order.
        const QModelIndex before = table.model()->index(row, 5);
        if (p.page.model().row(size_t(row)).before.empty()) {
            EXPECT_EQ(before.data().toString(), QStringLiteral("\u2014"));
            // isValid() is false only when the model returns no value at all; an empty string as
            // the tooltip would fail here.
            EXPECT_FALSE(before.data(Qt::ToolTipRole).isValid());
            break;
        }
    }

    // The other way round: added and removed change places, names swap.
    const DiffSummary forward = p.compare.diff()->summary;
    // Chosen before the direction is turned, so that the checks below can tell whether the filter
    // survives the new diff.
    p.page.categoryPicker()->setCurrentIndex(2);  // Subscriptions
    // Unlike after load(), no comparisonChanged() follows: turning the picker must itself redo the
    // diff and refill the rows.
    p.page.agePicker()->setCurrentIndex(1);
    EXPECT_FALSE(p.compare.otherIsOlder());
    // The same pair of saves read backwards: if two devices were removed going forward, two must
    // be added now.
    EXPECT_EQ(p.compare.diff()->summary.devicesAdded, forward.devicesRemoved);
    EXPECT_EQ(p.compare.diff()->summary.subsAdded, forward.subsRemoved);
    EXPECT_EQ(p.page.model().category(), ChangeCategory::subscription) << "the category stays";
    for (size_t i = 0; i < p.page.model().rowCount(); ++i)
        EXPECT_EQ(p.page.model().row(i).category, ChangeCategory::subscription);

    if (p.page.model().rowCount() > 0) {
        QMenu menu;
        table.fillMenu(0, menu);
        ASSERT_EQ(menu.actions().size(), 1);
        const std::string device = p.page.model().row(0).device;
        EXPECT_EQ(menu.actions()[0]->text().toStdString(), "Show " + device);
        // The signal is emitted directly, so the test depends on no row's place on the screen. The
        // menu's action was only read, not triggered, which leaves exactly one opened device.
        Q_EMIT table.doubleClicked(table.model()->index(0, 0));
        EXPECT_EQ(p.opened, std::vector<std::string>{device});
    }
}

TEST(ComparePage, IdenticalSavesShowNoDifferences) {
    Page p(read(smallRig));
    // A second index of the same file, not the same pointer, so equality has to come from the
    // contents.
    p.compare.setOther(read(smallRig));
    p.page.comparisonChanged();
    // Parentheses make this six copies of "0", one for each visible tile; a hidden or missing tile
    // changes the length and fails too.
    EXPECT_EQ(p.tileValues(), std::vector<QString>(6, QStringLiteral("0")));
    for (const StatTile* tile : all<StatTile>(p.page)) EXPECT_FALSE(tile->isWarn());
    bool notice = false;
    // The page may hold other notices that are hidden, so both the visibility and the title have
    // to match.
    for (const EmptyState* e : all<EmptyState>(p.page))
        notice |= e->isVisibleTo(&p.page) && e->title() == QStringLiteral("No differences");
    EXPECT_TRUE(notice);
    test::grabIn(p.page, QStringLiteral("dante-compare-same"), false);
}

TEST(ComparePage, TheWindowLoadsTheFileAndKeepsThePageState) {
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    DanteWindow window(read(smallRig), SidebarItem::of(SidebarItem::Case::compare));
    window.resize(1400, 860);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    auto* page = dynamic_cast<ComparePage*>(window.page());
    ASSERT_TRUE(page);
    page->categoryPicker()->setCurrentIndex(0);
    // The answer must be queued before the click, as the file panel takes it from here while the
    // click is handled.
    panels.pathReplies.push_back(QString::fromUtf8(smallRigBefore));
    page->chooseButton()->click();
    ASSERT_TRUE(test::finishReads());
    // The raw pointer is used further down, which is sound only because the window keeps this very
    // page through the load.
    ASSERT_EQ(window.page(), page) << "the same page shows the new comparison";
    EXPECT_EQ(page->model().otherName(), "small-rig-before.xml");
    page->categoryPicker()->setCurrentIndex(1);  // Devices
    window.searchField()->setText(QStringLiteral("zzz-no-such"));
    EXPECT_EQ(window.page(), page);
    EXPECT_EQ(page->model().rowCount(), 0u);
    EXPECT_EQ(page->model().body(), ComparePageModel::Body::table) << "a search that keeps nothing shows an empty table";
    window.searchField()->clear();
    test::grabIn(window, QStringLiteral("dante-window-compare"), false);
    test::grabIn(window, QStringLiteral("dante-window-compare"), true);
}

// Two generated saves of one rig whose every receiver hears other devices:
// more changed subscriptions than the page measures where it is asked.
std::pair<std::shared_ptr<const PresetIndex>, std::shared_ptr<const PresetIndex>> longComparison() {
    presetfixture::RigOptions rig;
    rig.devices = 48;
    rig.hears = 4;
    const std::string self = presetfixture::makePreset(rig);
    // The one setting that differs between the two saves. The device count stays at 48, so the
    // changes lie in what the receivers hear.
    rig.hears = 5;
    const std::string other = presetfixture::makePreset(rig);
    return {std::make_shared<const PresetIndex>(PresetParser::parse(std::string_view(self), "rig.xml", std::nullopt)),
            std::make_shared<const PresetIndex>(PresetParser::parse(std::string_view(other), "other.xml", std::nullopt))};
}

TEST(ComparePage, ALongComparisonShowsAtOnceItsColumnsMeasuredAwayFromTheWindow) {
    const auto [self, other] = longComparison();
    // The measure of the columns waits behind the gate, so the page is seen
    // as it stands while they are measured, however fast the machine.
    auto gate = std::make_unique<test::Gate>();
    // Built after the gate, since the window is given both saves here and may queue the measuring
    // from its constructor on.
    DanteWindow window(self, SidebarItem::of(SidebarItem::Case::compare), other);
    window.resize(1400, 860);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    // Asked anew at each use, as the window may put another page in place; the guard turns null if
    // the page is deleted.
    const auto page = [&] { return QPointer<ComparePage>(dynamic_cast<ComparePage*>(window.page())); };
    ASSERT_TRUE(page());
    const size_t changes = window.compare().diff()->changes.size();
    // At or below this limit the columns would be measured on the spot and the rest of the test
    // would prove nothing.
    ASSERT_GT(changes, TableWidths::measuredAtOnceUpTo);
    // Every row shows at once, the columns standing at their titles' widths.
    EXPECT_EQ(page()->table()->model()->rowCount(), int(changes));
    // The gate's own held jobs count as pending, so one more than those is the measuring of this
    // table.
    EXPECT_EQ(ReadQueue::pending(), test::Gate::held + 1) << "the columns were measured on the window's thread";
    // Kept to show later that the measuring really changed the widths, not merely that two equal
    // answers agree.
    const std::vector<double> titlesOnly = page()->table()->columnNeeds();
    gate->release();
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->table()->columnNeeds(), page()->table()->needsOfEveryRow());
    EXPECT_NE(page()->table()->columnNeeds(), titlesOnly);

    // A category and a search narrow the rows: the columns fit those shown,
    // and nothing is measured again.
    page()->categoryPicker()->setCurrentIndex(2);
    // Taken from a row that passed the category filter, so the search is sure to have something to
    // find.
    window.searchField()->setText(QString::fromStdString(page()->model().row(0).device));
    // Checked without finishReads() before it: a new measurement would still stand in the queue
    // here.
    EXPECT_EQ(ReadQueue::pending(), 0);
    ASSERT_TRUE(page());
    EXPECT_LT(page()->model().rowCount(), changes);
    EXPECT_EQ(page()->table()->columnNeeds(), page()->table()->needsOfEveryRow());
    window.searchField()->clear();
    page()->categoryPicker()->setCurrentIndex(0);

    // The page opened again shows the same comparison's columns at once.
    const std::vector<double> measured = page()->table()->columnNeeds();
    window.setSelection(SidebarItem::of(SidebarItem::Case::overview));
    window.setSelection(SidebarItem::of(SidebarItem::Case::compare));
    EXPECT_EQ(ReadQueue::pending(), 0) << "the same comparison was measured again";
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->table()->columnNeeds(), measured);

    // The comparison the other way is measured afresh, its columns fitting
    // its own rows, not those of the way before.
    page()->agePicker()->setCurrentIndex(1);
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(page());
    ASSERT_FALSE(page()->model().otherIsOlder());
    EXPECT_EQ(page()->table()->model()->rowCount(), int(window.compare().diff()->changes.size()));
    EXPECT_EQ(page()->table()->columnNeeds(), page()->table()->needsOfEveryRow());
}

// A save where a rename left two racks of one name, held against the save
// before it, and the other way round: a row's double-click and menu item open
// the rack it is about in this window's save, and a row about a rack only the
// other save holds offers and opens nothing.
TEST(ComparePage, RowsOpenTheirDeviceOfThisSaveByItsPlace) {
    Preset monday = PresetXmlReader::read(samenamed::presetXml());
    // The ids are copied into tuesday along with the rest, so the renamed rack carries 0002 in
    // both saves while its name differs.
    monday.fileName = "monday.xml";
    monday.devices[0].deviceId = "0001";
    monday.devices[2].deviceId = "0002";
    monday.devices[2].name = "Stage-Rack-B";
    Preset tuesday = monday;
    tuesday.fileName = "tuesday.xml";
    tuesday.devices[2].name = "Stage-Rack-A";
    // A copy of the desk under another name. Its id is cleared below, or two devices would share
    // one and the new desk could pass for the old.
    tuesday.devices.push_back(tuesday.devices[1]);
    tuesday.devices.back().name = "Spare Desk";
    tuesday.devices.back().deviceId.clear();

    // opens is what the row leads to in the window's own save, or empty when that save lacks the
    // device.
    struct Case {
        bool selfIsNewer;
        ChangeKind kind;
        std::optional<SidebarItem> opens;
        QString item;
    };
    // Kinds are read from older to newer whichever save the window holds. Tuesday has two
    // Stage-Rack-A, at places 0 and 1; the renamed one comes second, hence place 1 and a menu text
    // with the model added. Monday's Stage-Rack-B is alone in its name and needs neither. The
    // Spare Desk exists only in tuesday, so a window on monday has nothing to open.
    for (const Case& c : std::vector<Case>{
             {true, ChangeKind::renamed, SidebarItem::device("Stage-Rack-A", 1), QStringLiteral("Show Stage-Rack-A · SB-16")},
             {false, ChangeKind::renamed, SidebarItem::device("Stage-Rack-B"), QStringLiteral("Show Stage-Rack-B")},
             {true, ChangeKind::added, SidebarItem::device("Spare Desk"), QStringLiteral("Show Spare Desk")},
             {false, ChangeKind::added, std::nullopt, QString()},
         }) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + (c.selfIsNewer ? " in the newer" : " in the older"));
        Page p(std::make_shared<const PresetIndex>(c.selfIsNewer ? tuesday : monday));
        p.compare.setOther(std::make_shared<const PresetIndex>(c.selfIsNewer ? monday : tuesday));
        // Stated outright, so the case does not depend on which direction setOther() picks by
        // itself.
        p.compare.setOtherIsOlder(c.selfIsNewer);
        p.page.comparisonChanged();
        PageTable& table = *p.page.table();
        std::optional<int> row;
        // The category is compared as well as the kind, because a change of another category can
        // also be an addition.
        for (size_t at = 0; at < p.page.model().rowCount(); ++at)
            if (p.page.model().row(at).category == ChangeCategory::device && p.page.model().row(at).kind == c.kind)
                row = int(at);
        ASSERT_TRUE(row);
        QMenu menu;
        table.fillMenu(*row, menu);
        Q_EMIT table.doubleClicked(table.model()->index(*row, 0));
        if (c.opens) {
            ASSERT_EQ(menu.actions().size(), 1);
            EXPECT_EQ(menu.actions()[0]->text(), c.item);
            menu.actions()[0]->trigger();
            // Two equal entries: the first from the double-click, the second from the menu item.
            EXPECT_EQ(p.openedItems, (std::vector<SidebarItem>{*c.opens, *c.opens}));
        } else {
            EXPECT_TRUE(menu.actions().isEmpty());
            EXPECT_TRUE(p.openedItems.empty());
        }
    }
}
