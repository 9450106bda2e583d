/*
 * Runs one build function on a measuring composer, a drawing one and, on request, a tracing one,
 * all with the same metadata, text engine and landscape setting. The measuring pass must finish
 * first, as its page count goes to the later composers. The build function has to lay out the same
 * pages each time, or the printed total would not match them.
 */
#include "drawing/PdfRender.h"

#include "drawing/Fonts.h"

namespace rigmere::PDFRender {

QByteArray render(const ReportMeta& meta, const std::string& title, bool landscape,
                  const std::function<void(Composer&)>& build, Passes* passes) {
    Fonts::registerFonts();
    const TextEngine& engine = passes && passes->engine ? *passes->engine : TextEngine::shared();

    WorkProgress* progress = WorkProgress::current();
    if (progress) progress->begin(WorkProgress::Stage::counting);

    Composer measuring(nullptr, meta, 0, engine);
    measuring.setLandscapeByDefault(landscape);
    measuring.setProgress(progress);
    if (passes) measuring.setRecording(passes->measuringRecording);
    build(measuring);
    const int pageCount = measuring.finish();
    if (passes) passes->measuredPages = pageCount;

    // For a report that begins no page, this size becomes the media box of the empty document.
    PdfCanvas canvas(QString::fromStdString(title), QString::fromStdString("Rigmere " + meta.appVersion),
                     measuring.pageSize());
    if (progress) progress->begin(WorkProgress::Stage::drawing, pageCount);
    Composer drawing(&canvas, meta, pageCount, engine);
    drawing.setLandscapeByDefault(landscape);
    drawing.setProgress(progress);
    if (passes) drawing.setRecording(passes->drawingRecording);
    build(drawing);
    const int drawn = drawing.finish();
    if (passes) passes->drawnPages = drawn;
    if (passes && passes->tracing) {
        PdfCanvas traced(*passes->tracing, measuring.pageSize());
        // This pass is given no progress, so its pages are not counted on top of the drawn ones.
        Composer tracing(&traced, meta, pageCount, engine);
        tracing.setLandscapeByDefault(landscape);
        build(tracing);
        tracing.finish();
    }
    return canvas.finish();
}

}  // namespace rigmere::PDFRender
