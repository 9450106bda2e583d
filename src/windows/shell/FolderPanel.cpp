/*
 * Asks for one folder through a replaceable panel, with Qt's own dialog when no replacement is
 * set. The switch folder request supplies its wording and goes through the general one, which
 * picks the panel at each call, so a replacement counts from the next request. The answer comes
 * back through a callback as an optional path.
 */
#include "windows/shell/FolderPanel.h"

#include <QFileDialog>
#include <QPointer>

#include "windows/common/CopiedText.h"
#include "windows/common/Sheets.h"
#include "windows/common/ShownSentence.h"

namespace rigmere::shell {

namespace {

FolderPanel& replacement() {
    static FolderPanel panel;
    return panel;
}

// A panel of the window like the file panels: a sheet with the keyboard in
// its name field, Escape cancelling, and one at a time (a second request
// brings the one up forward).
void qtFolderPanel(QWidget* asking, const Sentence& message, const Sentence& prompt, FolderChosen done) {
    // Turns null by itself if the dialog is destroyed with its parent before it finishes.
    static QPointer<QFileDialog> up;
    if (up) {
        up->raise();
        up->activateWindow();
        return;
    }
    auto* dialog = new QFileDialog(Sheets::parentFor(asking));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    copied::setWindowTitle(*dialog, message);
    // A single ampersand in a button's label marks a shortcut key, so "A & B" is passed as "A &&
    // B" to show as written.
    dialog->setLabelText(QFileDialog::Accept, shownText(prompt).replace(QLatin1Char('&'), QStringLiteral("&&")));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        // Cleared before `done` runs, so that `done` can ask for another folder while this dialog
        // still exists.
        up = nullptr;
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            done(std::nullopt);
        else
            done(dialog->selectedFiles().constFirst());
    });
    up = dialog;
    Sheets::present(dialog);
}

}  // namespace

void chooseFolder(QWidget* asking, const Sentence& message, const Sentence& prompt, FolderChosen done) {
    if (replacement())
        replacement()(asking, message, prompt, std::move(done));
    else
        qtFolderPanel(asking, message, prompt, std::move(done));
}

void setFolderPanel(FolderPanel panel) { replacement() = std::move(panel); }

void chooseSwitchFolder(QWidget* asking, std::function<void(const QString& folder)> done) {
    chooseFolder(asking,
                 "Choose a folder of NETGEAR switch configurations (the files directly inside it are read together).",
                 "Open", [done = std::move(done)](std::optional<QString> folder) {
                     if (folder && !folder->isEmpty()) done(*folder);
                 });
}

}  // namespace rigmere::shell
