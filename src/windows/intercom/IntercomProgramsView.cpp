#include "windows/intercom/IntercomProgramsView.h"

namespace rigmere {

IntercomProgramsView::IntercomProgramsView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                                           const IntercomStations* stations, QWidget* parent)
    : IntercomTablesPage(QString::fromUtf8(IntercomProgramsPageModel::title),
                         QString::fromUtf8(stations ? IntercomProgramsPageModel::liveSubtitle
                                                    : IntercomProgramsPageModel::saveSubtitle),
                         IntercomProgramsPageModel::countsWidth, parent),
      index_(std::move(index)),
      stations_(stations) {
    setQuery(query);
}

void IntercomProgramsView::setQuery(const Query& query) {
    model_.emplace(*index_, query, stations_);
    headingView()->setCounts(QString::fromStdString(model_->counts));
    showTables(model_->tables());
}

}  // namespace rigmere
