#pragma once
#include <vector>

#include "windows/common/PageFrame.h"
#include "windows/common/model/StripedTable.h"
#include "windows/intercom/IntercomHeading.h"
#include "windows/intercom/IntercomSearchable.h"

namespace rigmere {

class StripedTableView;

// An intercom page that is a heading over a stack of titled tables (GPIO
// and logic, programs, hardware). A new search words the tables again and
// hands them to the same views, so the page keeps its scroll position.
class IntercomTablesPage : public PageFrame, public IntercomSearchable {
public:
    IntercomHeading* headingView() const { return heading_; }
    const std::vector<StripedTableView*>& tables() const { return tables_; }

protected:
    IntercomTablesPage(const ShownText& title, const ShownText& subtitle, double countsWidth, QWidget* parent = nullptr);
    // The first call makes one view per table; later calls, with as many
    // tables, refill them.
    void showTables(const std::vector<const StripedTable*>& tables);

private:
    IntercomHeading* heading_;
    std::vector<StripedTableView*> tables_;
};

}  // namespace rigmere
