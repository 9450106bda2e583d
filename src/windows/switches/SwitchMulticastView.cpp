/*
 * Shows the spanning tree, IGMP and switch-wide tables in that order, or just a heading when there
 * are no rows yet.
 */
#include "windows/switches/SwitchMulticastView.h"

#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

SwitchMulticastView::SwitchMulticastView(const SwitchMulticastRows* rows, const Query& query, QWidget* parent)
    : SwitchMulticastView(rows ? SwitchMulticastModel(*rows, query) : SwitchMulticastModel::building(), parent) {}

SwitchMulticastView::SwitchMulticastView(SwitchMulticastModel model, QWidget* parent)
    : PageFrame(new SwitchHeadingView(model.heading), parent), model_(std::move(model)) {
    // A model not yet built leaves tables_ empty, so code that reads tables() cannot count on
    // three entries.
    if (!model_.built) return;
    for (const StripedTable* table : {&model_.spanningTree, &model_.igmp, &model_.switchWide}) {
        tables_.push_back(new StripedTableView(*table));
        addContent(tables_.back());
    }
}

}  // namespace rigmere
