#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "windows/intercom/IntercomSearchable.h"
#include "windows/intercom/model/IntercomItem.h"
#include "windows/intercom/model/IntercomRolePageModel.h"

class QLabel;
class QScrollArea;

namespace rigmere {

class IntercomPlainButton;
class StripedTableView;

// One role's page: the back link to its department, its name, where it sits
// and who holds it, then its keys and its other settings in two columns.
class IntercomRoleView : public QWidget, public IntercomSearchable {
public:
    IntercomRoleView(std::shared_ptr<const IntercomIndex> index, const IntercomRole& role, const Query& query,
                     const IntercomStations* stations, std::function<void(const IntercomItem&)> open,
                     QWidget* parent = nullptr);

    // The search only marks matches; the tables keep every row.
    void setQuery(const Query& query) override;
    const IntercomRolePageModel& model() const { return *model_; }
    IntercomPlainButton* backLink() const { return back_; }
    StripedTableView* keysTable() const { return keys_; }
    const std::vector<StripedTableView*>& leftTables() const { return left_; }
    const std::vector<StripedTableView*>& rightTables() const { return right_; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    std::shared_ptr<const IntercomIndex> index_;
    const IntercomRole& role_;
    const IntercomStations* stations_;
    std::optional<IntercomRolePageModel> model_;
    IntercomPlainButton* back_;
    QScrollArea* scroll_;
    StripedTableView* keys_;
    std::vector<StripedTableView*> left_, right_;
};

}  // namespace rigmere
