/*
 * Shows a scaled sheet in a scroll area, padded on its sides by the size of the viewport, and
 * turns wheel, pinch, keys and mouse into zooms, pans and clicks. Viewport points become view
 * points by adding origin(), and view points become sheet points by taking off the pad and the
 * scale. A new scale or viewport size goes through scaleChanged, which renews pad, document size
 * and bar ranges before scrollTo places the origin. Subclasses override the empty defaults for
 * size, drawing and pointer. reporting_ mutes onScale, and waitingFit_ holds a fit until sizes are
 * known.
 */
#include "windows/sheet/SheetView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "windows/common/AppCursor.h"
#include "windows/common/CutTextTip.h"
#include "windows/sheet/model/SheetGeometry.h"

namespace rigmere {

namespace {

MapPoint mp(QPointF p) { return {p.x(), p.y()}; }
QPointF qp(MapPoint p) { return {p.x, p.y}; }
MapSize ms(QSizeF s) { return {s.width(), s.height()}; }
MapRect mr(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// A wheel mouse's step, in the lines a notch scrolls; a touchpad's in points.
double scrollingDeltaY(const QWheelEvent& event, bool& precise) {
    const QPoint pixels = event.pixelDelta();
    precise = !pixels.isNull();
    // A purely sideways movement still counts, through x.
    if (precise) return pixels.y() != 0 ? pixels.y() : pixels.x();
    // Some platforms turn a wheel with Alt held sideways.
    const QPoint angle = event.angleDelta();
    const int eighths = angle.y() != 0 ? angle.y() : angle.x();
    // Qt reports 120 for a notch, so with three lines a notch a full step gives 3 and a half step
    // 1.5.
    return eighths / 120.0 * QApplication::wheelScrollLines();
}

}  // namespace

SheetView::SheetView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The padded document is always at least twice the visible size, so the
    // bars would show anyway; keeping them on spares the viewport a resize.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
}

SheetView::~SheetView() {
    // Pops whatever pan cursors are still pushed, so the stack stays balanced.
    endSpace();
}

// Neither clamps nor scrolls: zoom, fit and fitRect choose the scale beforehand and place the
// origin afterwards. onScale therefore runs before the view has scrolled to its new place.
void SheetView::setScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    scaleChanged();
    if (reporting_ && onScale) onScale(scale_);
}

void SheetView::setScaleLimits(double lowest, double highest) {
    // The current scale is left alone; new limits take effect at the next zoom or fit.
    minScale_ = lowest;
    maxScale_ = highest;
}

// With this empty default sized() stays false, so a requested fit waits.
QSizeF SheetView::sheetSize() const { return {}; }

QSizeF SheetView::clipSize() const { return viewport()->size(); }

void SheetView::scaleChanged() {
    // The pad records the viewport size this layout was made for; followViewport relies on that to
    // find the centre shown before a resize.
    pad_ = clipSize();
    const MapSize doc = SheetGeometry::documentSize({scale_, ms(pad_)}, ms(sheetSize()));
    document_ = QSizeF(doc.width, doc.height);
    const QSize clip = viewport()->size();
    horizontalScrollBar()->setPageStep(clip.width());
    verticalScrollBar()->setPageStep(clip.height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    // Rounded up so the last fraction of a point can be reached: a document 1000.4 wide in a
    // viewport of 400 gives a range of 0 to 601.
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(doc.width)) - clip.width()));
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(doc.height)) - clip.height()));
    viewport()->update();
    // A subclass whose sheet has just got its size lets a waiting fit run.
    runWaitingFit();
}

void SheetView::sheetTransform(QPainter& painter) const {
    // The pad is applied before the scale and so is not scaled itself: with a pad of 300 and a
    // scale of 2, sheet x 10 lands at view x 320.
    painter.translate(pad_.width(), pad_.height());
    painter.scale(scale_, scale_);
}

QPointF SheetView::sheetPoint(QPointF view) const {
    return qp(SheetGeometry::sheetPoint({scale_, ms(pad_)}, mp(view)));
}

QRectF SheetView::viewRect(const QRectF& sheet) const {
    const MapRect r = SheetGeometry::viewRect({scale_, ms(pad_)}, mr(sheet));
    return {r.x, r.y, r.width, r.height};
}

QPointF SheetView::origin() const {
    const QSizeF clip = clipSize();
    // A document narrower than the viewport is centred by a negative origin, which a bar cannot
    // hold: 300 in 400 gives -50.
    const double x = document_.width() < clip.width() ? (document_.width() - clip.width()) * 0.5
                                                        : horizontalScrollBar()->value();
    return {x, static_cast<double>(verticalScrollBar()->value())};
}

QRectF SheetView::visibleRect() const { return {origin(), clipSize()}; }

// Takes the size as an argument because followViewport asks about the size before the resize,
// which clipSize() no longer returns.
QPointF SheetView::centreOfClip(QSizeF clip) const {
    const double x = document_.width() < clip.width() ? (document_.width() - clip.width()) * 0.5
                                                        : horizontalScrollBar()->value();
    return QPointF(x, verticalScrollBar()->value()) + QPointF(clip.width() * 0.5, clip.height() * 0.5);
}

