#pragma once
#include "windows/common/PageFrame.h"
#include "windows/console/model/ConsoleOverviewModel.h"

namespace rigmere {

// The overview page: the file named and summed up, its session counts and
// devices, its log's span, latest loads and last day's alerts.
class ConsoleOverview : public PageFrame {
public:
    ConsoleOverview(const ConsoleFile& file, const ConsoleIndex* index, QWidget* parent = nullptr);
    // The model made already (away from the window: it walks the log).
    explicit ConsoleOverview(ConsoleOverviewModel model, QWidget* parent = nullptr);

    const ConsoleOverviewModel& model() const { return model_; }

private:

    ConsoleOverviewModel model_;
};

}  // namespace rigmere
