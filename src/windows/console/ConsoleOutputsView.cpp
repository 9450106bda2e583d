/*
 * Makes a strip table for each table of a model that fill remakes from the current query and the
 * unused toggle.
 */
#include "windows/console/ConsoleOutputsView.h"

namespace rigmere {

ConsoleOutputsView::ConsoleOutputsView(const ConsoleIndex& index, Query query, QWidget* parent)
    : ConsoleStripPage(index, std::move(query), ConsoleOutputsModel::title, ConsoleOutputsModel::subtitle, parent) {
    setUnusedLabel(ConsoleOutputsModel::toggleLabel);
    // Called here because a base constructor could not reach this class's fill.
    rebuild();
}

void ConsoleOutputsView::fill() {
    model_.emplace(index(), query(), showUnused());
    for (const auto& table : model_->tables) addStripTable(table);
}

}  // namespace rigmere
