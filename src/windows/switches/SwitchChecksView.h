#pragma once
#include <vector>

#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchChecksModel.h"

namespace rigmere {

class StripedTableView;

// The Checks page: the rig's findings as one table; while they are still
// being worked out (`findings` null), its heading alone.
class SwitchChecksView : public PageFrame {
public:
    SwitchChecksView(const std::vector<SwitchRig::Check>* findings, const Query& query, QWidget* parent = nullptr);

    const SwitchChecksModel& model() const { return model_; }
    // Null while the findings are being worked out.
    StripedTableView* table() const { return table_; }

private:
    SwitchChecksView(SwitchChecksModel model, QWidget* parent);

    SwitchChecksModel model_;
    StripedTableView* table_ = nullptr;
};

}  // namespace rigmere
