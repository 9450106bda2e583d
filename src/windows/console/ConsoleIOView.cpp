/*
 * Shows device inputs and outputs as a stack of striped tables, made from the query and the unused
 * switch.
 */
#include "windows/console/ConsoleIOView.h"

#include "windows/common/StripedTableView.h"

namespace rigmere {

// The title is taken from devices while the base is built, before the list moves into devices_.
ConsoleIOView::ConsoleIOView(const ConsoleIndex& index, std::vector<const DigicoDevice*> devices, Query query,
                             QWidget* parent)
    : ConsoleTogglePage(ConsoleIOModel::titleOf(devices), ConsoleIOModel::subtitle, std::move(query), parent),
      index_(index), devices_(std::move(devices)) {
    setUnusedLabel(ConsoleIOModel::toggleLabel);
    rebuild();
}

void ConsoleIOView::fill() {
    // The model is made anew on each fill, since it depends on the present query and switch.
    model_.emplace(index_, devices_, query(), showUnused());
    for (const auto& table : model_->tables) addContent(new StripedTableView(table));
}

std::vector<StripedTableView*> ConsoleIOView::tables() const {
    // By their C++ type: the tables have no meta-object of their own for findChildren.
    std::vector<StripedTableView*> out;
    for (QObject* child : body()->children())
        if (auto* table = dynamic_cast<StripedTableView*>(child)) out.push_back(table);
    return out;
}

}  // namespace rigmere
