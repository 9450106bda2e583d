#include "windows/intercom/IntercomHardwareView.h"

namespace rigmere {

IntercomHardwareView::IntercomHardwareView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                                           const IntercomStations* stations, QWidget* parent)
    : IntercomTablesPage(IntercomHardwarePageModel::title,
                         stations ? ShownText(IntercomHardwarePageModel::liveDescription)
                                  : ShownText(IntercomHardwarePageModel::saveDescription),
                         IntercomHardwarePageModel::countsWidth, parent),
      index_(std::move(index)),
      stations_(stations) {
    setQuery(query);
}

void IntercomHardwareView::setQuery(const Query& query) {
    model_.emplace(*index_, query, stations_);
    headingView()->setCounts(model_->counts);
    std::vector<const StripedTable*> tables;
    for (const StripedTable& table : model_->tables) tables.push_back(&table);
    showTables(tables);
}

}  // namespace rigmere
