#pragma once
#include "windows/console/ConsoleStripPage.h"
#include "windows/console/model/ConsoleStripPagesModel.h"

namespace rigmere {

class StripedTableView;

// The Channels page: the input channels in a strip table, then the matrix
// inputs and the talkback input.
class ConsoleChannelsView : public ConsoleStripPage {
public:
    ConsoleChannelsView(const ConsoleIndex& index, Query query, QWidget* parent = nullptr);

    const ConsoleChannelsModel& model() const { return *model_; }

protected:
    void fill() override;

private:
    std::optional<ConsoleChannelsModel> model_;
};

}  // namespace rigmere
