#include "windows/common/Exports.h"

#include <QPointer>
#include <QSettings>
#include <QWidget>

#include "feedback/FeedbackStore.h"
#include "intercom/NotesStore.h"

namespace rigmere {

void saveExport(QWidget* window, SavePanelRequest request, std::function<std::string()> make,
                ExportWrite::EmptyResult empty, std::function<void(const QString& message)> failed) {
    QPointer<QWidget> alive(window);
    const bool hadWindow = window != nullptr;
    panels().save(window, std::move(request),
                  [alive, hadWindow, make = std::move(make), empty, failed = std::move(failed)](std::optional<QString> path) {
                      if (!path || (hadWindow && !alive)) return;
                      const std::string target = path->toStdString();
                      auto message = ExportWrite::refusal(target, ownDataPlaces());
                      if (!message) message = ExportWrite::write(target, make, empty);
                      if (message && failed) failed(QString::fromStdString(*message));
                  });
}

std::vector<OwnData::Place> ownDataPlaces() {
    const QSettings settings(QStringLiteral("Rigmere"), QStringLiteral("Rigmere"));
    return {{"Rigmere\u2019s notes folder", NotesStore::folder(), true},
            {"the feedback store", FeedbackStore::standard().root(), true},
            {"Rigmere\u2019s settings file", settings.fileName().toStdString(), false}};
}

void showExportFailure(QWidget* window, const QString& message, std::function<void()> dismissed) {
    panels().alert(window,
                   {QString::fromUtf8(ExportWrite::failureTitle), message, AlertRequest::Style::warning, {QStringLiteral("OK")}},
                   [dismissed = std::move(dismissed)](int) {
                       if (dismissed) dismissed();
                   });
}

}  // namespace rigmere
