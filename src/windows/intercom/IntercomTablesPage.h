#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "windows/common/PageFrame.h"
#include "windows/common/model/StripedTable.h"
#include "windows/intercom/IntercomHeading.h"
#include "windows/intercom/IntercomLatestPick.h"
#include "windows/intercom/IntercomSearchable.h"

namespace rigmere {

class StripedTableView;

// An intercom page that is a heading over a stack of titled tables (GPIO
// and logic, programs, hardware). A new search words the tables again and
// hands them to the same views, so the page keeps its scroll position. A
// large file's tables are made away from the window (each search walks
// every role or unit): the page shows its heading alone until its first
// tables come, and a new search keeps the tables shown until its own come.
class IntercomTablesPage : public PageFrame, public IntercomSearchable {
public:
    ~IntercomTablesPage() override;

    IntercomHeading* headingView() const { return heading_; }
    const std::vector<StripedTableView*>& tables() const { return tables_; }
    void setQuery(const Query& query) override;
    // Whether the tables of a search have come.
    bool tablesShown() const { return pick_ && pick_->shown(); }
    // The search the tables shown were made for.
    const Query& query() const { return query_; }

protected:
    // What a search shows: the page model that holds the tables, its counts
    // and its tables in page order.
    struct Shown {
        std::shared_ptr<const void> model;
        ShownText counts;
        std::vector<const StripedTable*> tables;
    };
    // Makes what a search shows from the file alone, on any thread.
    using Make = std::function<Shown(const Query& query)>;

    IntercomTablesPage(const ShownText& title, const ShownText& subtitle, double countsWidth, QWidget* parent = nullptr);
    // Shows what `make` makes for `query` and for every later search: at
    // once, or in the pages' line when `away`.
    void follow(Make make, bool away, const Query& query);
    // The page model shown; none until the first tables come.
    const void* shownModel() const { return tablesShown() ? pick_->shown()->model.get() : nullptr; }

private:
    void makeTables(const Query& query);
    // The first call makes one view per table; later calls, with as many
    // tables, refill them.
    void showTables(const std::shared_ptr<const Shown>& shown, const Query& query);

    IntercomHeading* heading_;
    std::vector<StripedTableView*> tables_;
    Make make_;
    // What the tables shown were made of, and the tables still being made.
    std::optional<IntercomLatestPick<Shown>> pick_;
    Query query_;
    // The search last asked for.
    Query asked_;
};

}  // namespace rigmere
