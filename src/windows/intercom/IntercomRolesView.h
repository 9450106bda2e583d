#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "windows/intercom/model/IntercomItem.h"
#include "windows/intercom/model/IntercomRolesModel.h"

class QScrollArea;

namespace rigmere {

class IntercomRolesCanvas;
class IntercomRolesHeading;

// The roles page: the heading with the count, the key legend and (for a
// snapshot) the station note, then the department tables. Made for the
// Roles item with every department, or for one department's item.
class IntercomRolesView : public QWidget {
public:
    IntercomRolesView(std::shared_ptr<const IntercomIndex> index, std::vector<const IntercomDepartment*> departments,
                      const IntercomStations* stations, std::function<void(const IntercomItem&)> open,
                      QWidget* parent = nullptr);
    ~IntercomRolesView() override;

    // A new search builds the tables again; nothing else does.
    void setQuery(const Query& query);
    const IntercomRolesModel& model() const { return *model_; }
    // The search the tables shown were made for.
    const Query& query() const { return query_; }
    IntercomRolesCanvas* canvas() const { return canvas_; }

private:
    std::shared_ptr<const IntercomIndex> index_;
    std::vector<const IntercomDepartment*> departments_;
    const IntercomStations* stations_;
    std::function<void(const IntercomItem&)> open_;
    std::unique_ptr<IntercomRolesModel> model_;
    Query query_;
    IntercomRolesHeading* heading_;
    QScrollArea* scroll_;
    IntercomRolesCanvas* canvas_;
};

}  // namespace rigmere
