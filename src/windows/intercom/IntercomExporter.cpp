/*
 * Writes the window's roles, lists, changes and notes to files, and brings in notes or a second
 * save, through panels attached to the window. An export gives saveFile a name, a type and a
 * `confirmed` function; that function hands back an ExportMaker, a closure that holds what it
 * needs and makes the bytes when called. An import goes from the open panel through decideImport,
 * which reads on the queue, to weighImport, which replaces the notes or asks first. Failed saves
 * and imports end in fail, which keeps the sentences the window shows. Panel callbacks that need
 * the exporter hold it by QPointer, as it may have gone by then.
 */
#include "windows/intercom/IntercomExporter.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "reports/IntercomChangesReport.h"
#include "reports/IntercomRolesReport.h"
#include "windows/common/Exports.h"
#include "windows/common/Panels.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/model/ExportWrite.h"
#include "windows/intercom/model/IntercomExportModel.h"

namespace rigmere {

namespace Model = IntercomExportModel;

// The widget comes back without a parent, so ownership passes to the caller. A toggle writes
// straight into `options`, not into a copy, so a changed switch stays changed for the next export
// even when the save panel is cancelled.
QWidget* makeIntercomPDFOptions(IntercomReportOptions& options) {
    auto* accessory = new QWidget;
    accessory->setFixedSize(420, 96);
    auto* column = new QVBoxLayout(accessory);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(6);
    // Each row pairs a label with a pointer to a member, so one field gives the box its first
    // state and takes its changes. A further switch needs a row here and room within the fixed 420
    // by 96.
    const struct {
        const char* label;
        bool IntercomReportOptions::*option;
    } switches[] = {{"Mark it FOR APPROVAL", &IntercomReportOptions::approvalMark},
                    {"Channels, and who has each one", &IntercomReportOptions::channels},
                    {"Notes", &IntercomReportOptions::notes}};
    // The handler below copies `s.option` because the array is local and gone by the time a box is
    // toggled.
    for (const auto& s : switches) {
        auto* box = new QCheckBox(QString::fromUtf8(s.label), accessory);
        box->setChecked(options.*s.option);
        // The options live as long as the window; the panel never outlives it.
        QObject::connect(box, &QCheckBox::toggled, accessory, [&options, option = s.option](bool on) { options.*option = on; });
        column->addWidget(box, 0, Qt::AlignLeft);
    }
    return accessory;
}

IntercomExporter::IntercomExporter(std::shared_ptr<const IntercomFile> file, std::shared_ptr<NotesStore> notes,
                                   IntercomCompareModel& compare, shell::Dispatch dispatch, QWidget* window)
    : file_(std::move(file)), notes_(std::move(notes)), compare_(compare), dispatch_(std::move(dispatch)), window_(window) {}

std::string IntercomExporter::baseName() const { return Model::baseName(notes_->notes(), index()); }

// clearError resets the message and leaves the title, so it is the message that tells whether a
// failure stands.
void IntercomExporter::fail(const Sentence& title, const Sentence& message) {
    errorTitle_ = title;
    errorMessage_ = message;
    if (failed) failed();
}

// `confirmed` is called late and may return an empty maker, which the callers do when the exporter
// has gone. The PDFs pass true for `emptyIsFailure`, since a report with no bytes is no document;
// the CSV lists and the notes pass false.
void IntercomExporter::saveFile(const std::string& name, const FileType& type, const Sentence& message,
                                QWidget* accessory, std::function<ExportMaker()> confirmed, bool emptyIsFailure) {
    QPointer<IntercomExporter> self(this);
    saveExport(window_, {QString::fromStdString(name), type, message, accessory}, std::move(confirmed),
               emptyIsFailure ? ExportWrite::EmptyResult::failure : ExportWrite::EmptyResult::allowed,
               [self](const Sentence& failure) {
                   if (self) self->fail(ExportWrite::failureTitle, failure);
               });
}

void IntercomExporter::exportPDF() {
    if (!index()) return;
    // The report is made from the options and notes as they are when the user confirms.
    QPointer<IntercomExporter> self(this);
    // Two closures run in turn. The outer one looks at the live exporter; the one it returns owns
    // the shared file and copies of the notes and options, so edits made after the confirm, or a
    // closed window, leave the report being made as it was.
    saveFile(Model::pdfName(baseName()), FileType::pdf(), Model::pdfMessage,
             makeIntercomPDFOptions(options_),
             [self]() -> ExportMaker {
                 if (!self) return {};
                 return [file = self->file_, notes = self->notes_->notes(), options = self->options_] {
                     return pdfBytes(Reports::intercomReport(*file->index(), notes, options, file->stations()));
                 };
             },
             true);
}

void IntercomExporter::exportCSV(IntercomCSVKind kind) {
    if (!index()) return;
    // The list is fixed when the user asks for it.
    auto notes = std::make_shared<const FileNotes>(notes_->notes());
    // No QPointer is needed: the closures share the file and the copied notes, so what they read
    // stays alive without the exporter, and copying a closure copies pointers rather than the
    // notes.
    saveFile(Model::csvName(baseName(), kind), FileType::csv(), {}, nullptr,
             [kind, file = file_, notes]() -> ExportMaker {
                 return [kind, file, notes] { return CSV::intercom(kind, *file->index(), *notes, file->stations()); };
             },
             false);
}

void IntercomExporter::exportChangesPDF() {
    // With no comparison there is nothing to write and no panel opens. The diff is copied below
    // because choosing another file to compare reloads the model that owns it.
    if (!compare_.diff()) return;
    // The changes as they are when the panel opens, the notes when the user confirms.
    auto diff = std::make_shared<const IntercomDiff>(*compare_.diff());
    QPointer<IntercomExporter> self(this);
    saveFile(Model::changesPDFName(baseName()), FileType::pdf(), {}, nullptr,
             [diff, self]() -> ExportMaker {
                 if (!self) return {};
                 return [diff, notes = self->notes_->notes()] {
                     return pdfBytes(Reports::intercomChangesReport(*diff, notes));
                 };
             },
             true);
}

void IntercomExporter::exportChangesCSV() {
    if (!compare_.diff()) return;
    auto diff = std::make_shared<const IntercomDiff>(*compare_.diff());
    // The changes list takes no notes, so the copied diff is all the maker needs.
    saveFile(Model::changesCSVName(baseName()), FileType::csv(), {}, nullptr,
             [diff]() -> ExportMaker { return [diff] { return CSV::intercomChanges(*diff); }; }, false);
}

void IntercomExporter::exportNotes() {
    // Checked before the panel opens, so the user isn't asked for a name in vain. The envelope is
    // taken only at the confirm and holds the notes of that moment.
    if (notes_->notes().isEmpty()) {
        fail(Model::nothingToExportTitle, Model::nothingToExportMessage);
        return;
    }
    QPointer<IntercomExporter> self(this);
    saveFile(Model::notesName(baseName()), FileType::json(), Model::notesMessage, nullptr,
             [self]() -> ExportMaker {
                 if (!self) return {};
                 return [envelope = self->notes_->envelope()] { return NotesFile::encode(envelope); };
             },
             false);
}

void IntercomExporter::importNotes() {
    QPointer<IntercomExporter> self(this);
    panels().open(window_,
                  {Model::importMessage, "Import", {FileType::json()}},
                  [self](std::optional<QString> path) {
                      // Decided on a later turn of the event loop, once the
                      // file is read and the open panel has gone.
                      if (path && self) self->decideImport(path->toStdString());
                  });
}

void IntercomExporter::decideImport(const std::string& path) {
    // The file is read away from the window; what it holds is weighed here.
    const std::string name = ExportWrite::lastComponent(path);
    // The work uses only `path` and `name`, no members, as it runs away from the window; members
    // are touched in the closure it returns. Exceptions are caught inside the work, so a failed
    // read comes back as an ordinary result that calls fail.
    ReadQueue::runFor(this, [this, path, name]() -> ReadQueue::Then {
        try {
            auto handed = std::make_shared<NotesStore::Handed>(NotesStore::readHanded(path));
            return [this, name, handed] { weighImport(name, std::move(*handed)); };
        } catch (const std::exception& error) {
            return [this, message = Model::importFailed(name, error)] { fail(Model::importFailedTitle, message); };
        }
    });
}

void IntercomExporter::weighImport(const std::string& name, NotesStore::Handed handed) {
    if (handed.notes.isEmpty()) {
        fail(Model::nothingToImportTitle, Model::nothingToImport(name));
        return;
    }
    // Asked while `handed` is still whole, since both branches below move its notes away.
    const auto question = Model::importQuestion(*notes_, handed, name, index());
    if (!question) {
        notes_->setNotes(std::move(handed.notes));
        return;
    }
    AlertRequest alert{question->message, question->informative,
                       question->warning ? AlertRequest::Style::warning : AlertRequest::Style::informational,
                       question->buttons};
    QPointer<IntercomExporter> self(this);
    // The handler owns the question and the notes because this call has returned by the time a
    // button is pressed. Model::answer needs the same question to turn the button's number into a
    // choice.
    panels().alert(window_, std::move(alert), [self, question = *question, notes = std::move(handed.notes)](int button) {
        if (self) Model::apply(*self->notes_, notes, Model::answer(question, button));
    });
}

void IntercomExporter::chooseCompareFile() {
    QPointer<IntercomExporter> self(this);
    panels().open(window_,
                  {Model::compareMessage, "Compare",
                   {FileType::intercomSave(), FileType::zip()}},
                  [self](std::optional<QString> path) {
                      if (!path || !self) return;
                      // The comparison shows once the file is read and compared.
                      self->compare_.load(path->toStdString(), self->dispatch_);
                      // Raised before the callback, so a listener that reads compareChosen() sees
                      // the new count. Both follow the user's choice, not the outcome of the load.
                      ++self->compareChosen_;
                      if (self->compareWasChosen) self->compareWasChosen();
                  });
}

}  // namespace rigmere
