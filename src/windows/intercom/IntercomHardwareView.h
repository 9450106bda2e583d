#pragma once
#include <memory>

#include "windows/intercom/IntercomTablesPage.h"
#include "windows/intercom/model/IntercomHardwarePageModel.h"

namespace rigmere {

// The hardware page: the base station's network, transceivers, units and
// audio ports, with a snapshot's live status where the file has one. A save
// of many units has its tables made away from the window.
class IntercomHardwareView : public IntercomTablesPage {
public:
    IntercomHardwareView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                         const IntercomStations* stations, QWidget* parent = nullptr);

    // The tables shown; only once `tablesShown`.
    const IntercomHardwarePageModel& model() const {
        return *static_cast<const IntercomHardwarePageModel*>(shownModel());
    }
};

}  // namespace rigmere
