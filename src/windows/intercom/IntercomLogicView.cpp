#include "windows/intercom/IntercomLogicView.h"

namespace rigmere {

IntercomLogicView::IntercomLogicView(std::shared_ptr<const IntercomIndex> index, const Query& query, QWidget* parent)
    : IntercomTablesPage(QString::fromUtf8(IntercomLogicPageModel::title), QString::fromUtf8(IntercomLogicPageModel::subtitle),
                         IntercomLogicPageModel::countsWidth, parent),
      index_(std::move(index)) {
    setQuery(query);
}

void IntercomLogicView::setQuery(const Query& query) {
    model_.emplace(*index_, query);
    headingView()->setCounts(QString::fromStdString(model_->counts));
    showTables({&model_->gpio, &model_->events, &model_->stationGPIO, &model_->logicInputs});
}

}  // namespace rigmere
