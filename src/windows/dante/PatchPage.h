#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "windows/common/ToneLabel.h"
#include "windows/dante/model/PatchPageModel.h"

class QButtonGroup;
class QLabel;

namespace rigmere {

class PageTable;
class TableWidths;

// The Dante window's patch list: the switch between every subscription and
// those that need attention, the count, and one table of the rows. The
// window hands it each new search text; the switch and the sort are its own.
class PatchPage : public QWidget {
public:
    using Open = std::function<void(const std::string& device)>;

    // A row's receiver itself; without it a row opens its receiver by name.
    using OpenItem = std::function<void(const SidebarItem& device)>;

    // `widths`: where what the columns need of the rows is kept (the
    // window's, across visits; without it, the page's own).
    PatchPage(std::shared_ptr<const PresetIndex> index, const Query& query, Open open, OpenItem openItem = {},
              TableWidths* widths = nullptr, QWidget* parent = nullptr);
    ~PatchPage() override;

    void setQuery(const Query& query);
    void setFilter(PatchPageModel::Filter filter);

    const PatchPageModel& model() const { return model_; }
    PageTable* table() const { return table_; }
    QButtonGroup* filterPicker() const { return filterPicker_; }
    QLabel* countLabel() const { return count_; }

private:
    class Rows;
    void rowsChanged();
    void openDevice(const SidebarItem& device);

    std::shared_ptr<const PresetIndex> index_;
    PatchPageModel model_;
    Open open_;
    OpenItem openItem_;
    std::unique_ptr<Rows> rows_;
    std::unique_ptr<TableWidths> ownWidths_;
    TableWidths* widths_ = nullptr;
    PageTable* table_ = nullptr;
    QButtonGroup* filterPicker_ = nullptr;
    ToneLabel* count_ = nullptr;
};

}  // namespace rigmere
