/*
 * Offers one CSV list through a save panel and keeps the texts of the last failure.
 */
#include "windows/console/ConsoleExporter.h"

#include <QPointer>
#include <QWidget>

#include "windows/common/Exports.h"
#include "windows/console/model/ConsoleExportModel.h"

namespace rigmere {

bool ConsoleExporter::available(ConsoleCSVKind kind) const { return ConsoleExportModel::available(kind, *file_); }

void ConsoleExporter::exportCSV(ConsoleCSVKind kind, QWidget* window) {
    // Asked again here, so an unavailable kind never opens a panel.
    if (!available(kind)) return;
    // The maker passed on below shares ownership of the file, so the data lives as long as the
    // maker does.
    SavePanelRequest request{QString::fromStdString(ConsoleExportModel::proposedName(*file_, kind)), FileType::csv(),
                             {}, nullptr};
    // The file never changes, so the list is the one it gave when asked.
    saveExport(
        window, std::move(request),
        [kind, file = file_]() -> ExportMaker { return [kind, file] { return ConsoleExportModel::bytes(kind, *file); }; },
        ExportWrite::EmptyResult::allowed, [this](const Sentence& message) {
            // Both texts are set before failed runs, so its handler can read them.
            errorTitle_ = ExportWrite::failureTitle;
            errorMessage_ = message;
            if (failed) failed();
        });
}

}  // namespace rigmere
