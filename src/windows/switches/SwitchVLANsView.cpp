#include "windows/switches/SwitchVLANsView.h"

#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

SwitchVLANsView::SwitchVLANsView(const SwitchVLANRows* rows, const Query& query, QWidget* parent)
    : SwitchVLANsView(rows ? SwitchVLANsModel(*rows, query) : SwitchVLANsModel::building(), parent) {}

SwitchVLANsView::SwitchVLANsView(SwitchVLANsModel model, QWidget* parent)
    : PageFrame(new SwitchHeadingView(model.heading), parent), model_(std::move(model)) {
    if (!model_.built) return;
    for (const StripedTable* table : {&model_.table}) {
        tables_.push_back(new StripedTableView(*table));
        addContent(tables_.back());
    }
}

}  // namespace rigmere
