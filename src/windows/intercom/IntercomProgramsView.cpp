#include "windows/intercom/IntercomProgramsView.h"

namespace rigmere {

IntercomProgramsView::IntercomProgramsView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                                           const IntercomStations* stations, QWidget* parent)
    : IntercomTablesPage(IntercomProgramsPageModel::title,
                         stations ? ShownText(IntercomProgramsPageModel::liveSubtitle)
                                  : ShownText(IntercomProgramsPageModel::saveSubtitle),
                         IntercomProgramsPageModel::countsWidth, parent),
      index_(std::move(index)),
      stations_(stations) {
    setQuery(query);
}

void IntercomProgramsView::setQuery(const Query& query) {
    model_.emplace(*index_, query, stations_);
    headingView()->setCounts(model_->counts);
    showTables(model_->tables());
}

}  // namespace rigmere
