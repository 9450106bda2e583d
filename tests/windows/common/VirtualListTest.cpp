#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "Grab.h"
#include "windows/common/Tone.h"
#include "windows/common/VirtualList.h"

using namespace rigmere;

namespace {

// Rows of alternating heights that count what the list asks of them. Every
// row is estimated at 20 points, so the rows of 40 differ from their estimate.
class CountingRows final : public VirtualListRows {
public:
    explicit CountingRows(int count, bool estimates = false) : count_(count), estimates_(estimates) {}
    int count() const override { return count_; }
    double height(int row, double) const override {
        ++heights;
        measured.push_back(row);
        return row % 3 == 0 ? 40 : 20;
    }
    bool estimates() const override { return estimates_; }
    double estimate(int, double) const override {
        ++estimated;
        return 20;
    }
    void paint(QPainter& painter, int row, const QRectF& rect, bool selected) const override {
        ++paints;
        painted.push_back({row, rect});
        painter.fillRect(rect.adjusted(0, 0, 0, -1), selected ? Tone::selection() : (row % 2 ? Tone::cell() : Tone::ground()));
    }
    mutable long heights = 0, estimated = 0, paints = 0;
    mutable std::vector<int> measured;
    mutable std::vector<std::pair<int, QRectF>> painted;

private:
    int count_;
    bool estimates_;
};

// Every painted row was measured exactly and painted at its exact height.
void expectPaintedExact(const CountingRows& rows, const char* what) {
    ASSERT_FALSE(rows.painted.empty()) << what;
    for (const auto& [row, rect] : rows.painted) EXPECT_EQ(rect.height(), row % 3 == 0 ? 40 : 20) << what << " row " << row;
}

}  // namespace

TEST(VirtualList, RowsWithoutAnEstimateAreMeasuredOncePerWidth) {
    CountingRows rows(1000);
    VirtualList list;
    list.resize(300, 400);
    list.setRows(&rows);
    EXPECT_EQ(rows.heights, 0);  // nothing is measured before it is needed
    list.show();
    const long first = rows.heights;
    EXPECT_EQ(first, 1000);
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    list.grab();
    EXPECT_EQ(rows.heights, first);  // scrolling and painting measure nothing again
    // 334 rows of 40 points and 666 of 20.
    EXPECT_EQ(list.rowRect(999).bottom(), 334 * 40 + 666 * 20);
    list.hide();
}

TEST(VirtualList, EstimatesEveryRowAndMeasuresOnlyThoseNearTheScreen) {
    CountingRows rows(100000, true);
    VirtualList list;
    list.resize(300, 400);
    list.setRows(&rows);
    EXPECT_EQ(rows.heights + rows.estimated, 0);  // nothing is asked before it is needed
    list.show();
    EXPECT_EQ(rows.estimated, 100000);
    // The view and half a screen below it: 600 points of rows at least 20 high.
    EXPECT_GT(rows.heights, 0);
    EXPECT_LE(rows.heights, 600 / 20 + 1);
    EXPECT_EQ(list.measuredRows(), rows.heights);

    rows.painted.clear();
    list.grab();
    EXPECT_LE(rows.painted.size(), size_t(400 / 20 + 2));
    expectPaintedExact(rows, "the first screen");

    // A jump to the middle measures the rows found there, and no others.
    const long before = rows.heights;
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    rows.painted.clear();
    list.grab();
    EXPECT_GT(rows.heights, before);
    EXPECT_LE(rows.heights - before, 600 / 20 + 1);
    expectPaintedExact(rows, "the middle");
    const long measuredInMiddle = rows.heights;
    list.grab();
    EXPECT_EQ(rows.heights, measuredInMiddle);  // painting again measures nothing again

    // A step up brings in estimated rows above: the row that was at the top
    // keeps its place, moved by the step alone.
    const int top = list.verticalScrollBar()->value();
    const int topRow = *list.rowAt(QPoint(10, 0));
    const double topRowOnScreen = list.rowRect(topRow).top() - top;
    list.verticalScrollBar()->setValue(top - 100);
    rows.painted.clear();
    list.grab();
    EXPECT_DOUBLE_EQ(list.rowRect(topRow).top() - list.verticalScrollBar()->value(), topRowOnScreen + 100);
    expectPaintedExact(rows, "after a step up");

    // The last row, scrolled to, shows whole at the foot of the view at its exact height.
    list.scrollToRow(99999);
    rows.painted.clear();
    list.grab();
    EXPECT_EQ(list.rowRect(99999).height(), 40);
    EXPECT_EQ(list.rowRect(99999).bottom(), list.verticalScrollBar()->value() + list.viewport()->height());
    expectPaintedExact(rows, "the end");

    // A new width estimates every row again and measures only near the view.
    const long atOldWidth = rows.heights;
    list.resize(320, 400);
    list.grab();
    EXPECT_EQ(rows.estimated, 200000);
    EXPECT_LE(rows.heights - atOldWidth, 600 / 20 + 1 + 400 / 20);
    list.hide();
}

TEST(VirtualList, ClicksAndKeysSelectAndActivateRows) {
    CountingRows rows(50);
    VirtualList list;
    list.resize(300, 200);
    list.setRows(&rows);
    list.show();
    int selected = -1, activated = -1;
    list.onSelect = [&](int row) { selected = row; };
    list.onActivate = [&](int row) { activated = row; };

    EXPECT_EQ(list.rowAt(QPoint(10, 45)), 1);  // row 0 is 40 high
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 45));
    EXPECT_EQ(selected, 1);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(selected, 2);
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.selectedRow(), 49);
    EXPECT_GT(list.verticalScrollBar()->value(), 0);  // the selection was scrolled into view
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(activated, 49);
    const QImage shot = test::grabIn(list, "virtual-list", false);
    EXPECT_TRUE(test::near(shot.pixelColor(10, 195), Plate::day().selection));
    list.hide();
}

// The menu key's context menu is about the selected row, wherever the list
// is scrolled, as a right-click is about the row under the pointer.
TEST(VirtualList, TheMenuKeysContextMenuIsAboutTheSelectedRow) {
    CountingRows rows(50);
    VirtualList list;
    list.resize(300, 200);
    list.setRows(&rows);
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    list.show();
    std::optional<int> asked;
    QObject::connect(&list, &QWidget::customContextMenuRequested, &list,
                     [&](const QPoint& at) { asked = list.rowAt(list.viewport()->mapFrom(&list, at)); });
    for (const int row : {1, 30, 49}) {
        SCOPED_TRACE(row);
        list.setSelectedRow(row);
        list.scrollToRow(row);
        asked.reset();
        // As Qt sends the menu key's event: where the list says its cursor is.
        const QPoint point = list.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, point, list.mapToGlobal(point));
        QApplication::sendEvent(&list, &event);
        EXPECT_EQ(asked, row);
    }
    list.hide();
}
