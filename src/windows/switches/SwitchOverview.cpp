/*
 * Stacks one to three tables under the overview heading, depending on what the model holds.
 */
#include "windows/switches/SwitchOverview.h"

#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

SwitchOverview::SwitchOverview(const SwitchRig& rig, const std::vector<SwitchRig::Check>* findings,
                               const Query& query, QWidget* parent)
    : SwitchOverview(SwitchOverviewModel(rig, findings, query), parent) {}

SwitchOverview::SwitchOverview(SwitchOverviewModel model, QWidget* parent)
    : PageFrame(new SwitchHeadingView(model.heading), parent), model_(std::move(model)) {
    tables_.push_back(new StripedTableView(model_.switches));
    // A table's index depends on what was left out: with no checks made but some files not read,
    // tables_[1] is the notRead table.
    if (model_.checksMade) tables_.push_back(new StripedTableView(model_.checks));
    if (model_.notRead) tables_.push_back(new StripedTableView(*model_.notRead));
    for (auto* table : tables_) addContent(table);
}

}  // namespace rigmere
