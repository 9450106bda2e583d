/*
 * Carries the scale both ways between the pane's functions and the sheet; sameScale on both routes
 * stops a value from echoing back.
 */
#include "windows/sheet/SheetScroller.h"

#include <QTimer>

#include "windows/sheet/model/SheetGeometry.h"

namespace rigmere {

SheetScroller::SheetScroller(SheetView* sheet, ReadScale read, WriteScale write)
    : sheet_(sheet), read_(std::move(read)), write_(std::move(write)) {
    sheet->setScale(read_(), true);
    QTimer::singleShot(0, sheet, [sheet] { sheet->home(); });
    sheet->onScale = [sheet, read = read_, write = write_](double s) {
        // The pane is read when the timer fires, so a scale it has taken on meanwhile is not
        // written again.
        QTimer::singleShot(0, sheet, [read, write, s] {
            if (!SheetGeometry::sameScale(s, read())) write(s);
        });
    };
}

void SheetScroller::update(int fitRequest, int fitSelectionRequest) {
    SheetView* sheet = sheet_;
    if (!sheet) return;
    if (!SheetGeometry::sameScale(sheet->scale(), read_())) sheet->setScale(read_(), true);
    // Only inequality counts: a counter going from 1 to 3 asks for one fit.
    if (lastFit_ != fitRequest) {
        lastFit_ = fitRequest;
        QTimer::singleShot(0, sheet, [sheet] { sheet->fitWhenSized(false); });
    }
    if (lastFitSelection_ != fitSelectionRequest) {
        lastFitSelection_ = fitSelectionRequest;
        QTimer::singleShot(0, sheet, [sheet] { sheet->fitWhenSized(true); });
    }
}

}  // namespace rigmere
