#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchVLANsModel.h"

namespace rigmere {

class StripedTableView;

// The VLANs page: every VLAN of the rig, one row per id; while the rig's
// rows are still being built (`rows` null), its heading alone. A search
// typed over many VLANs is filtered away from the window: the rows shown
// stay until the search's rows come.
class SwitchVLANsView : public PageFrame {
public:
    // Rows of up to this many VLANs are filtered on the window's thread:
    // it takes less than a millisecond.
    static constexpr size_t filteredAtOnce = 1000;

    SwitchVLANsView(std::shared_ptr<const SwitchVLANRows> rows, const Query& query, QWidget* parent = nullptr);

    const SwitchVLANsModel& model() const { return model_; }
    // In page order.
    const std::vector<StripedTableView*>& tables() const { return tables_; }

    void setQuery(const Query& query);

private:
    SwitchVLANsView(std::shared_ptr<const SwitchVLANRows> rows, const Query& query, SwitchVLANsModel model,
                    QWidget* parent);
    void show(SwitchVLANsModel model);

    std::shared_ptr<const SwitchVLANRows> rows_;
    Query query_;
    // The latest search asked: one made for an earlier one is dropped.
    std::shared_ptr<std::atomic<uint64_t>> asked_ = std::make_shared<std::atomic<uint64_t>>(0);
    SwitchVLANsModel model_;
    std::vector<StripedTableView*> tables_;
};

}  // namespace rigmere
