#include "windows/common/Panels.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/common/CopiedText.h"
#include "windows/common/Sheets.h"
#include "windows/common/AlertFit.h"
#include "windows/common/OpenFilters.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {

QString FileType::nameFilter() const {
    if (suffix.isEmpty()) return description + QStringLiteral(" (*)");
    return description + QStringLiteral(" (*.") + suffix + QLatin1Char(')');
}

FileType FileType::pdf() { return {QStringLiteral("PDF document"), QStringLiteral("pdf")}; }
FileType FileType::csv() { return {QStringLiteral("Comma-separated values"), QStringLiteral("csv")}; }
FileType FileType::json() { return {QStringLiteral("JSON"), QStringLiteral("json")}; }
FileType FileType::zip() { return {QStringLiteral("Zip archive"), QStringLiteral("zip")}; }
FileType FileType::intercomSave() { return {QStringLiteral("Intercom configuration"), QStringLiteral("cca")}; }

namespace {

// A panel belongs to the window that asked (or to that window's own sheet);
// with no visible window it stands alone.
QWidget* sheetParent(QWidget* asking) { return Sheets::parentFor(asking); }

void present(QDialog* dialog) { Sheets::present(dialog); }

QString withoutMnemonics(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

QFileDialog* makeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(parent);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The export asks before replacing a file, once it knows the file may
    // be replaced at all: a file Rigmere read is refused without a question.
    if (mode == QFileDialog::AcceptSave) dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

// Qt's own dialog has no place for a message or an accessory, so the
// non-native file chooser is embedded in a dialog of ours, titled as every
// save panel, with the message above it and the accessory below.
void saveWithAccessory(QWidget* parent, SavePanelRequest request, Panels::PathChosen done) {
    auto* frame = new QDialog(parent);
    frame->setWindowTitle(QStringLiteral("Save"));
    auto* layout = new QVBoxLayout(frame);
    if (!request.message.empty()) {
        auto* message = new QLabel(shownText(request.message), frame);
        message->setTextFormat(Qt::PlainText);
        // A sentence wraps at the chooser's width instead of widening the panel.
        message->setWordWrap(true);
        layout->addWidget(message);
    }
    auto* chooser = makeFileDialog(frame, QFileDialog::AcceptSave);
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setWindowFlags(Qt::Widget);
    chooser->setNameFilter(request.type.nameFilter());
    chooser->setDefaultSuffix(request.type.suffix);
    chooser->selectFile(request.suggestedName);
    layout->addWidget(chooser);
    if (request.accessory) {
        request.accessory->setParent(frame);
        layout->addWidget(request.accessory);
    }
    // The chooser's answer comes from inside the frame's own key or click:
    // the frame closes once that has returned.
    QObject::connect(chooser, &QFileDialog::accepted, frame, &QDialog::accept, Qt::QueuedConnection);
    QObject::connect(chooser, &QFileDialog::rejected, frame, &QDialog::reject, Qt::QueuedConnection);
    QObject::connect(frame, &QDialog::finished, frame, [frame, chooser, done = std::move(done)](int result) {
        if (result != QDialog::Accepted || chooser->selectedFiles().isEmpty())
            done(std::nullopt);
        else
            done(chooser->selectedFiles().constFirst());
    });
    present(frame);
}

class QtPanels final : public Panels {
public:
    void save(QWidget* asking, SavePanelRequest request, PathChosen done) override {
        QWidget* parent = sheetParent(asking);
        if (request.accessory || !request.message.empty())
            return saveWithAccessory(parent, std::move(request), std::move(done));
        auto* dialog = makeFileDialog(parent, QFileDialog::AcceptSave);
        dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Save as:"));
        dialog->setWindowTitle(QStringLiteral("Save"));
        dialog->setNameFilter(request.type.nameFilter());
        dialog->setDefaultSuffix(request.type.suffix);
        dialog->selectFile(request.suggestedName);
        finishWith(dialog, std::move(done));
        present(dialog);
    }

    void open(QWidget* asking, OpenPanelRequest request, PathChosen done) override {
        QFileDialog* dialog = openDialog(asking, request);
        finishWith(dialog, std::move(done));
        present(dialog);
    }

    void openFiles(QWidget* asking, OpenPanelRequest request, PathsChosen done) override {
        QFileDialog* dialog = openDialog(asking, request);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
            std::vector<QString> paths;
            if (result == QDialog::Accepted)
                for (const QString& path : dialog->selectedFiles()) paths.push_back(path);
            done(std::move(paths));
        });
        present(dialog);
    }

    void alert(QWidget* asking, AlertRequest request, ButtonChosen done) override {
        auto* box = new QMessageBox(sheetParent(asking));
        box->setIcon(request.style == AlertRequest::Style::warning ? QMessageBox::Warning : QMessageBox::Information);
        box->setTextFormat(Qt::PlainText);
        box->setText(shownText(request.title));
        box->setInformativeText(shownText(request.message));
        // The box's text format covers only its main text; the informative
        // label would read a file's "<b>" as markup.
        if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
        // The box lets its texts be selected, and they quote names: a copy
        // is made from what each says, not from its lines as laid out.
        if (auto* headline = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            copied::keepCopy(*headline, request.title);
        if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            copied::keepCopy(*informative, request.message);
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->textInteractionFlags() & Qt::TextSelectableByMouse) copied::guardSelection(*label);
        copied::guardAlert(*box);
        if (request.buttons.empty()) request.buttons.push_back("OK");
        QList<QAbstractButton*> buttons;
        for (size_t i = 0; i < request.buttons.size(); ++i) {
            const auto role = i == 0 ? QMessageBox::AcceptRole
                                     : (i == request.buttons.size() - 1 ? QMessageBox::RejectRole : QMessageBox::DestructiveRole);
            buttons << box->addButton(withoutMnemonics(shownText(request.buttons[i])), role);
        }
        fitAlert(box);
        box->setDefaultButton(qobject_cast<QPushButton*>(buttons.constFirst()));
        box->setEscapeButton(buttons.constLast());
        QObject::connect(box, &QMessageBox::finished, box, [box, buttons, done = std::move(done)](int) {
            if (!done) return;
            const auto index = buttons.indexOf(box->clickedButton());
            done(index < 0 ? int(buttons.size()) - 1 : int(index));
        });
        present(box);
    }

private:
    static QFileDialog* openDialog(QWidget* asking, const OpenPanelRequest& request) {
        auto* dialog = makeFileDialog(sheetParent(asking), QFileDialog::AcceptOpen);
        if (!request.message.empty()) copied::setWindowTitle(*dialog, request.message);
        if (!request.prompt.empty()) dialog->setLabelText(QFileDialog::Accept, withoutMnemonics(shownText(request.prompt)));
        if (const QStringList filters = openNameFilters(request.types); !filters.isEmpty()) dialog->setNameFilters(filters);
        return dialog;
    }

    static void finishWith(QFileDialog* dialog, PathChosen done) {
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
            if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
                done(std::nullopt);
            else
                done(dialog->selectedFiles().constFirst());
        });
    }
};

Panels* current = nullptr;

}  // namespace

void Panels::openFiles(QWidget* parent, OpenPanelRequest request, PathsChosen done) {
    open(parent, std::move(request), [done = std::move(done)](std::optional<QString> path) {
        done(path ? std::vector<QString>{*path} : std::vector<QString>{});
    });
}

Panels& panels() {
    static QtPanels qtPanels;
    return current ? *current : qtPanels;
}

void setPanels(Panels* panels) { current = panels; }

}  // namespace rigmere
