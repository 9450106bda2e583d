#pragma once
#include <vector>

#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchMulticastModel.h"

namespace rigmere {

class StripedTableView;

// The multicast and spanning-tree page: what each file sets, never what the network does.
class SwitchMulticastView : public PageFrame {
public:
    // Null rows: the rig's rows are still being built, and the page shows its heading alone.
    SwitchMulticastView(const SwitchMulticastRows* rows, const Query& query, QWidget* parent = nullptr);

    const SwitchMulticastModel& model() const { return model_; }
    // In page order.
    const std::vector<StripedTableView*>& tables() const { return tables_; }

private:
    SwitchMulticastView(SwitchMulticastModel model, QWidget* parent);

    SwitchMulticastModel model_;
    std::vector<StripedTableView*> tables_;
};

}  // namespace rigmere
