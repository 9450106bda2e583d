#pragma once
#include <memory>

#include "windows/intercom/IntercomTablesPage.h"
#include "windows/intercom/model/IntercomLogicPageModel.h"

namespace rigmere {

// The GPIO and logic page: the base station's GPIO, its logic events, the
// station GPIO in use and the beltpack logic inputs. A save of many roles
// has its tables made away from the window.
class IntercomLogicView : public IntercomTablesPage {
public:
    IntercomLogicView(std::shared_ptr<const IntercomIndex> index, const Query& query, QWidget* parent = nullptr);

    // The tables shown; only once `tablesShown`.
    const IntercomLogicPageModel& model() const { return *static_cast<const IntercomLogicPageModel*>(shownModel()); }
};

}  // namespace rigmere
