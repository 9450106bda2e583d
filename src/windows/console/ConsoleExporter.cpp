#include "windows/console/ConsoleExporter.h"

#include <QPointer>
#include <QWidget>

#include "windows/common/Exports.h"
#include "windows/console/model/ConsoleExportModel.h"

namespace rigmere {

bool ConsoleExporter::available(ConsoleCSVKind kind) const { return ConsoleExportModel::available(kind, *file_); }

void ConsoleExporter::exportCSV(ConsoleCSVKind kind, QWidget* window) {
    if (!available(kind)) return;
    // The list is fixed when the user asks for it, not when the panel closes.
    std::string text = ConsoleExportModel::bytes(kind, *file_);
    SavePanelRequest request{QString::fromStdString(ConsoleExportModel::proposedName(*file_, kind)), FileType::csv(),
                             QString(), nullptr};
    saveExport(window, std::move(request), [text = std::move(text)] { return text; }, ExportWrite::EmptyResult::allowed,
               [this](const QString& message) {
                   errorTitle_ = QString::fromUtf8(ExportWrite::failureTitle);
                   errorMessage_ = message;
                   if (failed) failed();
               });
}

}  // namespace rigmere
