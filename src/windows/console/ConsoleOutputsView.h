#pragma once
#include "windows/console/ConsoleStripPage.h"
#include "windows/console/model/ConsoleStripPagesModel.h"

namespace rigmere {

// The Outputs page: a strip table per output family of the session.
class ConsoleOutputsView : public ConsoleStripPage {
public:
    ConsoleOutputsView(const ConsoleIndex& index, Query query, QWidget* parent = nullptr);

    const ConsoleOutputsModel& model() const { return *model_; }

protected:
    void fill() override;

private:
    std::optional<ConsoleOutputsModel> model_;
};

}  // namespace rigmere
