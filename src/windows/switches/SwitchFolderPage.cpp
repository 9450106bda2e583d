/*
 * Makes the page for a folder: a switch window when the model's content is a rig, otherwise a
 * notice over a drafting grid. The overload taking a path builds the model from it and passes that
 * on, so the choice is made in one place.
 */
#include "windows/switches/SwitchFolderPage.h"

#include <QPainter>
#include <QVBoxLayout>

#include "windows/common/EmptyState.h"
#include "windows/common/DraftingGrid.h"
#include "windows/common/Tone.h"
#include "windows/switches/SwitchWindow.h"

namespace rigmere {

shell::DocumentPage* switchFolderPage(const std::string& folder, SwitchOpener open) {
    return switchFolderPage(SwitchFolderModel(folder), std::move(open));
}

shell::DocumentPage* switchFolderPage(const SwitchFolderModel& read, SwitchOpener open) {
    if (read.content() == SwitchFolderModel::Content::rig)
        return new SwitchWindow(read.rig, std::nullopt, nullptr, std::move(open));
    return new SwitchFolderNotice(read.notice());
}

SwitchFolderNotice::SwitchFolderNotice(const SwitchFolderModel::Notice& notice, QWidget* parent)
    : DocumentPage(parent) {
    setMinimumSize(640, 360);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new EmptyState(QString::fromStdString(notice.symbol), notice.title, notice.description, this));
}

void SwitchFolderNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The ground is filled first, since it would cover the grid if painted after.
    painter.fillRect(rect(), Tone::ground());
    DraftingGrid::paint(painter, size(), DraftingGrid::defaultStep, Tone::grid());
}

}  // namespace rigmere
