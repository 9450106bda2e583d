#pragma once
#include <vector>

#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchAVModel.h"

namespace rigmere {

class StripedTableView;

// The AV and QoS page: AV profiles, queuing, policies and the PTP transparent clock.
class SwitchAVView : public PageFrame {
public:
    SwitchAVView(const SwitchRig& rig, const Query& query, QWidget* parent = nullptr);

    const SwitchAVModel& model() const { return model_; }
    // In page order.
    const std::vector<StripedTableView*>& tables() const { return tables_; }

private:
    SwitchAVView(SwitchAVModel model, QWidget* parent);

    SwitchAVModel model_;
    std::vector<StripedTableView*> tables_;
};

}  // namespace rigmere
