#pragma once
#include <vector>

#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchOverviewModel.h"

namespace rigmere {

class StripedTableView;

// The overview page: the rig's switches side by side, its findings, and the
// files beside them that were not read. The findings are the rig's, worked
// out once; while they are still being worked out (null) the page shows the
// rest.
class SwitchOverview : public PageFrame {
public:
    SwitchOverview(const SwitchRig& rig, const std::vector<SwitchRig::Check>* findings, const Query& query,
                   QWidget* parent = nullptr);

    const SwitchOverviewModel& model() const { return model_; }
    // In page order: switches, checks once they are made, and not read when
    // there is one.
    const std::vector<StripedTableView*>& tables() const { return tables_; }

private:
    SwitchOverview(SwitchOverviewModel model, QWidget* parent);

    SwitchOverviewModel model_;
    std::vector<StripedTableView*> tables_;
};

}  // namespace rigmere