QPointF SheetView::visibleCentre() const { return visibleRect().center(); }

void SheetView::scrollTo(QPointF o) {
    const MapPoint c = SheetGeometry::constrainOrigin(mp(o), ms(document_), ms(clipSize()));
    // A negative x is cut to 0 because the bar starts there; origin() works out the centring of a
    // narrow document itself. The bars hold whole numbers, so the origin is rounded.
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(std::max(0.0, c.x))));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(c.y)));
}

void SheetView::home() {
    scrollTo(qp(SheetGeometry::homeOrigin({scale_, ms(pad_)}, ms(sheetSize()), ms(clipSize()))));
}

void SheetView::setScale(double scale, bool quietly) {
    reporting_ = !quietly;
    // Zooms about the visible centre, so the middle of the view stays in place.
    zoom(scale, visibleCentre());
    reporting_ = true;
}

void SheetView::zoom(double scale, QPointF around) {
    const double s = SheetGeometry::clampScale(scale, minScale_, maxScale_);
    // Tested after clamping, so zooming further at a limit does nothing and does not scroll.
    if (SheetGeometry::sameScale(s, scale_)) return;
    // Both values must be taken before the scale changes, as they depend on the old scale and
    // origin. With a pad of 300, scale 1, origin 400 and the pointer at view x 500, the sheet
    // point is 200 and lies 100 into the viewport; at scale 2 it moves to view x 700, so the
    // origin must become 600.
    const QPointF a = sheetPoint(around);
    const QPointF inClip = around - origin();
    setScale(s);
    scrollTo(qp(SheetGeometry::originKeeping(mp(a), mp(inClip), {scale_, ms(pad_)})));
}

std::optional<QRectF> SheetView::selectionRect() const { return std::nullopt; }

void SheetView::fitRect(const QRectF& rect, bool quietly) {
    const QSizeF clip = clipSize();
    const auto s = SheetGeometry::fitRectScale(mr(rect), ms(clip), minScale_, maxScale_);
    // Without a usable scale the view keeps both its scale and its position.
    if (!s) return;
    reporting_ = !quietly;
    setScale(*s);
    scrollTo(qp(SheetGeometry::originCentring(mp(rect.center()), {scale_, ms(pad_)}, ms(clip))));
    reporting_ = true;
}

void SheetView::fitSelectionOrAll(bool quietly) {
    if (auto rect = selectionRect())
        fitRect(*rect, quietly);
    else
        fit(quietly);
}

void SheetView::centreOn(QPointF sheet) {
    scrollTo(qp(SheetGeometry::originCentring(mp(sheet), {scale_, ms(pad_)}, ms(clipSize()))));
}

bool SheetView::sized() const {
    const QSizeF sheet = sheetSize();
    // started_ is set by the first usable viewport size, so a fit needs both the viewport and the
    // sheet to have one.
    return started_ && sheet.width() > 1 && sheet.height() > 1;
}

void SheetView::fitWhenSized(bool selection) {
    // Empty means no fit is waiting, false means the whole sheet and true the selection. A later
    // request replaces one still waiting.
    waitingFit_ = selection;
    runWaitingFit();
}

void SheetView::runWaitingFit() {
    if (!waitingFit_ || !sized()) return;
    const bool selection = *waitingFit_;
    // Must be cleared before fitting: the fit changes the scale, and scaleChanged calls this
    // method again, which would start the same fit once more.
    waitingFit_.reset();
    if (selection)
        fitSelectionOrAll(false);
    else
        fit(false);
}

void SheetView::fit(bool quietly) {
    const auto s = SheetGeometry::fitScale(ms(sheetSize()), ms(clipSize()), minScale_);
    if (!s) return;
    reporting_ = !quietly;
    setScale(*s);
    // Runs even when the scale was already right and setScale returned at once, so a repeated fit
    // still brings a scrolled sheet back.
    home();
    reporting_ = true;
}

// The viewport's resize is the frame observer: the first usable size shows
// the sheet from its top-left corner (or fits it, when a fit waits), later
// ones keep the centre.
void SheetView::followViewport() {
    const QSizeF clip = clipSize();
    // A size equal to the pad has been laid out already, and one of a point or less is treated as
    // not yet usable.
    if (clip == pad_ || clip.width() <= 1 || clip.height() <= 1) return;
    // The viewport has its new size already; the centre that was shown is
    // that of the size the view was padded for, which the pad still is.
    const QPointF q = sheetPoint(centreOfClip(pad_));
    scaleChanged();
    if (started_) {
        scrollTo(qp(SheetGeometry::originCentring(mp(q), {scale_, ms(pad_)}, ms(clip))));
    } else {
        started_ = true;
        home();
    }
    // On the first usable size the call inside scaleChanged could not run a waiting fit, because
    // started_ was still false.
    runWaitingFit();
}

