#pragma once
#include <vector>

#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchVLANsModel.h"

namespace rigmere {

class StripedTableView;

// The VLANs page: every VLAN of the rig, one row per id; while the rig's
// rows are still being built (`rows` null), its heading alone.
class SwitchVLANsView : public PageFrame {
public:
    SwitchVLANsView(const SwitchVLANRows* rows, const Query& query, QWidget* parent = nullptr);

    const SwitchVLANsModel& model() const { return model_; }
    // In page order.
    const std::vector<StripedTableView*>& tables() const { return tables_; }

private:
    SwitchVLANsView(SwitchVLANsModel model, QWidget* parent);

    SwitchVLANsModel model_;
    std::vector<StripedTableView*> tables_;
};

}  // namespace rigmere
