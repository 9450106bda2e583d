#include "windows/intercom/IntercomTablesPage.h"

#include "windows/common/StripedTableView.h"

namespace rigmere {

IntercomTablesPage::IntercomTablesPage(const ShownText& title, const ShownText& subtitle, double countsWidth, QWidget* parent)
    : PageFrame(new IntercomHeading(title, subtitle, countsWidth), parent) {
    heading_ = static_cast<IntercomHeading*>(heading());
}

void IntercomTablesPage::showTables(const std::vector<const StripedTable*>& tables) {
    if (tables_.size() != tables.size()) {
        clearContent();
        tables_.clear();
        for (const StripedTable* table : tables) {
            tables_.push_back(new StripedTableView(*table));
            addContent(tables_.back());
        }
        return;
    }
    for (size_t i = 0; i < tables.size(); ++i) tables_[i]->setTable(*tables[i]);
}

}  // namespace rigmere
