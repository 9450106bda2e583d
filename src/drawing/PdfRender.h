#pragma once
#include <QByteArray>
#include <functional>
#include <string>

class QPaintDevice;

#include "drawing/Composer.h"
#include "drawing/ReportTypes.h"

// Renders a report into PDF bytes in two passes: the build function first
// runs on a composer without a drawing context to count the pages, then on
// one that draws, so every footer can say "Page k of N". Made inside a
// WorkProgress::Scope, the report counts its pages there (the first pass
// with no total, the second of the total the first found) and stops with
// WorkCancelled as a page begins once the work is cancelled.
namespace rigmere::PDFRender {

// What a render did, for callers and tests that want more than the bytes.
struct Passes {
    int measuredPages = 0;
    int drawnPages = 0;
    ComposerRecording* measuringRecording = nullptr;  // filled when set
    ComposerRecording* drawingRecording = nullptr;
    const TextEngine* engine = nullptr;                // TextEngine::shared() when null
    // When set, the report is drawn a third time, every page over the last
    // on this device rather than into a PDF, so a test can read each text
    // item the drawing paints, figures included.
    QPaintDevice* tracing = nullptr;
};

// Empty bytes when no PDF could be made; that is the only sign of failure.
QByteArray render(const ReportMeta& meta, const std::string& title, bool landscape,
                  const std::function<void(Composer&)>& build, Passes* passes = nullptr);

}  // namespace rigmere::PDFRender
