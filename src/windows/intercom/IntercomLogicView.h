#pragma once
#include <memory>
#include <optional>

#include "windows/intercom/IntercomTablesPage.h"
#include "windows/intercom/model/IntercomLogicPageModel.h"

namespace rigmere {

// The GPIO and logic page: the base station's GPIO, its logic events, the
// station GPIO in use and the beltpack logic inputs.
class IntercomLogicView : public IntercomTablesPage {
public:
    IntercomLogicView(std::shared_ptr<const IntercomIndex> index, const Query& query, QWidget* parent = nullptr);

    void setQuery(const Query& query) override;
    const IntercomLogicPageModel& model() const { return *model_; }

private:
    std::shared_ptr<const IntercomIndex> index_;
    std::optional<IntercomLogicPageModel> model_;
};

}  // namespace rigmere
