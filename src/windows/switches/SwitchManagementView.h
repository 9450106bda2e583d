#pragma once
#include <vector>

#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchManagementModel.h"

namespace rigmere {

class StripedTableView;

// The management page: how each switch is reached and who can reach it.
class SwitchManagementView : public PageFrame {
public:
    SwitchManagementView(const SwitchRig& rig, const Query& query, QWidget* parent = nullptr);

    const SwitchManagementModel& model() const { return model_; }
    // In page order.
    const std::vector<StripedTableView*>& tables() const { return tables_; }

private:
    SwitchManagementView(SwitchManagementModel model, QWidget* parent);

    SwitchManagementModel model_;
    std::vector<StripedTableView*> tables_;
};

}  // namespace rigmere
