#pragma once
#include <optional>

#include "windows/console/ConsoleTogglePage.h"
#include "windows/console/model/ConsoleIOModel.h"

namespace rigmere {

class StripedTableView;

// The I/O page of every device, or of one: each device's inputs and what
// takes them, its outputs and what feeds them.
class ConsoleIOView : public ConsoleTogglePage {
public:
    ConsoleIOView(const ConsoleIndex& index, std::vector<const DigicoDevice*> devices, Query query,
                  QWidget* parent = nullptr);

    const ConsoleIOModel& model() const { return *model_; }
    std::vector<StripedTableView*> tables() const;

protected:
    void fill() override;

private:
    const ConsoleIndex& index_;
    std::vector<const DigicoDevice*> devices_;
    std::optional<ConsoleIOModel> model_;
};

}  // namespace rigmere
