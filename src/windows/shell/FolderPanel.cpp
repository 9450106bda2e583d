#include "windows/shell/FolderPanel.h"

#include <QFileDialog>

namespace rigmere::shell {

namespace {

FolderPanel& replacement() {
    static FolderPanel panel;
    return panel;
}

void qtFolderPanel(QWidget* asking, const QString& message, const QString& prompt, FolderChosen done) {
    auto* dialog = new QFileDialog(asking ? asking->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setWindowTitle(message);
    dialog->setLabelText(QFileDialog::Accept, QString(prompt).replace(QLatin1Char('&'), QStringLiteral("&&")));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            done(std::nullopt);
        else
            done(dialog->selectedFiles().constFirst());
    });
    dialog->show();
}

}  // namespace

void chooseFolder(QWidget* asking, const QString& message, const QString& prompt, FolderChosen done) {
    if (replacement())
        replacement()(asking, message, prompt, std::move(done));
    else
        qtFolderPanel(asking, message, prompt, std::move(done));
}

void setFolderPanel(FolderPanel panel) { replacement() = std::move(panel); }

void chooseSwitchFolder(QWidget* asking, std::function<void(const QString& folder)> done) {
    chooseFolder(asking,
                 QStringLiteral("Choose a folder of NETGEAR switch configurations (the files directly inside it are "
                                "read together)."),
                 QStringLiteral("Open"), [done = std::move(done)](std::optional<QString> folder) {
                     if (folder && !folder->isEmpty()) done(*folder);
                 });
}

}  // namespace rigmere::shell
