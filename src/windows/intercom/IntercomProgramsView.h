#pragma once
#include <memory>

#include "windows/intercom/IntercomTablesPage.h"
#include "windows/intercom/model/IntercomProgramsPageModel.h"

namespace rigmere {

// The programs page: the program sources, what the I.V. Router sent at a
// snapshot (with live status), and the program keys. A save of many roles
// has its tables made away from the window.
class IntercomProgramsView : public IntercomTablesPage {
public:
    IntercomProgramsView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                         const IntercomStations* stations, QWidget* parent = nullptr);

    // The tables shown; only once `tablesShown`.
    const IntercomProgramsPageModel& model() const {
        return *static_cast<const IntercomProgramsPageModel*>(shownModel());
    }
};

}  // namespace rigmere
