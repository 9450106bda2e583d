/*
 * Runs a page of tables through three steps: follow or setQuery asks for a search, the pick runs
 * the maker, and showTables puts the result into the views. A subclass must call follow first;
 * until then setQuery does nothing.
 */
#include "windows/intercom/IntercomTablesPage.h"

#include <utility>

#include "windows/common/StripedTableView.h"

namespace rigmere {

IntercomTablesPage::IntercomTablesPage(const ShownText& title, const ShownText& subtitle, double countsWidth, QWidget* parent)
    : PageFrame(new IntercomHeading(title, subtitle, countsWidth), parent) {
    heading_ = static_cast<IntercomHeading*>(heading());
}

IntercomTablesPage::~IntercomTablesPage() {
    // Child views are destroyed in the base destructor, after pick_, so they would otherwise be
    // the last holders.
    if (!pick_ || !pick_->away()) return;
    // The views share the tables: they let go of them first, so that the
    // last hold is freed away from the window.
    for (StripedTableView* view : tables_) view->setTable(std::shared_ptr<const StripedTable>());
}

void IntercomTablesPage::follow(Make make, bool away, const Query& query) {
    make_ = std::move(make);
    pick_.emplace(this, away);
    makeTables(query);
}

void IntercomTablesPage::setQuery(const Query& query) {
    // Compares with asked_, not query_, so a search still being made is not asked for twice.
    if (!make_ || query == asked_) return;
    makeTables(query);
}

void IntercomTablesPage::makeTables(const Query& query) {
    asked_ = query;
    // The maker gets copies and touches no member of the page, as it may run on another thread.
    pick_->ask([make = make_, query](const auto&) { return std::make_shared<const Shown>(make(query)); },
               [this, query](const std::shared_ptr<const Shown>& shown) { showTables(shown, query); });
}

void IntercomTablesPage::showTables(const std::shared_ptr<const Shown>& shown, const Query& query) {
    query_ = query;
    heading_->setCounts(shown->counts);
    // The views share the tables with the page rather than copy them.
    std::vector<std::shared_ptr<const StripedTable>> tables;
    // Each pointer aims at one table but owns the whole Shown, model included.
    for (const StripedTable* table : shown->tables) tables.emplace_back(shown, table);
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
}

}  // namespace rigmere
