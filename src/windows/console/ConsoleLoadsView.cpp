/*
 * Shows the loads a search keeps and chooses them again when the search changes. A new search or
 * the arrival of the loads leads to pick(), which filters at once or on a queue; showKept() then
 * replaces the model and refreshes the table. A counter shared with the queued work lets a newer
 * choice drop an older one.
 */
#include "windows/console/ConsoleLoadsView.h"

#include "windows/common/ReadQueue.h"
#include "windows/console/ConsoleLoadsTable.h"

namespace rigmere {

ConsoleLoadsView::ConsoleLoadsView(const ConsoleFile& file, std::shared_ptr<const ConsoleLoadsModel::Loads> loads,
                                   Query query, QWidget* parent)
    : PageFrame(new PageTitle(ConsoleLoadsModel::title, ConsoleLoadsModel::subtitleFor(file)), parent),
      file_(file), query_(query), model_(file, nullptr, std::move(query)) {
    addContent(new PageNote(model_.note));
    setLoads(std::move(loads));
}

void ConsoleLoadsView::setQuery(Query query) {
    if (query == query_) return;
    query_ = std::move(query);
    if (loads_) pick();
}

void ConsoleLoadsView::setLoads(std::shared_ptr<const ConsoleLoadsModel::Loads> loads) {
    if (loads_ || !loads) return;
    loads_ = std::move(loads);
    pick();
}

void ConsoleLoadsView::pick() {
    // Counted even for an empty search, so that a walk still under way for the previous search is
    // dropped when it ends.
    const uint64_t asked = ++*asked_;
    // No search keeps every load: nothing to walk.
    if (query_.isEmpty()) return showKept(query_, ConsoleLoadsModel::keptBy(*loads_, query_));
    ReadQueue::runFor(
        this,
        [this, loads = loads_, query = query_, latest = asked_, asked]() -> ReadQueue::Then {
            const auto overtaken = [&] { return *latest != asked; };
            auto kept = std::make_shared<std::vector<uint32_t>>();
            if (!overtaken()) *kept = ConsoleLoadsModel::keptBy(*loads, query, overtaken);
            return [this, query, kept, latest, asked] {
                if (*latest == asked) showKept(query, std::move(*kept));
            };
        },
        ReadQueue::Lane::pages);
}

void ConsoleLoadsView::showKept(Query query, std::vector<uint32_t> kept) {
    // The table keeps a reference to model_, so the new model is assigned into the same object
    // before the table is told.
    model_ = ConsoleLoadsModel(file_, loads_, std::move(query), std::move(kept));
    if (table_) return table_->modelChanged();
    table_ = new ConsoleLoadsTable(model_);
    addContent(table_);
}

}  // namespace rigmere
