#pragma once
#include <memory>
#include <optional>

#include "windows/intercom/IntercomTablesPage.h"
#include "windows/intercom/model/IntercomProgramsPageModel.h"

namespace rigmere {

// The programs page: the program sources, what the I.V. Router sent at a
// snapshot (with live status), and the program keys.
class IntercomProgramsView : public IntercomTablesPage {
public:
    IntercomProgramsView(std::shared_ptr<const IntercomIndex> index, const Query& query,
                         const IntercomStations* stations, QWidget* parent = nullptr);

    void setQuery(const Query& query) override;
    const IntercomProgramsPageModel& model() const { return *model_; }

private:
    std::shared_ptr<const IntercomIndex> index_;
    const IntercomStations* stations_;
    std::optional<IntercomProgramsPageModel> model_;
};

}  // namespace rigmere
