#include "windows/intercom/IntercomLogicView.h"

namespace rigmere {

IntercomLogicView::IntercomLogicView(std::shared_ptr<const IntercomIndex> index, const Query& query, QWidget* parent)
    : IntercomTablesPage(IntercomLogicPageModel::title, IntercomLogicPageModel::subtitle,
                         IntercomLogicPageModel::countsWidth, parent),
      index_(std::move(index)) {
    setQuery(query);
}

void IntercomLogicView::setQuery(const Query& query) {
    model_.emplace(*index_, query);
    headingView()->setCounts(model_->counts);
    showTables({&model_->gpio, &model_->events, &model_->stationGPIO, &model_->logicInputs});
}

}  // namespace rigmere
