#pragma once
#include <QWidget>
#include <memory>
#include <optional>

#include "windows/sheet/SheetScroller.h"
#include "windows/sheet/model/PaneZoom.h"
#include "windows/sheet/model/ZoomActions.h"

namespace rigmere {

class SheetView;
class ZoomBar;

// A pane that shows a diagram on a zoomable sheet. It keeps the zoom as its
// own state (PaneZoom): its header, its menu commands and the sheet all read
// and change that state, and a SheetScroller applies it to the sheet after
// the pane has pushed its data into the sheet (updateSheet()). It tells its
// window's zoom commands when it comes on screen and when it goes.
class ZoomedPane : public QWidget, public ZoomActionsSource {
    Q_OBJECT
public:
    const PaneZoom& zoom() const { return zoom_; }

    // The menu's commands, while a sheet is shown.
    std::optional<ZoomActions> zoomActions() override;

    void zoomIn();
    void zoomOut();
    void actualSize();
    void fit();
    // Fits the selection; a pane without one fits the whole sheet.
    void fitSelection();
    void setScale(double scale);

protected:
    explicit ZoomedPane(QWidget* parent = nullptr);
    ~ZoomedPane() override;

    // Takes a freshly made sheet (a descendant of this pane) and starts
    // keeping it in step; the pane's scale is applied to it quietly.
    void host(SheetView* sheet);
    SheetView* hostedSheet() const;
    // Pushes the pane's data into the hosted sheet; runs on every update.
    virtual void updateSheet() {}
    virtual bool hasSelection() const { return true; }
    // The header that shows the zoom, if the pane has one.
    void setZoomBar(ZoomBar* bar);
    ZoomBar* zoomBar() const { return bar_; }

    // After a change of the pane's state: updates the sheet and the header.
    void refresh();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PaneZoom zoom_;
    ZoomBar* bar_ = nullptr;
    std::unique_ptr<SheetScroller> scroller_;
};

}  // namespace rigmere
