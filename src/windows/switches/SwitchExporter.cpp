/*
 * Runs the file panels of a switch window. The exports hand save() a maker that holds shared data;
 * save() proposes a name, passes the maker on to be written and keeps the message of a failure.
 * The two choosers go through choose(), which passes an accepted path to a load on the compare or
 * topology model; when that ends, a count rises and a callback runs. Panels answer later, so their
 * answers first check a weak reference to alive_.
 */
#include "windows/switches/SwitchExporter.h"

#include <QFile>
#include <QPointer>
#include <QWidget>

#include "windows/common/Exports.h"
#include "windows/common/Panels.h"
#include "windows/common/model/ExportWrite.h"
#include "windows/shell/FolderPanel.h"
#include "windows/switches/model/SwitchExportModel.h"

namespace rigmere {

SwitchExporter::SwitchExporter(std::shared_ptr<const SwitchRig> rig, SwitchCompareModel& compare,
                               SwitchTopologyModel& topology, SwitchOpener open)
    : rig_(std::move(rig)), compare_(compare), topology_(topology), open_(std::move(open)) {}

// The topology list is made from the topology model and not from the rig, so it goes its own way;
// the other kinds hold the rig by shared pointer, which keeps it alive until the list is made.
void SwitchExporter::exportCSV(SwitchCSVKind kind, QWidget* window) {
    if (kind == SwitchCSVKind::topology) return exportTopologyCSV(window);
    save(window, std::string(title(kind)), [kind, rig = rig_] { return CSV::switches(kind, *rig); });
}

void SwitchExporter::exportChangesCSV(QWidget* window) {
    // Without changes no panel opens; the double dereference in the maker relies on this test.
    if (!compare_.changes()) return;
    // The changes as they are when the panel opens, shared rather than copied.
    auto changes = compare_.sharedChanges();
    save(window, SwitchExportModel::changesTitle, [changes] { return CSV::switchChanges(**changes); });
}

void SwitchExporter::exportTopologyCSV(QWidget* window) {
    if (!topology_.engage()) return;
    save(window, SwitchExportModel::topologyTitle,
         [engage = topology_.sharedEngage(), configurations = topology_.configurations()] {
             return CSV::switchTopology(engage.get(), configurations.get());
         });
}

void SwitchExporter::save(QWidget* window, const std::string& title, ExportMaker make) {
    SavePanelRequest request{QString::fromStdString(SwitchExportModel::proposedName(*rig_, title)), FileType::csv(), {},
                             nullptr};
    std::weak_ptr<bool> alive = alive_;
    saveExport(window, std::move(request), [make = std::move(make)] { return make; }, ExportWrite::EmptyResult::allowed,
               [this, alive](const Sentence& message) {
                   // The window has gone: the write was tried, its failure goes unreported.
                   if (alive.expired() || !*alive.lock()) return;
                   errorTitle_ = ExportWrite::failureTitle;
                   errorMessage_ = message;
                   if (failed) failed();
               });
}

void SwitchExporter::choose(QWidget* window, bool takesFolder, const Sentence& message, const Sentence& prompt,
                            std::function<void(const std::string& path)> chosen) {
    std::weak_ptr<bool> alive = alive_;
    auto accept = [alive, chosen = std::move(chosen)](std::optional<QString> path) {
        // A missing or empty path ends here. expired() is tested before lock(), whose result would
        // be null once the exporter is gone.
        if (!path || path->isEmpty() || alive.expired() || !*alive.lock()) return;
        chosen(QFile::encodeName(*path).toStdString());
    };
    if (!takesFolder) {
        panels().open(window, {message, prompt, {}}, std::move(accept));
        return;
    }
    AlertRequest choice{prompt, message, AlertRequest::Style::informational,
                        {SwitchExportModel::chooseFileButton, SwitchExportModel::chooseFolderButton,
                         SwitchExportModel::cancelButton}};
    QPointer<QWidget> guard(window);
    // Buttons count from 0 in the order listed above: 0 opens the file panel, 1 the folder panel,
    // and 2, the cancel button, does nothing. The guard turns null if the window is deleted while
    // the alert is up.
    panels().alert(window, std::move(choice), [guard, message, prompt, accept](int button) {
        if (button == 0)
            panels().open(guard, {message, prompt, {}}, accept);
        else if (button == 1)
            shell::chooseFolder(guard, message, prompt, accept);
    });
}

void SwitchExporter::chooseCompareFile(QWidget* window) {
    choose(window, true, SwitchExportModel::compareMessage, SwitchExportModel::comparePrompt,
           [this](const std::string& path) {
               if (onCompareAsked) onCompareAsked();
               // Read and compared away from the window; the page turns once the outcome shows.
               compare_.load(path, open_, [this] {
                   // The count rises before the callback runs, so compareChosen() read from there
                   // includes this load.
                   ++compareChosen_;
                   if (onCompareChosen) onCompareChosen();
               });
           });
}

// Whether a folder is offered depends on the rig here, whereas the compare panel offers both every
// time.
void SwitchExporter::chooseTopologyFile(QWidget* window) {
    choose(window, SwitchExportModel::topologyTakesFolder(*rig_),
           SwitchExportModel::topologyMessage(*rig_), SwitchExportModel::topologyPrompt, [this](const std::string& path) {
               if (onTopologyAsked) onTopologyAsked();
               topology_.load(path, open_, [this] {
                   ++topologyChosen_;
                   if (onTopologyChosen) onTopologyChosen();
               });
           });
}

}  // namespace rigmere
