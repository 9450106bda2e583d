#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "Grab.h"
#include "windows/common/Tone.h"
#include "windows/common/VirtualList.h"

using namespace rigmere;

namespace {

// Rows of alternating heights that count what the list asks of them.
class CountingRows final : public VirtualListRows {
public:
    explicit CountingRows(int count) : count_(count) {}
    int count() const override { return count_; }
    double height(int row, double) const override {
        ++heights;
        return row % 3 == 0 ? 40 : 20;
    }
    void paint(QPainter& painter, int row, const QRectF& rect, bool selected) const override {
        ++paints;
        painter.fillRect(rect.adjusted(0, 0, 0, -1), selected ? Tone::selection() : (row % 2 ? Tone::cell() : Tone::ground()));
    }
    mutable long heights = 0, paints = 0;

private:
    int count_;
};

}  // namespace

TEST(VirtualList, MeasuresEachRowOncePerWidthAndPaintsOnlyThoseInView) {
    CountingRows rows(100000);
    VirtualList list;
    list.resize(300, 400);
    list.setRows(&rows);
    EXPECT_EQ(rows.heights, 0);  // nothing is measured before it is needed
    list.show();
    EXPECT_EQ(rows.heights, 100000);

    rows.paints = 0;
    list.grab();
    EXPECT_LE(rows.paints, 400 / 20 + 2);
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    rows.paints = 0;
    list.grab();
    EXPECT_GT(rows.paints, 0);
    EXPECT_LE(rows.paints, 400 / 20 + 2);
    EXPECT_EQ(rows.heights, 100000);  // scrolling and painting measure nothing again

    list.resize(320, 400);
    list.grab();
    EXPECT_EQ(rows.heights, 200000);  // a new width measures once more
    // 33,334 rows of 40 points and 66,666 of 20.
    EXPECT_EQ(list.rowRect(99999).bottom(), 33334 * 40 + 66666 * 20);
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
