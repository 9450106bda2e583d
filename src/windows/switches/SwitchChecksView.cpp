#include "windows/switches/SwitchChecksView.h"

#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

SwitchChecksView::SwitchChecksView(const SwitchRig& rig, const Query& query, QWidget* parent)
    : SwitchChecksView(SwitchChecksModel(rig, query), parent) {}

SwitchChecksView::SwitchChecksView(SwitchChecksModel model, QWidget* parent)
    : PageFrame(new SwitchHeadingView(model.heading), parent), model_(std::move(model)) {
    table_ = new StripedTableView(model_.table);
    addContent(table_);
}

}  // namespace rigmere
