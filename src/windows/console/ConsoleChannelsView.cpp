/*
 * Fills the channels page from a model rebuilt on each fill: the strip table first, then the
 * optional tables the model holds.
 */
#include "windows/console/ConsoleChannelsView.h"

#include "windows/common/StripedTableView.h"

namespace rigmere {

ConsoleChannelsView::ConsoleChannelsView(const ConsoleIndex& index, Query query, QWidget* parent)
    : ConsoleStripPage(index, std::move(query), ConsoleChannelsModel::title, ConsoleChannelsModel::subtitle, parent) {
    // Called here because a virtual call from the base constructor would not reach this class's
    // fill(), and model() needs model_ set.
    rebuild();
}

void ConsoleChannelsView::fill() {
    model_.emplace(index(), query(), showUnused());
    setUnusedLabel(model_->toggleLabel);
    addStripTable(model_->channels);
    if (model_->matrixInputs) addContent(new StripedTableView(*model_->matrixInputs));
    if (model_->talkbackInput) addContent(new StripedTableView(*model_->talkbackInput));
}

}  // namespace rigmere
