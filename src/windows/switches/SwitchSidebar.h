#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/switches/model/SwitchSidebarModel.h"

namespace rigmere {

class VirtualList;

// The sidebar column's list: the views, then the switches that pass the
// search with their names' matches marked. One painted list, however many
// switches the rig holds. Choosing a row hands its item to `chosen`.
class SwitchSidebar : public QWidget {
public:
    SwitchSidebar(std::shared_ptr<const SwitchRig> rig, QWidget* parent = nullptr);
    ~SwitchSidebar() override;

    void setQuery(const Query& query);
    void setSelection(const std::optional<SwitchItem>& item);
    std::function<void(const SwitchItem&)> chosen;

    const SwitchSidebarModel& model() const { return *model_; }
    VirtualList* list() const { return list_; }
    // The list row of an item, headers counted; none when it is not shown.
    std::optional<int> rowOf(const SwitchItem& item) const;
    // The whole name of the row under a point of the list's viewport when
    // the row cuts it, as its tooltip gives it.
    std::optional<ShownText> toolTipAt(const QPoint& viewportPoint) const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Rows;
    void rebuild();
    void applyTones();

    std::shared_ptr<const SwitchRig> rig_;
    Query query_;
    std::optional<SwitchItem> selection_;
    std::unique_ptr<SwitchSidebarModel> model_;
    std::unique_ptr<Rows> rows_;
    VirtualList* list_;
};

}  // namespace rigmere
