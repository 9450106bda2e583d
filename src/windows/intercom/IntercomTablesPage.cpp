#include "windows/intercom/IntercomTablesPage.h"

#include <utility>

#include "windows/common/FreedAway.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/StripedTableView.h"

namespace rigmere {

IntercomTablesPage::IntercomTablesPage(const ShownText& title, const ShownText& subtitle, double countsWidth, QWidget* parent)
    : PageFrame(new IntercomHeading(title, subtitle, countsWidth), parent) {
    heading_ = static_cast<IntercomHeading*>(heading());
}

IntercomTablesPage::~IntercomTablesPage() {
    if (!away_) return;
    // The views share the tables: they let go of them first, so that the
    // last hold is freed away from the window.
    for (StripedTableView* view : tables_) view->setTable(std::shared_ptr<const StripedTable>());
    FreedAway::letGo(std::move(shown_));
}

void IntercomTablesPage::follow(Make make, bool away, const Query& query) {
    make_ = std::move(make);
    away_ = away;
    makeTables(query);
}

void IntercomTablesPage::setQuery(const Query& query) {
    if (!make_ || query == asked_) return;
    makeTables(query);
}

void IntercomTablesPage::makeTables(const Query& query) {
    asked_ = query;
    const uint64_t asked = ++*made_;
    if (!away_) return showTables(std::make_shared<const Shown>(make_(query)), query);
    ReadQueue::runFor(
        this,
        [this, make = make_, query, latest = made_, asked]() -> ReadQueue::Then {
            if (*latest != asked) return {};
            auto shown = std::make_shared<const Shown>(make(query));
            return [this, shown, query, latest, asked]() mutable {
                // Tables overtaken meanwhile are freed where they were made.
                if (*latest == asked) showTables(std::move(shown), query);
                else FreedAway::letGo(std::move(shown));
            };
        },
        ReadQueue::Lane::pages);
}

void IntercomTablesPage::showTables(std::shared_ptr<const Shown> shown, const Query& query) {
    auto previous = std::exchange(shown_, std::move(shown));
    query_ = query;
    heading_->setCounts(shown_->counts);
    // The views share the tables with the page rather than copy them.
    std::vector<std::shared_ptr<const StripedTable>> tables;
    for (const StripedTable* table : shown_->tables) tables.emplace_back(shown_, table);
    if (tables_.size() != tables.size()) {
        clearContent();
        tables_.clear();
        for (auto& table : tables) {
            tables_.push_back(new StripedTableView(std::move(table)));
            addContent(tables_.back());
        }
    } else {
        for (size_t i = 0; i < tables.size(); ++i) tables_[i]->setTable(std::move(tables[i]));
    }
    // Thousands of rows take a frame's time to free.
    if (away_) FreedAway::letGo(std::move(previous));
}

}  // namespace rigmere
