#pragma once
#include <QPointer>
#include <functional>

#include "windows/sheet/SheetView.h"

namespace rigmere {

// Keeps a pane's zoom and a sheet in step. The pane owns the scale and two
// fit counters; on each of its updates the scroller applies the pane's scale
// to the sheet quietly (when it differs by more than 0.0001) and asks for one
// fit for each counter whose value changed since the last update. A zoom
// made on the sheet itself (wheel, pinch, a fit) is written back to the
// pane's scale. Fits, the first home and the write-backs run on a later turn
// of the event loop, never inside the update that caused them; a fit asked
// for before the sheet and its view have sizes waits for them.
//
// The sheet must be a descendant of the pane: deferred steps are tied to it
// and dropped when it is destroyed.
class SheetScroller {
public:
    using ReadScale = std::function<double()>;
    using WriteScale = std::function<void(double)>;

    // Applies the pane's current scale to the new sheet quietly and queues
    // showing the sheet from its top-left corner.
    SheetScroller(SheetView* sheet, ReadScale read, WriteScale write);

    void update(int fitRequest, int fitSelectionRequest);

    SheetView* sheet() const { return sheet_; }

private:
    QPointer<SheetView> sheet_;
    ReadScale read_;
    WriteScale write_;
    int lastFit_ = 0;
    int lastFitSelection_ = 0;
};

}  // namespace rigmere
