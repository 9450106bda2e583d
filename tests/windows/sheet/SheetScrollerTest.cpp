#include <gtest/gtest.h>

#include <QCoreApplication>

#include "SheetTestKit.h"
#include "windows/sheet/SheetScroller.h"

using namespace rigmere;
using namespace rigmere::sheettest;

namespace {

void nextTurn() { QCoreApplication::sendPostedEvents(); QCoreApplication::processEvents(); }

// A pane's side of the binding: the scale it holds and how often the sheet wrote it.
struct Binding {
    double scale = 1;
    int writes = 0;
    SheetScroller::ReadScale read() {
        return [this] { return scale; };
    }
    SheetScroller::WriteScale write() {
        return [this](double s) { scale = s, ++writes; };
    }
};

}  // namespace

TEST(SheetScroller, ANewSheetTakesThePanesScaleQuietlyThenGoesHome) {
    Hosted<> h(800, 600);
    h.sheet->horizontalScrollBar()->setValue(0);
    Binding one;
    SheetScroller atOne(h.sheet, one.read(), one.write());
    EXPECT_EQ(h.sheet->scale(), 1);
    nextTurn();
    EXPECT_EQ(h.sheet->origin(), QPointF(792, 592));

    Hosted<> other(800, 600);
    Binding two;
    two.scale = 2;
    SheetScroller atTwo(other.sheet, two.read(), two.write());
    EXPECT_EQ(other.sheet->scale(), 2);
    nextTurn();
    EXPECT_EQ(two.writes, 0);  // the pane's own scale is not echoed back
}

TEST(SheetScroller, EachNewFitRequestFitsOnceOnALaterTurn) {
    Hosted<> h(816, 616);
    Binding b;
    SheetScroller scroller(h.sheet, b.read(), b.write());
    nextTurn();

    scroller.update(1, 0);
    EXPECT_EQ(h.sheet->scale(), 1);  // not inside the update
    nextTurn();
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 0.8);
    EXPECT_DOUBLE_EQ(b.scale, 0.8);  // the fitted scale reaches the pane
    EXPECT_EQ(b.writes, 1);

    h.sheet->setScale(3, true);
    b.scale = 3;
    scroller.update(1, 0);  // the same request again: no fit
    nextTurn();
    EXPECT_EQ(h.sheet->scale(), 3);
    scroller.update(0, 0);  // any new value fits, lower ones too
    nextTurn();
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 0.8);
}

// A page made and shown in one go asks for its fit before its layout has
// sized it: the fit waits for the view's first size, and for the sheet's.
TEST(SheetScroller, AFitWaitsUntilTheViewAndTheSheetHaveSizes) {
    QWidget window;
    auto* sheet = new TestSheet(&window);
    window.resize(3000, 2000);
    sheet->setGeometry(0, 0, 816 + sheet->verticalScrollBar()->sizeHint().width(),
                       616 + sheet->horizontalScrollBar()->sizeHint().height());
    Binding b;
    SheetScroller scroller(sheet, b.read(), b.write());
    scroller.update(1, 0);
    nextTurn();
    EXPECT_EQ(sheet->scale(), 1);  // not shown: no size to fit to yet
    window.show();
    nextTurn();
    EXPECT_DOUBLE_EQ(sheet->scale(), 0.8);
    EXPECT_DOUBLE_EQ(b.scale, 0.8);
    EXPECT_EQ(sheet->origin(), QPointF(816 - 8, 616 - 8));  // home, as a fit ends

    // A sheet with nothing to show yet is fitted once it has a size.
    sheet->size = QSizeF(0, 0);
    sheet->scaleChanged();
    scroller.update(2, 0);
    nextTurn();
    EXPECT_DOUBLE_EQ(sheet->scale(), 0.8);
    sheet->size = QSizeF(2000, 300);
    sheet->scaleChanged();
    EXPECT_DOUBLE_EQ(sheet->scale(), 0.4);
}

TEST(SheetScroller, AWholeFitQueuedWithASelectionFitRunsFirst) {
    Hosted<> h(816, 616);
    h.sheet->selection = QRectF(0, 0, 388, 100);
    Binding b;
    SheetScroller scroller(h.sheet, b.read(), b.write());
    nextTurn();
    scroller.update(1, 1);
    nextTurn();
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 2);  // the selection's fit came last
    EXPECT_DOUBLE_EQ(b.scale, 2);
}

TEST(SheetScroller, ZoomsMadeOnTheSheetReachThePaneOnALaterTurnOnly) {
    Hosted<> h;
    Binding b;
    SheetScroller scroller(h.sheet, b.read(), b.write());
    h.sheet->zoom(1.5, h.sheet->visibleCentre());  // as a pinch would
    EXPECT_EQ(b.scale, 1);
    nextTurn();
    EXPECT_EQ(b.scale, 1.5);
    EXPECT_EQ(b.writes, 1);

    // The pane's scale, changed by less than the tolerance, leaves the sheet alone.
    b.scale = 1.50005;
    scroller.update(0, 0);
    EXPECT_EQ(h.sheet->scale(), 1.5);
    b.scale = 2;
    scroller.update(0, 0);
    EXPECT_EQ(h.sheet->scale(), 2);
    nextTurn();
    EXPECT_EQ(b.writes, 1);  // a quiet zoom is not written back
}

TEST(SheetScroller, DeferredStepsDieWithTheSheet) {
    Binding b;
    auto* h = new Hosted<>();
    SheetScroller scroller(h->sheet, b.read(), b.write());
    scroller.update(1, 1);
    delete h;
    nextTurn();
    EXPECT_EQ(scroller.sheet(), nullptr);
    scroller.update(2, 2);  // nothing to act on
    EXPECT_EQ(b.writes, 0);
}
