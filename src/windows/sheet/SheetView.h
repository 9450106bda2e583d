#pragma once
#include <QAbstractScrollArea>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

#include "util/ShownText.h"
#include "windows/common/AppCursor.h"
#include "windows/sheet/model/ClickCounter.h"

class QPainter;

namespace rigmere {

// Where the pointer is on the sheet, for the subclasses' hooks.
struct SheetPointer {
    QPointF view;         // in view coordinates (the whole padded document)
    int clickCount = 0;   // 1, 2, 3… for a press; 0 for a move
};

// The zoomable drafting sheet every diagram is shown on. A subclass names the
// sheet's size in sheet points and draws it; this class shows it at `scale`
// with a pad as large as the visible area on every side, so that any point of
// the sheet, corners included, can be scrolled to the middle. The view is the
// padded document: the scroll bars' values are the origin of its visible
// part, view y grows downwards like sheet y, and a sheet point s lies at
// view point s × scale + pad.
//
// It zooms about a point within limits (wheel or touchpad with Ctrl or Alt
// held, pinch), fits the whole sheet or one rectangle, keeps the same sheet
// point in the middle when resized, and pans while the space bar is held. The
// zoom commands with their shortcuts belong to the window's menu, which
// reaches the pane through ZoomCommands, never to the sheet. Scale changes made on the sheet are told to `onScale`.
//
// The sheet paints no background: the page behind it shows through.
class SheetView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);
    ~SheetView() override;

    double scale() const { return scale_; }
    // Storing a different scale re-pads the view and tells `onScale`, unless
    // a quiet operation is running.
    void setScale(double scale);
    double minScale() const { return minScale_; }
    double maxScale() const { return maxScale_; }
    void setScaleLimits(double lowest, double highest);

    // Told the new scale after a change made while reporting.
    std::function<void(double)> onScale;

    QSizeF pad() const { return pad_; }
    // The drawing's size in sheet points; zero until a subclass has one.
    virtual QSizeF sheetSize() const;
    // Re-pads to the visible size and re-sizes the document; subclasses
    // call it when their sheet size changes.
    void scaleChanged();

    // Maps a painter in view coordinates to sheet coordinates.
    void sheetTransform(QPainter& painter) const;
    QPointF sheetPoint(QPointF view) const;
    QRectF viewRect(const QRectF& sheet) const;

    // Scrolls to the sheet's top-left corner (a narrower sheet is centred).
    void home();
    // Zooms about the visible centre; quietly, without telling `onScale`.
    void setScale(double scale, bool quietly);
    QPointF visibleCentre() const;
    // Zooms to a scale held within the limits, keeping the sheet point under
    // `around` (view coordinates) where it is. Nothing within 0.0001.
    void zoom(double scale, QPointF around);
    // What fit-to-selection frames, in sheet coordinates; none by default.
    virtual std::optional<QRectF> selectionRect() const;
    void fitRect(const QRectF& rect, bool quietly);
    void fitSelectionOrAll(bool quietly = false);
    void fit(bool quietly = true);
    // Scrolls so that this sheet point is at the centre of the visible area.
    void centreOn(QPointF sheet);
    // Fits the selection (or the whole sheet), or the whole sheet, reporting
    // the new scale: at once when the view has had its first usable size and
    // the sheet has a size, else as soon as both are known. A page made and
    // shown in one go asks before its layout has sized it.
    void fitWhenSized(bool selection);

    // The visible part of the view and its origin (the scroll position).
    QPointF origin() const;
    QRectF visibleRect() const;
    QSizeF documentSize() const { return document_; }
    // A point of the viewport widget in view coordinates.
    QPointF viewPoint(QPointF inViewport) const { return inViewport + origin(); }

    // The space bar is held (pan mode), and a pan drag is under way.
    bool panning() const { return spaceDown_; }
    bool dragging() const { return dragging_; }

protected:
    // Draws the view; the painter maps view coordinates (the viewport is
    // already offset by the origin). Subclasses apply sheetTransform().
    virtual void draw(QPainter& painter);
    // Hover and presses over the sheet; never called while the space bar pans.
    virtual void sheetMouseMoved(const SheetPointer& pointer);
    virtual void sheetMouseDown(const SheetPointer& pointer);
    // The pointer left the sheet.
    virtual void sheetMouseExited();
    // The tooltip at a view point and the view rectangle it belongs to
    // (empty: it follows the pointer); an empty text shows none.
    virtual ShownText sheetToolTip(QPointF view, QRectF& area);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSizeF clipSize() const;
    // The centre of a clip of this size at the current scroll position.
    QPointF centreOfClip(QSizeF clip) const;
    bool sized() const;
    void runWaitingFit();
    void scrollTo(QPointF origin);
    void followViewport();
    void press(QMouseEvent* event, bool toolkitDouble);
    void endSpace();
    void showToolTip(QEvent* event);

    double scale_ = 1;
    double minScale_ = 0.2;
    double maxScale_ = 4;
    bool reporting_ = true;
    QSizeF pad_{0, 0};
    QSizeF document_{0, 0};
    bool started_ = false;  // the first usable viewport size has gone home
    // A fit asked for before the view and the sheet had sizes (true: of the
    // selection or all).
    std::optional<bool> waitingFit_;
    bool spaceDown_ = false;
    bool dragging_ = false;
    // The hands shown over the application while space is held and while it drags.
    AppCursor::Token handCursor_ = 0;
    AppCursor::Token dragCursor_ = 0;
    QPointF dragAnchor_;
    QPointF scrollAnchor_;
    ClickCounter clicks_;
};

}  // namespace rigmere
