/*
 * Runs an export from the save panel to the written file as a chain of callbacks. saveExport shows
 * the panel, and its callback tests the chosen path against the places listed by ownDataPlaces,
 * asks before a replacement, then takes the content and hands it to startExport, which creates the
 * job and attaches the progress sheet. The window may close between these steps, so the callbacks
 * carry a QPointer together with a flag that tells a window that has gone from one that was never
 * given.
 */
#include "windows/common/Exports.h"

#include <QPointer>
#include <QSettings>
#include <QWidget>
#include <sys/stat.h>
#include <vector>

#include "feedback/FeedbackStore.h"
#include "intercom/NotesStore.h"
#include "windows/common/ExportJob.h"
#include "windows/common/ExportProgressSheet.h"
#include "windows/common/model/OwnData.h"

namespace rigmere {

namespace {

// Where Rigmere keeps its own data now: the notes folder, the feedback
// store and the settings file.
std::vector<OwnData::Place> ownDataPlaces() {
    // Made only to ask where the settings file lies; no setting is read or written through it
    // here.
    const QSettings settings(QStringLiteral("Rigmere"), QStringLiteral("Rigmere"));
    return {{"Rigmere\u2019s notes folder", NotesStore::folder(), true},
            {"the feedback store", FeedbackStore::standard().root(), true},
            {"Rigmere\u2019s settings file", settings.fileName().toStdString(), false}};
}

// The question asked before an export replaces the file at `path`; its
// first button replaces.
AlertRequest replaceQuestion(const std::string& path) {
    return {Sentence("\u201C") + Sentence::fileName(ExportWrite::lastComponent(path)) +
                Sentence("\u201D already exists. Do you want to replace it?"),
            "Replacing it overwrites what it holds now.",
            AlertRequest::Style::warning,
            {"Replace", "Cancel"}};
}

// Whether something stands at `path` that the export would replace: a
// file, or a link, even one that leads nowhere yet (the new file would go
// where it leads).
bool replacesAFile(const std::string& path) {
    // lstat looks at the link itself, not at what it leads to, so a link that leads nowhere is
    // still found. A path that cannot be examined, or a plain folder, counts as nothing to
    // replace.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    if (!S_ISLNK(info.st_mode)) return true;
    // Only links get here, and stat follows them. A link to a file, or one that cannot be
    // followed, counts as a file to replace; a link to a folder does not.
    return ::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
}

void startExport(QPointer<QWidget> window, bool hadWindow, const std::string& path, ExportMaker make,
                 ExportWrite::EmptyResult empty, std::vector<OwnData::Place> ownData, ConfirmedTarget confirmed,
                 const std::function<void(const Sentence&)>& failed) {
    auto* job = new ExportJob(
        path, std::move(make), empty, std::move(ownData),
        [window, hadWindow, failed](const ExportJob::Outcome& outcome) {
            // A null `window` alone is ambiguous: it stays null when no window was given, and
            // becomes null when one is destroyed. Only the second case, told by `hadWindow`,
            // silences the message.
            if (outcome.cancelled || !outcome.failure || (hadWindow && !window) || !failed) return;
            // The failure is worded with the file's name through its step.
            failed(Sentence::worded(*outcome.failure));
        },
        std::move(confirmed));
    ExportProgressSheet::follow(window, job, ExportWrite::fileNameOf(path));
}

}  // namespace

void saveExport(QWidget* window, SavePanelRequest request, std::function<ExportMaker()> confirmed,
                ExportWrite::EmptyResult empty, std::function<void(const Sentence& message)> failed) {
    QPointer<QWidget> alive(window);
    const bool hadWindow = window != nullptr;
    panels().save(window, std::move(request),
                  [alive, hadWindow, confirmed = std::move(confirmed), empty,
                   failed = std::move(failed)](std::optional<QString> chosen) {
                      if (!chosen || (hadWindow && !alive)) return;
                      const std::string path = chosen->toStdString();
                      // Gathered once for the chosen path, so that the early refusal and the job
                      // work from the same list.
                      std::vector<OwnData::Place> ownData = ownDataPlaces();
                      if (const auto refused = ExportWrite::refusal(path, ownData)) {
                          if (failed) failed(Sentence::worded(*refused));
                          return;
                      }
                      // Holds copies of everything it needs, because the answer to the alert may
                      // come after this callback has returned.
                      auto start = [alive, hadWindow, path, confirmed, empty, ownData, failed] {
                          if (hadWindow && !alive) return;
                          // What the user agreed to: the export replaces that or nothing.
                          ConfirmedTarget standing = ConfirmedTarget::at(path);
                          // An empty maker ends the export here: no job is started and `failed` is
                          // not called.
                          if (ExportMaker make = confirmed())
                              startExport(alive, hadWindow, path, std::move(make), empty, ownData, std::move(standing),
                                          failed);
                      };
                      if (!replacesAFile(path)) return start();
                      panels().alert(alive, replaceQuestion(path), [start](int button) {
                          // Index 0 is "Replace" in the list replaceQuestion builds; another index
                          // drops the export. The order of the buttons there and this test must
                          // change together.
                          if (button == 0) start();
                      });
                  });
}

ExportWrite::Bytes pdfBytes(QByteArray pdf) {
    // The view points into the array's buffer, so the result carries the shared pointer that keeps
    // the array alive. The view has to be taken before `kept` is moved from; moving the pointer
    // leaves the array itself in place.
    auto kept = std::make_shared<const QByteArray>(std::move(pdf));
    const std::string_view bytes(kept->constData(), size_t(kept->size()));
    return {std::move(kept), bytes};
}

void showExportFailure(QWidget* window, const Sentence& message, std::function<void()> dismissed) {
    panels().alert(window, {ExportWrite::failureTitle, message, AlertRequest::Style::warning, {"OK"}},
                   [dismissed = std::move(dismissed)](int) {
                       if (dismissed) dismissed();
                   });
}

}  // namespace rigmere
