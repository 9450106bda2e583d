#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "intercom/IntercomCsv.h"
#include "intercom/IntercomFile.h"
#include "intercom/NotesStore.h"
#include "reports/IntercomReportOptions.h"
#include "windows/common/Exports.h"
#include "windows/common/Panels.h"
#include "windows/intercom/model/IntercomCompareModel.h"
#include "windows/shell/model/Dispatch.h"

class QWidget;

namespace rigmere {

// Every command of the intercom window that writes or picks a file: the
// roles PDF with its options, the six CSV lists, the changes PDF and CSV,
// notes export and import, and the choice of another save to compare with.
// Panels attach to `window`; what the user answers after the window has
// gone changes nothing.
class IntercomExporter : public QObject {
public:
    IntercomExporter(std::shared_ptr<const IntercomFile> file, std::shared_ptr<NotesStore> notes,
                     IntercomCompareModel& compare, shell::Dispatch dispatch, QWidget* window);

    const IntercomIndex* index() const { return file_->index(); }
    NotesStore& notes() const { return *notes_; }
    IntercomCompareModel& compare() const { return compare_; }

    IntercomReportOptions& options() { return options_; }
    const Sentence& errorTitle() const { return errorTitle_; }
    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }
    void clearError() { errorMessage_.reset(); }
    int compareChosen() const { return compareChosen_; }

    std::string baseName() const;
    // The system's notes have a file of their own on this computer.
    bool keepsNotes() const { return notes_->path().has_value(); }

    void exportPDF();
    void exportCSV(IntercomCSVKind kind);
    void exportChangesPDF();
    void exportChangesCSV();
    void exportNotes();
    void importNotes();
    void chooseCompareFile();

    // Runs after each failure, once its title and message are set.
    std::function<void()> failed;
    // Runs each time the user has confirmed a file to compare with.
    std::function<void()> compareWasChosen;

private:
    void fail(const Sentence& title, const Sentence& message);
    void saveFile(const std::string& name, const FileType& type, const Sentence& message, QWidget* accessory,
                  std::function<ExportMaker()> confirmed, bool emptyIsFailure);
    void decideImport(const std::string& path);
    void weighImport(const std::string& name, NotesStore::Handed handed);

    std::shared_ptr<const IntercomFile> file_;
    std::shared_ptr<NotesStore> notes_;
    IntercomCompareModel& compare_;
    shell::Dispatch dispatch_;
    QPointer<QWidget> window_;
    IntercomReportOptions options_;
    Sentence errorTitle_ = "Export failed";
    std::optional<Sentence> errorMessage_;
    int compareChosen_ = 0;
};

// The three switches the roles PDF's save panel shows, bound to the options.
QWidget* makeIntercomPDFOptions(IntercomReportOptions& options);

}  // namespace rigmere
