#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "windows/common/VirtualList.h"
#include "windows/dante/model/DanteSidebarModel.h"

namespace rigmere {

// The Dante window's left column: the views, then the devices the search
// matches, grouped; one painted list however many devices the preset holds.
// Choosing a row hands its page to `chosen`; the window's selection is shown
// with setSelection, also when the device is filtered out (then no row is lit).
class DanteSidebar : public VirtualList {
public:
    explicit DanteSidebar(const PresetIndex& index, QWidget* parent = nullptr);
    ~DanteSidebar() override;

    // The window's index after a network import; the caller keeps it alive.
    void setIndex(const PresetIndex& index);
    void setQuery(const Query& query);
    void setGrouping(SidebarGrouping grouping);
    SidebarGrouping grouping() const { return grouping_; }
    void setSelection(const std::optional<SidebarItem>& item);

    const DanteSidebarModel& model() const { return model_; }
    const std::vector<DanteSidebarModel::Line>& lines() const { return lines_; }
    // The list row showing `item`, if shown.
    std::optional<int> rowOf(const SidebarItem& item) const;

    std::function<void(const SidebarItem&)> chosen;

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Rows;
    void rebuild();

    const PresetIndex* index_;
    Query query_;
    SidebarGrouping grouping_ = SidebarGrouping::role;
    std::optional<SidebarItem> selection_;
    DanteSidebarModel model_;
    std::vector<DanteSidebarModel::Line> lines_;
    std::unique_ptr<Rows> rows_;
};

}  // namespace rigmere
