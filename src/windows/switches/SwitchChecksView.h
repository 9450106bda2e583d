#pragma once
#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchChecksModel.h"

namespace rigmere {

class StripedTableView;

// The Checks page: the rig's findings as one table.
class SwitchChecksView : public PageFrame {
public:
    SwitchChecksView(const SwitchRig& rig, const Query& query, QWidget* parent = nullptr);

    const SwitchChecksModel& model() const { return model_; }
    StripedTableView* table() const { return table_; }

private:
    SwitchChecksView(SwitchChecksModel model, QWidget* parent);

    SwitchChecksModel model_;
    StripedTableView* table_;
};

}  // namespace rigmere
