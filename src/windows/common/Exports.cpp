#include "windows/common/Exports.h"

#include <QPointer>
#include <QWidget>

namespace rigmere {

void saveExport(QWidget* window, SavePanelRequest request, std::function<std::string()> make,
                ExportWrite::EmptyResult empty, std::function<void(const QString& message)> failed) {
    QPointer<QWidget> alive(window);
    const bool hadWindow = window != nullptr;
    panels().save(window, std::move(request),
                  [alive, hadWindow, make = std::move(make), empty, failed = std::move(failed)](std::optional<QString> path) {
                      if (!path || (hadWindow && !alive)) return;
                      if (const auto message = ExportWrite::run(path->toStdString(), make, empty); message && failed)
                          failed(QString::fromStdString(*message));
                  });
}

void showExportFailure(QWidget* window, const QString& message, std::function<void()> dismissed) {
    panels().alert(window,
                   {QString::fromUtf8(ExportWrite::failureTitle), message, AlertRequest::Style::warning, {QStringLiteral("OK")}},
                   [dismissed = std::move(dismissed)](int) {
                       if (dismissed) dismissed();
                   });
}

}  // namespace rigmere
