/*
 * Drives a hosted sheet through direct calls, scroll bars and Qt events sent to its viewport, then
 * reads back its scale, origin, pad and cursor. Three coordinate spaces meet here: viewport
 * positions, view points that also count the pad and scrolling, and unscaled sheet points. A test
 * that checks for stillness reads a sheet point first, changes the zoom or size, then maps the
 * same place on screen again. The override cursor belongs to the whole application, so the panning
 * tests must leave its stack empty.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <cmath>

#include "SheetTestKit.h"

using namespace rigmere;
using namespace rigmere::sheettest;

namespace {

// Scroll positions are whole points, so a kept point may move by half a
// point on screen.
void expectSheetPointNear(QPointF actual, QPointF expected, double scale) {
    // Half a view point is 0.5 / scale sheet points, and the extra 0.01 absorbs floating-point
    // error. At scale 3.2 this allows about 0.16 of a sheet point.
    EXPECT_NEAR(actual.x(), expected.x(), 0.51 / scale);
    EXPECT_NEAR(actual.y(), expected.y(), 0.51 / scale);
}

// Counts the override cursors by popping them, so a call leaves the stack empty. Call it last in a
// check: it also keeps a leftover hand from reaching the next test.
int cursorDepth() {
    int depth = 0;
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    return depth;
}

}  // namespace

// This sheet has no host and is never shown, so it has no visible size yet to take a pad from.
TEST(SheetView, ANewSheetIsAtActualSizeWithNoPad) {
    TestSheet sheet;
    EXPECT_EQ(sheet.scale(), 1);
    EXPECT_EQ(sheet.minScale(), 0.2);
    EXPECT_EQ(sheet.maxScale(), 4);
    EXPECT_EQ(sheet.pad(), QSizeF(0, 0));
}

TEST(SheetView, IsPaddedByTheVisibleSizeAndFirstShowsItsTopLeftCorner) {
    Hosted<> h(800, 600);
    EXPECT_EQ(h.sheet->viewport()->size(), QSize(800, 600));
    EXPECT_EQ(h.sheet->pad(), QSizeF(800, 600));
    // The pad lies on both sides of the drawing: 1000 + 2 * 800 = 2600 and 500 + 2 * 600 = 1700.
    EXPECT_EQ(h.sheet->documentSize(), QSizeF(2600, 1700));
    // The sheet's corner 8 points in from the visible area's corner.
    EXPECT_EQ(h.sheet->origin(), QPointF(792, 592));
    // Sheet point (0, 0) lies at the pad, (800, 600) in view points, and subtracting the origin
    // (792, 592) leaves the margin of 8.
    EXPECT_EQ(h.sheet->viewRect(QRectF(0, 0, 1, 1)).topLeft() - h.sheet->origin(), QPointF(8, 8));
}

// Growing or shrinking the visible area, in either direction, keeps the
// sheet point that was at its centre at the centre.
TEST(SheetView, AResizeKeepsTheSheetPointAtTheCentreInTheCentre) {
    const QSize sizes[][2] = {
        {{800, 600}, {1000, 700}},  // grows
        {{1000, 700}, {800, 600}},  // shrinks
        {{800, 600}, {1200, 450}},  // wider and lower
    };
    for (const auto& [from, to] : sizes) {
        SCOPED_TRACE(to.width());
        Hosted<> h(from.width(), from.height());
        h.sheet->setScale(1.7, true);
        // Both positions lie well inside the scroll range at either starting size, so neither end
        // of a bar can disturb the centre. From 800 by 600 the range is 1000 * 1.7 + 800 = 2500
        // across and 500 * 1.7 + 600 = 1450 down.
        h.sheet->horizontalScrollBar()->setValue(1100);
        h.sheet->verticalScrollBar()->setValue(800);
        // Taken before the resize, because the pad follows the visible size and the same view
        // point then stands for another sheet point.
        const QPointF centre = h.sheet->sheetPoint(h.sheet->visibleCentre());
        h.setClip(to.width(), to.height());
        EXPECT_EQ(h.sheet->pad(), QSizeF(to));
        expectSheetPointNear(h.sheet->sheetPoint(h.sheet->visibleCentre()), centre, 1.7);
    }
}

TEST(SheetView, ZoomIsClampedAndReportedOnlyWhenItChanges) {
    Hosted<> h;
    std::vector<double> told;
    h.sheet->onScale = [&](double s) { told.push_back(s); };
    const QPointF c = h.sheet->visibleCentre();
    h.sheet->zoom(10, c);
    EXPECT_EQ(h.sheet->scale(), 4);
    h.sheet->zoom(4 * 1.25, c);  // asks for 5: clamps to 4, no change
    h.sheet->zoom(0.05, c);
    EXPECT_EQ(h.sheet->scale(), 0.2);
    // 0.20005 is so near to 0.2 that it counts as the same scale, so it is neither applied as a
    // change nor reported.
    h.sheet->zoom(0.2 + 0.00005, c);
    EXPECT_EQ(told, (std::vector<double>{4, 0.2}));
    h.sheet->zoom(1, c);
    h.sheet->zoom(1 / 1.25, c);
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 0.8);
    // Quiet zooms are not reported.
    h.sheet->setScale(2, true);
    // The four reports are 4, 0.2, 1 and 0.8; the quiet step to 2 added none.
    EXPECT_EQ(told.size(), 4u);
    h.sheet->setScale(3, false);
    EXPECT_EQ(told.back(), 3);
}

TEST(SheetView, ZoomingKeepsThePointUnderThePointerOrTheCentreStill) {
    Hosted<> h;
    h.sheet->zoom(2.5, h.sheet->visibleCentre());
    const QPointF centre = h.sheet->sheetPoint(h.sheet->visibleCentre());
    h.sheet->zoom(1, h.sheet->visibleCentre());  // actual size
    expectSheetPointNear(h.sheet->sheetPoint(h.sheet->visibleCentre()), centre, 1);

    // A pointer is given in view points, so its place on screen, 130 across and 420 down, is added
    // to the current origin.
    const QPointF pointer = h.sheet->origin() + QPointF(130, 420);
    const QPointF under = h.sheet->sheetPoint(pointer);
    h.sheet->zoom(3.2, pointer);
    // The zoom moved the origin, so the same place on screen is now a different view point.
    // Reusing the old pointer value would test the wrong spot.
    expectSheetPointNear(h.sheet->sheetPoint(h.sheet->origin() + QPointF(130, 420)), under, 3.2);
}

TEST(SheetView, TheWheelZoomsWithCtrlOrAltAndScrollsWithout) {
    Hosted<> h;
    std::vector<double> told;
    h.sheet->onScale = [&](double s) { told.push_back(s); };
    const QPointF at(300, 200);
    // One notch scrolls three lines: a delta of 3, a factor of 1.24.
    wheel(*h.sheet, at, {}, {0, 120}, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 1.24);
    wheel(*h.sheet, at, {}, {0, -120}, Qt::AltModifier);
    // Steps multiply the current scale, so a notch up and a notch down do not cancel: 1.24 * 0.76
    // = 0.9424.
    EXPECT_NEAR(h.sheet->scale(), 1.24 * 0.76, 1e-12);
    // A touchpad's points count a hundredth each.
    h.sheet->setScale(1, true);
    // The event carries both deltas, and the pixel one must win: 1 + 10 / 100 = 1.1, where the
    // notch would have given 1.24.
    wheel(*h.sheet, at, {0, 10}, {0, 120}, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 1.1);
    // A long notch run doubles at most.
    h.sheet->setScale(1, true);
    // Ten notches are 30 lines, which would give 1 + 30 * 0.08 = 3.4 before the factor is held to
    // 2.
    wheel(*h.sheet, at, {}, {0, 120 * 10}, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 2);
    // One report for each of the four wheel steps; the two resets to 1 are quiet.
    EXPECT_EQ(told.size(), 4u);

    const double y = h.sheet->origin().y();
    wheel(*h.sheet, at, {}, {0, -120}, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 2);
    // A negative angle scrolls towards the bottom, so the origin's y grows while the scale stays.
    EXPECT_GT(h.sheet->origin().y(), y);
}

TEST(SheetView, APinchZoomsAboutThePointBetweenTheFingers) {
    Hosted<> h;
    std::vector<double> told;
    h.sheet->onScale = [&](double s) { told.push_back(s); };
    const QPointF at(200, 150);
    // The gesture's position is relative to the viewport, so viewPoint() first turns it into view
    // points. It is called again after the pinch because the origin has moved by then.
    const QPointF under = h.sheet->sheetPoint(h.sheet->viewPoint(at));
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                              h.sheet->viewport()->mapToGlobal(at), 0.5, QPointF());
    QApplication::sendEvent(h.sheet->viewport(), &pinch);
    // The gesture's value is a relative change, so 0.5 multiplies the scale by 1 + 0.5.
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 1.5);
    EXPECT_EQ(told, std::vector<double>{1.5});
    expectSheetPointNear(h.sheet->sheetPoint(h.sheet->viewPoint(at)), under, 1.5);
}

TEST(SheetView, FitNeverEnlargesAndNeverGoesBelowTheLimit) {
    // With the margin of 8 on each side, this leaves 800 by 600 for the drawing.
    Hosted<> h(816, 616);
    std::vector<double> told;
    h.sheet->onScale = [&](double s) { told.push_back(s); };
    h.sheet->size = {200, 100};
    h.sheet->setScale(2.5, true);
    h.sheet->fit();
    // The small sheet would fit at min(800 / 200, 600 / 100) = 4, but a fit stops at actual size.
    EXPECT_EQ(h.sheet->scale(), 1);
    // Centred across the visible area, 8 points below its top.
    const QRectF shown = h.sheet->viewRect(QRectF(QPointF(0, 0), h.sheet->size));
    EXPECT_NEAR(shown.center().x(), h.sheet->visibleCentre().x(), 0.5);
    EXPECT_EQ(shown.top() - h.sheet->origin().y(), 8);
    EXPECT_TRUE(told.empty());  // fit is quiet unless told otherwise

    h.sheet->size = {8000, 1000};
    // The size is a plain field of the test sheet and writing it tells nobody, so the sheet is
    // notified by hand before the next fit.
    h.sheet->scaleChanged();
    h.sheet->fit(false);
    // 800 / 8000 = 0.1 would show it all, but the lower limit holds.
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 0.2);
    EXPECT_EQ(told, std::vector<double>{0.2});
}

TEST(SheetView, FitSelectionFramesTheSelectionOrTheWholeSheetAndReports) {
    Hosted<> h(816, 616);
    std::vector<double> told;
    h.sheet->onScale = [&](double s) { told.push_back(s); };
    h.sheet->setScale(2, true);
    h.sheet->fitSelectionOrAll();  // nothing selected: the whole sheet
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 0.8);  // (816 - 16) / 1000
    EXPECT_EQ(told, std::vector<double>{0.8});

    // Width decides here: the height alone would allow (616 - 40) / 100 = 5.76.
    h.sheet->selection = QRectF(100, 50, 388, 100);
    h.sheet->fitSelectionOrAll();
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 2);  // (816 - 40) / 388
    const QPointF middle = h.sheet->viewRect(*h.sheet->selection).center();
    EXPECT_NEAR(middle.x(), h.sheet->visibleCentre().x(), 0.51);
    EXPECT_NEAR(middle.y(), h.sheet->visibleCentre().y(), 0.51);

    // With a side this thin there is no scale to fit to, so the call leaves the scale as it was.
    h.sheet->fitRect(QRectF(0, 0, 0.5, 100), false);  // too thin to fit
    EXPECT_DOUBLE_EQ(h.sheet->scale(), 2);
}

TEST(SheetView, HoldingSpaceDragsTheSheetWithTheHandAndKeepsTheCursorStackBalanced) {
    Hosted<> h;
    // Starts away from the scroll ends, so that the drag has room to move the origin both ways.
    h.sheet->horizontalScrollBar()->setValue(500);
    h.sheet->verticalScrollBar()->setValue(400);
    const QPointF start = h.sheet->origin();

    key(*h.sheet, QEvent::KeyPress);
    key(*h.sheet, QEvent::KeyPress, true);  // auto-repeat pushes no second hand
    EXPECT_TRUE(h.sheet->panning());
    // Asserted rather than expected, because the next line dereferences the cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::OpenHandCursor);

    mouse(*h.sheet, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, 1000);
    EXPECT_TRUE(h.sheet->dragging());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    mouse(*h.sheet, QEvent::MouseMove, {130, 90}, Qt::LeftButton, 1010);  // 30 right, 10 up
    // The origin moves against the hand, by (100 - 130, 100 - 90) = (-30, 10), so that the drawing
    // moves with it.
    EXPECT_EQ(h.sheet->origin(), start + QPointF(-30, 10));
    mouse(*h.sheet, QEvent::MouseButtonRelease, {130, 90}, Qt::NoButton, 1020);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::OpenHandCursor);
    EXPECT_TRUE(h.sheet->downs.empty());  // a panning press never reaches the drawing
    EXPECT_EQ(h.sheet->moves, 0);

    key(*h.sheet, QEvent::KeyRelease, true);  // a repeat's release is not the real one
    EXPECT_TRUE(h.sheet->panning());
    key(*h.sheet, QEvent::KeyRelease);
    EXPECT_FALSE(h.sheet->panning());
    EXPECT_EQ(cursorDepth(), 0);
}

TEST(SheetView, LettingGoOfSpaceOrFocusMidDragPopsBothHands) {
    Hosted<> h;
    key(*h.sheet, QEvent::KeyPress);
    mouse(*h.sheet, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, 1000);
    // The button is still down and no release is sent, so the key alone has to end the drag and
    // take off the closed hand as well as the open one.
    key(*h.sheet, QEvent::KeyRelease);
    EXPECT_FALSE(h.sheet->dragging());
    EXPECT_EQ(cursorDepth(), 0);

    key(*h.sheet, QEvent::KeyPress);
    mouse(*h.sheet, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, 2000);
    // A sheet that loses focus may not be sent the key's release, so losing focus has to end the
    // panning by itself.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(h.sheet, &out);
    EXPECT_FALSE(h.sheet->panning());
    EXPECT_EQ(cursorDepth(), 0);
}

TEST(SheetView, PressesCarryTheirClickCountAndMovesReachTheDrawing) {
    Hosted<> h;
    mouse(*h.sheet, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, 10000);
    mouse(*h.sheet, QEvent::MouseButtonRelease, {50, 50}, Qt::NoButton, 10010);
    // Qt sends a double-click event in place of the second press, so it has to count as a press
    // too. The plain press 100 ms later is the third click, and the one at 20000 comes too late
    // and starts again at 1.
    mouse(*h.sheet, QEvent::MouseButtonDblClick, {50, 50}, Qt::LeftButton, 10100);
    mouse(*h.sheet, QEvent::MouseButtonRelease, {50, 50}, Qt::NoButton, 10110);
    mouse(*h.sheet, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, 10200);
    mouse(*h.sheet, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, 20000);
    EXPECT_EQ(h.sheet->downs, (std::vector<int>{1, 2, 3, 1}));
    // No button is held, so plain hovering has to reach the drawing too.
    mouse(*h.sheet, QEvent::MouseMove, {60, 60}, Qt::NoButton, 20100);
    EXPECT_EQ(h.sheet->moves, 1);
    // A window remembers its focus child even while it is not the active one, so this does not
    // depend on the platform activating the window.
    EXPECT_EQ(h.window.focusWidget(), h.sheet);
}
