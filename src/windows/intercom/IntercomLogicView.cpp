/*
 * Gives the tables page a maker that builds the GPIO and logic tables from the index for a query,
 * away from the window when the roles exceed a set number.
 */
#include "windows/intercom/IntercomLogicView.h"

namespace rigmere {

IntercomLogicView::IntercomLogicView(std::shared_ptr<const IntercomIndex> index, const Query& query, QWidget* parent)
    : IntercomTablesPage(IntercomLogicPageModel::title, IntercomLogicPageModel::subtitle,
                         IntercomLogicPageModel::countsWidth, parent) {
    const bool away = index->roles().size() > IntercomLogicPageModel::madeAtOnceUpTo;
    follow(
        [index](const Query& query) {
            // The tables are pointed to inside the model, so Shown carries the model along to keep
            // them alive.
            auto model = std::make_shared<const IntercomLogicPageModel>(*index, query);
            return Shown{model, model->counts, {&model->gpio, &model->events, &model->stationGPIO, &model->logicInputs}};
        },
        away, query);
}

}  // namespace rigmere
