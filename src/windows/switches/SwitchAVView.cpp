/*
 * Builds a page of four striped tables, for profiles, QoS, policies and PTP, from one model made
 * of the rig and query.
 */
#include "windows/switches/SwitchAVView.h"

#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

SwitchAVView::SwitchAVView(const SwitchRig& rig, const Query& query, QWidget* parent) : SwitchAVView(SwitchAVModel(rig, query), parent) {}

// The base is initialised first, so the heading is read before the model is moved.
SwitchAVView::SwitchAVView(SwitchAVModel model, QWidget* parent)
    : PageFrame(new SwitchHeadingView(model.heading), parent), model_(std::move(model)) {
    for (const StripedTable* table : {&model_.profiles, &model_.qos, &model_.policies, &model_.ptp}) {
        tables_.push_back(new StripedTableView(*table));
        addContent(tables_.back());
    }
}

}  // namespace rigmere
