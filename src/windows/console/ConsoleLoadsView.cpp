#include "windows/console/ConsoleLoadsView.h"

#include "windows/console/ConsoleLoadsTable.h"

namespace rigmere {

ConsoleLoadsView::ConsoleLoadsView(const ConsoleFile& file, const ConsoleLog& log, Query query, QWidget* parent)
    : PageFrame(new PageTitle(ConsoleLoadsModel::title, ConsoleLoadsModel::subtitleFor(file)), parent),
      file_(file), log_(log), model_(file, log, std::move(query)) {
    addContent(new PageNote(model_.note));
    table_ = new ConsoleLoadsTable(model_);
    addContent(table_);
}

void ConsoleLoadsView::setQuery(Query query) {
    if (query == model_.query) return;
    model_ = ConsoleLoadsModel(file_, log_, std::move(query));
    table_->modelChanged();
}

}  // namespace rigmere
