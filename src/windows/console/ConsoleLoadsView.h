#pragma once
#include <memory>

#include "windows/common/PageFrame.h"
#include "windows/console/ConsoleSearchable.h"
#include "windows/console/model/ConsoleLoadsModel.h"

namespace rigmere {

class ConsoleLoadsTable;

// The session-loads page: how the roles are read, then the loads newest
// first. The loads come from the window's walk of its log: until it is
// made, the page shows its title and note alone.
class ConsoleLoadsView : public PageFrame, public ConsoleSearchable {
public:
    ConsoleLoadsView(const ConsoleFile& file, std::shared_ptr<const ConsoleLoadsModel::Loads> loads, Query query,
                     QWidget* parent = nullptr);

    void setQuery(Query query) override;
    // The walk of the log is made: the table comes.
    void setLoads(std::shared_ptr<const ConsoleLoadsModel::Loads> loads);
    const ConsoleLoadsModel& model() const { return model_; }
    ConsoleLoadsTable* table() const { return table_; }

private:
    const ConsoleFile& file_;
    ConsoleLoadsModel model_;
    ConsoleLoadsTable* table_ = nullptr;
};

}  // namespace rigmere
