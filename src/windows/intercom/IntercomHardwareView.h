#pragma once
#include <memory>
#include <optional>

#include "windows/intercom/IntercomTablesPage.h"
#include "windows/intercom/model/IntercomHardwarePageModel.h"

namespace rigmere {

// The hardware page: the base station's network, transceivers, units and
// audio ports, with a snapshot's live status where the file has one.
class IntercomHardwareView : public IntercomTablesPage {
public:
    IntercomHardwareView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                         const IntercomStations* stations, QWidget* parent = nullptr);

    void setQuery(const Query& query) override;
    const IntercomHardwarePageModel& model() const { return *model_; }

private:
    std::shared_ptr<const IntercomIndex> index_;
    const IntercomStations* stations_;
    std::optional<IntercomHardwarePageModel> model_;
};

}  // namespace rigmere
