#pragma once
#include <array>

#include "preset/Query.h"
#include "switches/SwitchConfig.h"
#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchPageModel.h"

namespace rigmere {

class StripedTableView;

// One switch's page: its ports and LAGs, VLANs, LAGs and the lines the
// reader left uninterpreted, one table under the other.
class SwitchPageView : public PageFrame {
public:
    SwitchPageView(const SwitchConfig& sw, const Query& query, QWidget* parent = nullptr);
    // Headed by the switch's title in its rig.
    SwitchPageView(const SwitchConfig& sw, const ShownText& title, const Query& query, QWidget* parent = nullptr);

    const SwitchPageModel& model() const { return model_; }
    // Shows the rows that hold the query, without wording the switch again.
    void setQuery(const Query& query);
    // In page order: ports and LAGs, VLANs, LAGs, other lines.
    const std::array<StripedTableView*, 4>& tables() const { return tables_; }

private:
    SwitchPageView(SwitchPageModel::Rows rows, const Query& query, QWidget* parent);

    SwitchPageModel::Rows rows_;
    SwitchPageModel model_;
    std::array<StripedTableView*, 4> tables_{};
};

}  // namespace rigmere
