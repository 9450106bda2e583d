#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "preset/PresetIndex.h"
#include "windows/dante/model/DeviceTableModel.h"
#include "windows/dante/model/Navigator.h"
#include "windows/dante/model/OverviewModel.h"

namespace rigmere {

class AttentionPopover;
class DeviceTable;
class StatTile;

// The page a Dante window opens on: what was opened and how large it is,
// the stat tiles (the "Need attention" one opens the attention list), the
// facts of clocks, links and network, and the table of devices the search
// leaves; an export without devices shows a notice in the table's place.
class OverviewPage : public QWidget {
public:
    using Open = std::function<void(const std::string& device)>;
    // A device of the table or of the attention list's receivers, itself;
    // without it they open by name.
    using OpenItem = std::function<void(const SidebarItem& device)>;

    OverviewPage(const PresetIndex& index, const Query& query, Navigator& nav, Open open, OpenItem openItem = {},
                 QWidget* parent = nullptr);

    const OverviewModel& model() const { return model_; }
    // Filters the table again; the tiles and facts always count the whole preset.
    void setQuery(const Query& query);
    const DeviceTableModel::SortOrder& sortOrder() const { return sortOrder_; }
    void sortBy(DeviceTableModel::Column column);

    DeviceTable* table() const { return table_; }  // none for an export without devices
    StatTile* attentionTile() const { return attentionTile_; }
    // The "Need attention" tile's click: opens the list when there are problems.
    void attentionClicked();
    AttentionPopover* attentionPopover() const;

private:
    QWidget* buildHeader();
    QWidget* buildNotice();
    void refill();

    const PresetIndex& index_;
    Query query_;
    Navigator& nav_;
    Open open_;
    OpenItem openItem_;
    OverviewModel model_;
    DeviceTableModel::SortOrder sortOrder_ = DeviceTableModel::initialOrder();
    DeviceTable* table_ = nullptr;
    StatTile* attentionTile_ = nullptr;
    QPointer<AttentionPopover> popover_;
};

}  // namespace rigmere
