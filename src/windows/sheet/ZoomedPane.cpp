/*
 * Commands change the pane's PaneZoom first and then call refresh(), which carries the state to
 * the header and the sheet. Scale changes made on the slider or the sheet come back through
 * setScale() and take the same path. Showing and hiding tell ZoomCommands when the pane can be a
 * target.
 */
#include "windows/sheet/ZoomedPane.h"

#include "windows/sheet/SheetView.h"
#include "windows/sheet/ZoomBar.h"
#include "windows/sheet/ZoomCommands.h"

namespace rigmere {

ZoomedPane::ZoomedPane(QWidget* parent) : QWidget(parent) {}

// Needed besides hideEvent(): once this destructor is done, a hide from the QWidget base no longer
// reaches that override.
ZoomedPane::~ZoomedPane() { ZoomCommands::paneHidden(this); }

void ZoomedPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ZoomCommands::paneShown(this, *this);
}

void ZoomedPane::hideEvent(QHideEvent* event) {
    ZoomCommands::paneHidden(this);
    QWidget::hideEvent(event);
}

std::optional<ZoomActions> ZoomedPane::zoomActions() {
    SheetView* sheet = hostedSheet();
    if (!sheet || !sheet->isVisibleTo(this)) return std::nullopt;
    // The actions capture this pane, so they must not be called after it is gone.
    return ZoomActions{[this] { zoomIn(); }, [this] { zoomOut(); }, [this] { actualSize(); }, [this] { fit(); },
                       [this] { fitSelection(); }};
}

void ZoomedPane::zoomIn() {
    zoom_.zoomIn();
    refresh();
}

void ZoomedPane::zoomOut() {
    zoom_.zoomOut();
    refresh();
}

void ZoomedPane::actualSize() {
    zoom_.actual();
    refresh();
}

void ZoomedPane::fit() {
    zoom_.fit();
    refresh();
}

void ZoomedPane::fitSelection() {
    if (hasSelection())
        zoom_.fitSelection();
    else
        zoom_.fit();
    refresh();
}

void ZoomedPane::setScale(double scale) {
    zoom_.scale = scale;
    refresh();
}

void ZoomedPane::host(SheetView* sheet) {
    scroller_ = std::make_unique<SheetScroller>(
        sheet, [this] { return zoom_.scale; }, [this](double s) { setScale(s); });
    refresh();
    // A pane on screen offers its actions from now on.
    if (isVisible()) ZoomCommands::paneShown(this, *this);
}

SheetView* ZoomedPane::hostedSheet() const { return scroller_ ? scroller_->sheet() : nullptr; }

void ZoomedPane::setZoomBar(ZoomBar* bar) {
    bar_ = bar;
    bar_->onScale = [this](double s) { setScale(s); };
    bar_->onFit = [this] { fit(); };
    bar_->onFitSelection = [this] { fitSelection(); };
    bar_->onActualSize = [this] { actualSize(); };
    // The pane's scale may have changed before it had a header.
    bar_->showScale(zoom_.scale);
}

void ZoomedPane::refresh() {
    // Comes before the sheet test, so the header follows the zoom even with no sheet hosted.
    if (bar_) bar_->showScale(zoom_.scale);
    if (!scroller_ || !scroller_->sheet()) return;
    // The data goes in first, so that a requested fit works with the current contents.
    updateSheet();
    scroller_->update(zoom_.fitRequest, zoom_.fitSelectionRequest);
}

}  // namespace rigmere
