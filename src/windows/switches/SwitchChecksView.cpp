/*
 * Turns the findings pointer into a model first, then builds the heading and the table from that
 * model alone.
 */
#include "windows/switches/SwitchChecksView.h"

#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

SwitchChecksView::SwitchChecksView(const std::vector<SwitchRig::Check>* findings, const Query& query,
                                   QWidget* parent)
    : SwitchChecksView(findings ? SwitchChecksModel(*findings, query) : SwitchChecksModel::building(), parent) {}

SwitchChecksView::SwitchChecksView(SwitchChecksModel model, QWidget* parent)
    : PageFrame(new SwitchHeadingView(model.heading), parent), model_(std::move(model)) {
    // Leaving here keeps table_ at its null default, with no content under the heading.
    if (!model_.built) return;
    table_ = new StripedTableView(model_.table);
    addContent(table_);
}

}  // namespace rigmere
