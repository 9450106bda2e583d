/*
 * Gives the tables page the function that makes its content from the index, a query and the
 * stations, and tells it whether to run that function away from the window.
 */
#include "windows/intercom/IntercomHardwareView.h"

namespace rigmere {

IntercomHardwareView::IntercomHardwareView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                                           const IntercomStations* stations, QWidget* parent)
    : IntercomTablesPage(IntercomHardwarePageModel::title,
                         stations ? ShownText(IntercomHardwarePageModel::liveDescription)
                                  : ShownText(IntercomHardwarePageModel::saveDescription),
                         IntercomHardwarePageModel::countsWidth, parent) {
    // The number of units alone decides; a save of exactly `madeAtOnceUpTo` is still made at once.
    const bool away = index->system().units.size() > IntercomHardwarePageModel::madeAtOnceUpTo;
    // The stations are the opened file's, which the index shares the life of.
    follow(
        [index, stations](const Query& query) {
            auto model = std::make_shared<const IntercomHardwarePageModel>(*index, query, stations);
            Shown shown{model, model->counts, {}};
            // The tables are pointed to, not copied; `shown` also holds the model, which keeps
            // them alive.
            for (const StripedTable& table : model->tables) shown.tables.push_back(&table);
            return shown;
        },
        away, query);
}

}  // namespace rigmere
