#include "windows/intercom/IntercomHardwareView.h"

#include <utility>

#include "windows/common/FreedAway.h"
#include "windows/common/ReadQueue.h"

namespace rigmere {

IntercomHardwareView::IntercomHardwareView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                                           const IntercomStations* stations, QWidget* parent)
    : IntercomTablesPage(IntercomHardwarePageModel::title,
                         stations ? ShownText(IntercomHardwarePageModel::liveDescription)
                                  : ShownText(IntercomHardwarePageModel::saveDescription),
                         IntercomHardwarePageModel::countsWidth, parent),
      index_(std::move(index)),
      stations_(stations),
      away_(index_->system().units.size() > IntercomHardwarePageModel::madeAtOnceUpTo) {
    makeTables(query);
}

IntercomHardwareView::~IntercomHardwareView() {
    if (away_) FreedAway::letGo(std::move(model_));
}

void IntercomHardwareView::setQuery(const Query& query) {
    if (query == asked_) return;
    makeTables(query);
}

void IntercomHardwareView::makeTables(const Query& query) {
    asked_ = query;
    const uint64_t asked = ++*made_;
    if (!away_) return showModel(std::make_shared<const IntercomHardwarePageModel>(*index_, query, stations_), query);
    ReadQueue::runFor(
        this,
        [this, index = index_, stations = stations_, query, latest = made_, asked]() -> ReadQueue::Then {
            if (*latest != asked) return {};
            auto model = std::make_shared<const IntercomHardwarePageModel>(*index, query, stations);
            return [this, model, query, latest, asked]() mutable {
                if (*latest == asked) showModel(std::move(model), query);
                else FreedAway::letGo(std::move(model));
            };
        },
        ReadQueue::Lane::pages);
}

void IntercomHardwareView::showModel(std::shared_ptr<const IntercomHardwarePageModel> model, const Query& query) {
    auto previous = std::exchange(model_, std::move(model));
    query_ = query;
    headingView()->setCounts(model_->counts);
    std::vector<const StripedTable*> tables;
    for (const StripedTable& table : model_->tables) tables.push_back(&table);
    showTables(tables);
    // Thousands of units take a frame's time to free.
    if (away_) FreedAway::letGo(std::move(previous));
}

}  // namespace rigmere
