#include "windows/console/ConsoleLoadsView.h"

#include "windows/console/ConsoleLoadsTable.h"

namespace rigmere {

ConsoleLoadsView::ConsoleLoadsView(const ConsoleFile& file, std::shared_ptr<const ConsoleLoadsModel::Loads> loads,
                                   Query query, QWidget* parent)
    : PageFrame(new PageTitle(ConsoleLoadsModel::title, ConsoleLoadsModel::subtitleFor(file)), parent),
      file_(file), model_(file, std::move(loads), std::move(query)) {
    addContent(new PageNote(model_.note));
    if (model_.loads) {
        table_ = new ConsoleLoadsTable(model_);
        addContent(table_);
    }
}

void ConsoleLoadsView::setQuery(Query query) {
    if (query == model_.query) return;
    model_ = ConsoleLoadsModel(file_, model_.loads, std::move(query));
    if (table_) table_->modelChanged();
}

void ConsoleLoadsView::setLoads(std::shared_ptr<const ConsoleLoadsModel::Loads> loads) {
    if (table_ || !loads) return;
    model_ = ConsoleLoadsModel(file_, std::move(loads), model_.query);
    table_ = new ConsoleLoadsTable(model_);
    addContent(table_);
}

}  // namespace rigmere
