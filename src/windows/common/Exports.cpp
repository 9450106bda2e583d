#include "windows/common/Exports.h"

#include <QPointer>
#include <QSettings>
#include <QWidget>
#include <sys/stat.h>

#include "feedback/FeedbackStore.h"
#include "intercom/NotesStore.h"

namespace rigmere {

namespace {

bool replacesAFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

void saveExport(QWidget* window, SavePanelRequest request, std::function<std::string()> make,
                ExportWrite::EmptyResult empty, std::function<void(const QString& message)> failed) {
    QPointer<QWidget> alive(window);
    const bool hadWindow = window != nullptr;
    panels().save(window, std::move(request),
                  [alive, hadWindow, make = std::move(make), empty, failed = std::move(failed)](std::optional<QString> path) {
                      if (!path || (hadWindow && !alive)) return;
                      const std::string target = path->toStdString();
                      if (const auto refused = ExportWrite::refusal(target, ownDataPlaces())) {
                          if (failed) failed(QString::fromStdString(*refused));
                          return;
                      }
                      auto write = [alive, hadWindow, target, make, empty, failed] {
                          if (hadWindow && !alive) return;
                          if (const auto message = ExportWrite::write(target, make, empty); message && failed)
                              failed(QString::fromStdString(*message));
                      };
                      if (!replacesAFile(target)) return write();
                      panels().alert(alive, replaceQuestion(target), [write](int button) {
                          if (button == 0) write();
                      });
                  });
}

std::vector<OwnData::Place> ownDataPlaces() {
    const QSettings settings(QStringLiteral("Rigmere"), QStringLiteral("Rigmere"));
    return {{"Rigmere\u2019s notes folder", NotesStore::folder(), true},
            {"the feedback store", FeedbackStore::standard().root(), true},
            {"Rigmere\u2019s settings file", settings.fileName().toStdString(), false}};
}

AlertRequest replaceQuestion(const std::string& path) {
    const QString name = QString::fromStdString(ExportWrite::fileNameOf(path));
    return {QStringLiteral("\u201C%1\u201D already exists. Do you want to replace it?").arg(name),
            QStringLiteral("Replacing it overwrites what it holds now."),
            AlertRequest::Style::warning,
            {QStringLiteral("Replace"), QStringLiteral("Cancel")}};
}

void showExportFailure(QWidget* window, const QString& message, std::function<void()> dismissed) {
    panels().alert(window,
                   {QString::fromUtf8(ExportWrite::failureTitle), message, AlertRequest::Style::warning, {QStringLiteral("OK")}},
                   [dismissed = std::move(dismissed)](int) {
                       if (dismissed) dismissed();
                   });
}

}  // namespace rigmere
