#pragma once
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "preset/Query.h"
#include "windows/dante/model/DeviceTableModel.h"

class QMenu;

namespace rigmere {

// The overview's table of devices: one row per device the search leaves,
// sortable by any column, a double-click or the row's "Show …" item opening
// that device's page. Rows are told apart by their place, so two devices of
// one name are two rows, each opening its own device.
class DeviceTable : public QTableView {
public:
    using Open = std::function<void(const std::string& device)>;

    DeviceTable(const Query& query, bool showNetwork, Open open, QWidget* parent = nullptr);
    ~DeviceTable() override;

    // The rows as the overview filtered and sorted them.
    void setRows(std::vector<DeviceRow> rows);
    const std::vector<DeviceRow>& rows() const;
    // The query whose first match the searchable cells mark.
    void setQuery(const Query& query);
    const std::vector<DeviceTableModel::ColumnSpec>& columnSpecs() const { return columns_; }

    // Opens a row's own device; without it a row opens by its name.
    std::function<void(const SidebarItem& device)> openItem;
    // Called with the column whose header was clicked.
    std::function<void(DeviceTableModel::Column)> headerClicked;
    // Shows the sort order's first key as the header's indicator.
    void showSortOrder(const DeviceTableModel::SortOrder& order);

    // The context menu of a row (none: the empty space below the rows),
    // with its one "Show …" item or no item; the caller owns it.
    QMenu* menuFor(std::optional<int> row);
    // Runs the double-click of a row, as the mouse would.
    void activate(int row);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openRow(const SidebarItem& item);
    class Items;
    class Cells;

    // The widest cell of each resizable column, measured when the rows
    // change; a resize or a new sort arrow only shares the room again.
    void measureCells();
    void fitColumns();

    std::vector<DeviceTableModel::ColumnSpec> columns_;
    std::vector<double> widestCells_;
    Open open_;
    std::unique_ptr<Items> items_;
    std::unique_ptr<Cells> cells_;
};

}  // namespace rigmere
