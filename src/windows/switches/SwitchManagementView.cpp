/*
 * Shows the management model as two tables under a heading, network first and access second.
 */
#include "windows/switches/SwitchManagementView.h"

#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

SwitchManagementView::SwitchManagementView(const SwitchRig& rig, const Query& query, QWidget* parent) : SwitchManagementView(SwitchManagementModel(rig, query), parent) {}

// The heading is read before the model is moved from, because the base is initialised before the
// members.
SwitchManagementView::SwitchManagementView(SwitchManagementModel model, QWidget* parent)
    : PageFrame(new SwitchHeadingView(model.heading), parent), model_(std::move(model)) {
    for (const StripedTable* table : {&model_.network, &model_.access}) {
        tables_.push_back(new StripedTableView(*table));
        addContent(tables_.back());
    }
}

}  // namespace rigmere
