/*
 * Shows the rig's VLAN rows as a striped table under a heading and keeps them in step with the
 * search. Both the constructor and setQuery end in show, which replaces the model and makes the
 * table again from it. Large row sets are filtered on a read queue.
 */
#include "windows/switches/SwitchVLANsView.h"

#include "windows/common/ReadQueue.h"
#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchHeadingView.h"

namespace rigmere {

// `rows` is copied, not moved, because another argument of the same call reads it and the order of
// evaluation is not fixed.
SwitchVLANsView::SwitchVLANsView(std::shared_ptr<const SwitchVLANRows> rows, const Query& query, QWidget* parent)
    : SwitchVLANsView(rows, query, rows ? SwitchVLANsModel(*rows, query) : SwitchVLANsModel::building(), parent) {}

SwitchVLANsView::SwitchVLANsView(std::shared_ptr<const SwitchVLANRows> rows, const Query& query,
                                 SwitchVLANsModel model, QWidget* parent)
    : PageFrame(new SwitchHeadingView(model.heading), parent), rows_(std::move(rows)), query_(query),
      model_(SwitchVLANsModel::building()) {
    show(std::move(model));
}

void SwitchVLANsView::setQuery(const Query& query) {
    if (query == query_) return;
    query_ = query;
    // Counted up before either path, so a slower filter for an earlier query cannot replace rows
    // filtered at once.
    const uint64_t asked = ++*asked_;
    // Rows still being built are filtered by the page the window makes once they come.
    if (!rows_) return;
    if (rows_->rows().size() <= filteredAtOnce) return show(SwitchVLANsModel(*rows_, query_));
    ReadQueue::runFor(
        this,
        [this, rows = rows_, query, latest = asked_, asked]() -> ReadQueue::Then {
            if (*latest != asked) return {};
            auto filtered = std::make_shared<SwitchVLANsModel>(*rows, query);
            return [this, filtered, latest, asked] {
                if (*latest == asked) show(std::move(*filtered));
            };
        },
        ReadQueue::Lane::pages);
}

void SwitchVLANsView::show(SwitchVLANsModel model) {
    model_ = std::move(model);
    clearContent();
    tables_.clear();
    if (!model_.built) return;
    for (const StripedTable* table : {&model_.table}) {
        tables_.push_back(new StripedTableView(*table));
        addContent(tables_.back());
    }
}

}  // namespace rigmere
