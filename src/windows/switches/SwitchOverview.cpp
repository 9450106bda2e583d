#include "windows/switches/SwitchOverview.h"

#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

SwitchOverview::SwitchOverview(const SwitchRig& rig, const Query& query, QWidget* parent)
    : SwitchOverview(SwitchOverviewModel(rig, query), parent) {}

SwitchOverview::SwitchOverview(SwitchOverviewModel model, QWidget* parent)
    : PageFrame(new SwitchHeadingView(model.heading), parent), model_(std::move(model)) {
    tables_.push_back(new StripedTableView(model_.switches));
    tables_.push_back(new StripedTableView(model_.checks));
    if (model_.notRead) tables_.push_back(new StripedTableView(*model_.notRead));
    for (auto* table : tables_) addContent(table);
}

}  // namespace rigmere
