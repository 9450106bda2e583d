#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "windows/common/PageFrame.h"
#include "windows/console/ConsoleSearchable.h"
#include "windows/console/model/ConsoleLoadsModel.h"

namespace rigmere {

class ConsoleLoadsTable;

// The session-loads page: how the roles are read, then the loads newest
// first. The loads come from the window's walk of its log: until it is
// made, the page shows its title and note alone. The loads a search keeps
// are chosen away from the window, a walk of every load each time the
// search changes; the table shows them once chosen (every load, for no
// search, at once).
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
    // Asks the loads the search keeps.
    void pick();
    void showKept(Query query, std::vector<uint32_t> kept);

    const ConsoleFile& file_;
    std::shared_ptr<const ConsoleLoadsModel::Loads> loads_;
    Query query_;  // the last asked; the model's is the one shown
    ConsoleLoadsModel model_;
    // The last choice of loads asked: an earlier one still under way gives
    // up, and what it gives is dropped.
    std::shared_ptr<std::atomic<uint64_t>> asked_ = std::make_shared<std::atomic<uint64_t>>(0);
    ConsoleLoadsTable* table_ = nullptr;
};

}  // namespace rigmere
