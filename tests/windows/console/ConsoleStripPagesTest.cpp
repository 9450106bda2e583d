/*
 * Drives the channels and outputs pages of a console window with the tour show and checks their
 * tables, their search, the EQ sheet and the column layout. Each test loads the file anew, opens a
 * window that is laid out but kept off the screen, and takes the page from it with a dynamic_cast.
 * Input goes in as a user's would, through the search field, the checkbox, mouse clicks and
 * resizing. The layout tests let pending events run first, then ask the table itself for its cell
 * rectangles and tooltips, which are in the table's own coordinates.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "Grab.h"
#include "windows/common/ShownSentence.h"
#include "windows/console/ConsoleChannelsView.h"
#include "windows/console/ConsoleEQPanel.h"
#include "windows/console/ConsoleOutputsView.h"
#include "windows/console/ConsoleStripTableView.h"
#include "windows/console/ConsoleWindow.h"

using namespace rigmere;

namespace {

// Gives null when the example cannot be opened, so each test asserts on the file before it builds
// a window from it.
std::shared_ptr<const ConsoleFile> tourShow() {
    QFile in(QStringLiteral(RIGMERE_EXAMPLES "/tour-show.ses"));
    if (!in.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray data = in.readAll();
    return ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())),
                             "tour-show.ses", std::nullopt);
}

}  // namespace

TEST(ConsoleChannelsView, TableFollowsTheModelTheCheckboxAndTheSearch) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(ConsoleItem::Case::channels));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    auto* page = dynamic_cast<ConsoleChannelsView*>(window.page());
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->stripTables().empty());
    // Counted before the box is ticked, as the lower bound for the count with unused strips shown.
    const auto used = page->stripTables()[0]->model().rows.size();
    EXPECT_EQ(page->stripTables()[0]->model(), page->model().channels);
    EXPECT_EQ(page->unusedBox()->text().toStdString(), page->model().toggleLabel);
    test::grabBoth(window, "console-channels");

    page->unusedBox()->setChecked(true);
    // The table is asked for again rather than kept in a pointer, so the count holds whether the
    // page refills its table or builds a new one.
    const auto all = page->stripTables()[0]->model().rows.size();
    EXPECT_GE(all, used);
    EXPECT_EQ(all, page->index().section(ConsoleWords::channels)->strips.size());

    // The search reaches the same page, whose checkbox stays ticked.
    window.searchField()->setText(QStringLiteral("zzz-nothing"));
    // No events are processed after the text is set, so the page has to take the search within
    // setText itself. The equal pointer shows it was updated in place, not replaced.
    EXPECT_EQ(window.page(), page);
    EXPECT_TRUE(page->showUnused());
    // A search without matches leaves this page its one table, which carries the message. The
    // outputs page drops its tables instead.
    ASSERT_EQ(page->stripTables().size(), 1u);
    EXPECT_TRUE(page->stripTables()[0]->model().rows.empty());
    EXPECT_EQ(page->stripTables()[0]->model().empty, "No channel matches.");
    window.hide();
}

TEST(ConsoleChannelsView, EQThumbnailOpensTheSheetAndDoneClosesIt) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(ConsoleItem::Case::channels));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    auto* page = dynamic_cast<ConsoleChannelsView*>(window.page());
    ASSERT_TRUE(page);
    auto* table = page->stripTables().at(0);
    ASSERT_FALSE(table->model().rows.empty());
    const QRectF eq = table->eqRect(0);
    EXPECT_EQ(eq.size(), QSizeF(72, 24));
    EXPECT_TRUE(table->toolTipAt(eq.center()));
    QTest::mouseClick(table, Qt::LeftButton, {}, eq.center().toPoint());
    // The sheet is tied to a strip's id, not to its row, so the id of row 0 is what eqStrip must
    // report after the click.
    const int64_t id = table->model().rows[0].stripId;
    EXPECT_EQ(page->eqStrip(), id);
    ASSERT_TRUE(page->eqSheet());
    const DigicoStrip& strip = *page->index().strip(id);
    EXPECT_EQ(page->eqSheet()->windowTitle().toStdString(), page->index().stripLabel(strip) + " \u00B7 EQ");
    EXPECT_EQ(page->eqSheet()->width(), 900);
    auto* panel = page->eqSheet()->findChild<ConsoleEQPanel*>();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->doneButton());
    panel->doneButton()->click();
    EXPECT_FALSE(page->eqStrip());
    // The sheet goes once its button's handler has returned.
    ASSERT_TRUE(page->eqSheet());
    // qWaitFor runs the event loop until the sheet is gone. eqStrip is already empty by then, so
    // the two states end at different moments and cannot stand in for each other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->eqSheet(); }));

    // A second click opens it again.
    QTest::mouseClick(table, Qt::LeftButton, {}, eq.center().toPoint());
    EXPECT_EQ(page->eqStrip(), id);
    // Closes the sheet without its button, so the window is not hidden with a sheet still open.
    page->closeEQ();
    window.hide();
}

// At the window's least size the Channels table fits its page: no sideways
// scrolling, and the EQ column, the way to each strip's EQ, stays in view
// beside the table's other columns.
TEST(ConsoleChannelsView, NarrowWindowKeepsEveryColumnAndTheEQInView) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    // A new window is built for each size, so no layout carries over from the size before.
    for (const QSize size : {QSize(1184, 701), QSize(1220, 700), QSize(1440, 900)}) {
        SCOPED_TRACE(size.width());
        ConsoleWindow window(file, ConsoleItem::of(ConsoleItem::Case::channels));
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(size);
        window.show();
        QCoreApplication::processEvents();
        auto* page = dynamic_cast<ConsoleChannelsView*>(window.page());
        ASSERT_TRUE(page);
        QWidget* viewport = page->scrollArea()->viewport();
        EXPECT_EQ(page->scrollArea()->horizontalScrollBar()->maximum(), 0);
        ConsoleStripTableView* table = page->stripTables().at(0);
        ASSERT_FALSE(table->model().rows.empty());
        // The table's right edge is mapped into the viewport, because the table's own coordinates
        // do not tell whether it is in view.
        EXPECT_LE(table->mapTo(viewport, QPoint(table->width(), 0)).x(), viewport->width());
        const size_t eqColumn = ConsoleStripTableModel::eqColumn(ConsoleStripTableModel::Kind::channels);
        const QRectF eqCell = table->cellRect(0, eqColumn);
        // The column is 84 wide and the picture in it 72, which leaves 12 for the space around it.
        EXPECT_DOUBLE_EQ(eqCell.width(), 84);
        const QRectF eq = table->eqRect(0);
        const QPointF eqRight = QPointF(table->mapTo(viewport, QPoint(0, 0))) + eq.topRight();
        EXPECT_LE(eqRight.x(), viewport->width()) << "the EQ picture in view";
        EXPECT_LE(eqCell.right(), table->width());
        if (size.width() == 1184) test::grabBoth(window, "console-channels-least-size");
        window.hide();
    }
}

TEST(ConsoleOutputsView, ATablePerFamilyAndSearchesDropTheOthers) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(ConsoleItem::Case::outputs));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    auto* page = dynamic_cast<ConsoleOutputsView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->unusedBox()->text(), QStringLiteral("Show outputs with no name and nothing patched"));
    // An assertion that stops the test, since the loop below indexes both lists with the same i.
    ASSERT_EQ(page->stripTables().size(), page->model().tables.size());
    for (size_t i = 0; i < page->model().tables.size(); ++i)
        EXPECT_EQ(page->stripTables()[i]->model(), page->model().tables[i]);
    test::grabBoth(window, "console-outputs");
    window.searchField()->setText(QStringLiteral("zzz-nothing"));
    EXPECT_TRUE(page->stripTables().empty());
    window.hide();
}

TEST(ConsoleChannelsView, AnInsertChipKeepsClearOfTheNextColumn) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(ConsoleItem::Case::channels));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    QCoreApplication::processEvents();
    auto* page = dynamic_cast<ConsoleChannelsView*>(window.page());
    ASSERT_TRUE(page);
    ConsoleStripTableView* table = page->stripTables().at(0);
    // Where each column starts, as the table lays them out (a cut insert
    // may take room from the direct outputs).
    const auto& columns = ConsoleStripTableModel::columns(table->model().kind);
    // Holds one entry more than there are columns: the last is the right edge of the last column,
    // so starts[c + 1] is valid for that column too.
    std::vector<double> starts;
    for (size_t c = 0; c < columns.size(); ++c) starts.push_back(table->cellRect(0, c).left());
    starts.push_back(table->cellRect(0, columns.size() - 1).right());
    // Every insert chip on the page, found by its help text: it ends short of
    // the next column's start (a chip in that column stands after its text).
    const std::set<QString> helps{QStringLiteral("The insert is switched in"),
                                  QStringLiteral("The insert is patched and switched out")};
    // Counts the scan lines that meet a chip, not the chips themselves: lines are 2 apart, so a
    // chip 16 high adds about 8.
    int chips = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        // rfind with position 0 is a test for a prefix, so each column whose title begins with
        // "Insert" is scanned.
        if (columns[c].title.text().rfind("Insert", 0) != 0) continue;
        for (double y = 0; y < table->height(); y += 2) {
            double rightmost = -1;
            // The scan runs 20 past the next column's start, so a chip that spills over is seen
            // rather than cut off by the loop. With that start at 500, x goes on to just below
            // 520, and a chip may be met up to 494 at most.
            for (double x = starts[c]; x < starts[c + 1] + 20; x += 1)
                if (const auto tip = table->toolTipAt(QPointF(x, y)); tip && helps.count(shownText(*tip))) rightmost = x;
            if (rightmost < 0) continue;
            ++chips;
            EXPECT_LE(rightmost, starts[c + 1] - 6) << c << " at " << y;
        }
    }
    // Without this the test would pass when no chip was found at all.
    EXPECT_GE(chips, 2);
    window.hide();
}

TEST(ConsoleChannelsView, ACutInsertTakesTheRoomTheDirectOutsLeaveAndShowsItsWholeTextAsATooltip) {
    auto file = tourShow();
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(ConsoleItem::Case::channels));
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1220, 900);  // the detail at its narrowest
    window.show();
    QCoreApplication::processEvents();
    auto* page = dynamic_cast<ConsoleChannelsView*>(window.page());
    ASSERT_TRUE(page);
    ConsoleStripTableView* table = page->stripTables().at(0);
    // A fixed column index, used for the model's cells and for cellRect alike, so it has to follow
    // any change in the order of the columns.
    const size_t insertA = 4;
    int row = -1;
    // There is no break, so the last row whose insert begins with "send " is the one used; -1
    // means there is none.
    for (size_t r = 0; r < table->model().rows.size(); ++r)
        if (table->model().rows[r].cells[insertA].text.text().rfind("send ", 0) == 0) row = int(r);
    ASSERT_GE(row, 0);
    // Works the point out anew at each call, since resizing the window moves the cell. It lies 4
    // inside the cell's left edge, on the label rather than on a chip after it.
    const auto onLabel = [&] {
        const QRectF cell = table->cellRect(row, insertA);
        return QPointF(cell.left() + 4, cell.center().y());
    };
    // Too narrow for the whole label: it is cut, and its tooltip gives it whole.
    EXPECT_LE(table->cellRect(row, insertA).width(), 150);
    EXPECT_EQ(table->toolTipAt(onLabel()), table->model().rows[size_t(row)].cells[insertA].text);

    // A wide window: the insert takes what the direct outputs leave, and reads whole.
    window.resize(1900, 900);
    // The new width reaches the table through pending layout events, so they must run before the
    // cell is measured.
    QCoreApplication::processEvents();
    EXPECT_GT(table->cellRect(row, insertA).width(), 150);
    // A label that fits has no tooltip, so its absence shows that the text is no longer cut.
    EXPECT_EQ(table->toolTipAt(onLabel()), std::nullopt);
    const QRectF directOut = table->cellRect(row, 6);
    // The insert may take room from the direct outputs only down to this width.
    EXPECT_GE(directOut.width(), ConsoleStripTableView::smallestFlexible);
    test::grabBoth(window, "console-channels-wide");
    window.hide();
}