void SheetView::draw(QPainter&) {}
void SheetView::sheetMouseMoved(const SheetPointer&) {}
void SheetView::sheetMouseDown(const SheetPointer&) {}
void SheetView::sheetMouseExited() {}
ShownText SheetView::sheetToolTip(QPointF, QRectF&) { return {}; }

void SheetView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // From here the painter takes view coordinates; a draw that works in sheet coordinates has to
    // apply sheetTransform itself.
    painter.translate(-origin());
    draw(painter);
}

void SheetView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    followViewport();
}

// Nothing is shifted on screen: the whole viewport is repainted, and paintEvent reads the new
// offset from origin().
void SheetView::scrollContentsBy(int, int) { viewport()->update(); }

bool SheetView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            // Takes the focus as the pointer enters, so Space reaches the view without a click.
            setFocus(Qt::MouseFocusReason);
            break;
        case QEvent::Leave:
            sheetMouseExited();
            break;
        case QEvent::ToolTip:
            showToolTip(event);
            return true;
        case QEvent::NativeGesture: {
            auto* gesture = static_cast<QNativeGestureEvent*>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                // The gesture's value is the change since the last event, so 0.1 enlarges the
                // current scale by a tenth.
                zoom(scale_ * (1 + gesture->value()), viewPoint(gesture->position()));
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SheetView::showToolTip(QEvent* event) {
    auto* help = static_cast<QHelpEvent*>(event);
    QRectF area;
    const ShownText text = sheetToolTip(viewPoint(help->pos()), area);
    if (text.empty()) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    // The area comes in view coordinates and is moved into the viewport's; rounding outward keeps
    // its fractional edges covered.
    const QRect inViewport = area.isEmpty() ? QRect() : area.translated(-origin()).toAlignedRect();
    CutTextTip::show(*help, viewport(), text, inViewport);
}

void SheetView::wheelEvent(QWheelEvent* event) {
    // Only Control or Alt makes the wheel zoom; otherwise the scroll area scrolls as usual.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    bool precise = false;
    const double delta = scrollingDeltaY(*event, precise);
    zoom(scale_ * SheetGeometry::wheelFactor(delta, precise), viewPoint(event->position()));
    event->accept();
}

void SheetView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Repeats of a held key are accepted but show no further cursor, so one takeBack in endSpace
    // is enough.
    if (!event->isAutoRepeat() && !spaceDown_) {
        spaceDown_ = true;
        handCursor_ = AppCursor::show(Qt::OpenHandCursor);
    }
    event->accept();
}

void SheetView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QAbstractScrollArea::keyReleaseEvent(event);
        return;
    }
    // A held key repeats as release-press pairs; only the real release ends panning.
    if (!event->isAutoRepeat()) endSpace();
    event->accept();
}

void SheetView::focusOutEvent(QFocusEvent* event) {
    endSpace();
    QAbstractScrollArea::focusOutEvent(event);
}

void SheetView::endSpace() {
    // Release, loss of focus and the destructor all come here, so a call with Space already up
    // must do nothing.
    if (!spaceDown_) return;
    spaceDown_ = false;
    if (dragging_) {
        dragging_ = false;
        // The closed hand was shown over the open one, so it is taken back first.
        AppCursor::takeBack(dragCursor_);
    }
    AppCursor::takeBack(handCursor_);
}

void SheetView::mousePressEvent(QMouseEvent* event) { press(event, false); }

void SheetView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, true); }

void SheetView::press(QMouseEvent* event, bool toolkitDouble) {
    setFocus(Qt::MouseFocusReason);
    // While Space is held any button starts a pan, and the press does not reach the click counter
    // or the subclass.
    if (spaceDown_) {
        dragging_ = true;
        dragAnchor_ = event->scenePosition();
        // Each move is worked out from these two starting points, not from the previous move, so
        // the rounding in scrollTo does not add up.
        scrollAnchor_ = origin();
        dragCursor_ = AppCursor::show(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QStyleHints* hints = QGuiApplication::styleHints();
    // Qt sends the second press of a double click as a separate event; both kinds pass through
    // this one counter, with the flag telling them apart.
    const int count = clicks_.press(static_cast<int64_t>(event->timestamp()), mp(event->position()), toolkitDouble,
                                    hints->mouseDoubleClickInterval(), hints->mouseDoubleClickDistance());
    sheetMouseDown({viewPoint(event->position()), count});
    event->accept();
}

void SheetView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        scrollTo(qp(SheetGeometry::panOrigin(mp(scrollAnchor_), mp(dragAnchor_), mp(event->scenePosition()))));
        return;
    }
    // Moving with a button held outside a pan is not passed on as hover.
    if (event->buttons() != Qt::NoButton) return;
    // Wins the focus back if another widget took it while the pointer stayed over the sheet.
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    if (!spaceDown_) sheetMouseMoved({viewPoint(event->position()), 0});
}

void SheetView::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing any button ends the pan, but Space is still down, so the open hand stays and
    // another press can start a new pan.
    if (!dragging_) return;
    dragging_ = false;
    AppCursor::takeBack(dragCursor_);
    event->accept();
}

}  // namespace rigmere
