#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "windows/intercom/IntercomLatestPick.h"
#include "windows/intercom/model/IntercomItem.h"
#include "windows/intercom/model/IntercomRolesModel.h"

class QScrollArea;

namespace rigmere {

class IntercomRolesCanvas;
class IntercomRolesHeading;

// The roles page: the heading with the count, the key legend and (for a
// snapshot) the station note, then the department tables. Made for the
// Roles item with every department, or for one department's item. The
// tables of many roles are made away from the window, with their lines'
// guessed heights: the page shows its heading alone until its first tables
// come, and a new search keeps the tables shown until its own come.
class IntercomRolesView : public QWidget {
public:
    IntercomRolesView(std::shared_ptr<const IntercomIndex> index, std::vector<const IntercomDepartment*> departments,
                      const IntercomStations* stations, std::function<void(const IntercomItem&)> open,
                      const Query& query = Query(), QWidget* parent = nullptr);
    ~IntercomRolesView() override;

    // A new search makes the tables again; nothing else does.
    void setQuery(const Query& query);
    // The page shown: the heading alone until the first tables come.
    const IntercomRolesModel& model() const { return *model_; }
    bool tablesShown() const { return tablesShown_; }
    // The search the tables shown were made for.
    const Query& query() const { return query_; }
    IntercomRolesCanvas* canvas() const { return canvas_; }

private:
    // What a search shows: the model and, made away, its lines' guessed heights.
    struct Tables {
        std::shared_ptr<const IntercomRolesModel> model;
        std::shared_ptr<const std::vector<double>> guesses;
    };
    void makeTables(const Query& query);
    void showTables(const Tables& tables, const Query& query);

    std::shared_ptr<const IntercomIndex> index_;
    std::vector<const IntercomDepartment*> departments_;
    const IntercomStations* stations_;
    std::function<void(const IntercomItem&)> open_;
    // The tables shown, and the tables still being made; made away from the
    // window past a number of roles.
    IntercomLatestPick<Tables> pick_;
    // The model shown: the heading alone until the first tables come.
    std::shared_ptr<const IntercomRolesModel> model_;
    bool tablesShown_ = false;
    Query query_;
    // The search last asked for.
    Query asked_;
    IntercomRolesHeading* heading_;
    QScrollArea* scroll_;
    IntercomRolesCanvas* canvas_;
};

}  // namespace rigmere
