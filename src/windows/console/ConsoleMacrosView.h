#pragma once
#include "windows/common/PageFrame.h"
#include "windows/console/ConsoleSearchable.h"
#include "windows/console/model/ConsoleMacrosModel.h"

namespace rigmere {

// The macros page: a block per bank of smart keys, then the macros on no key.
class ConsoleMacrosView : public PageFrame, public ConsoleSearchable {
public:
    ConsoleMacrosView(const ConsoleIndex& index, Query query, QWidget* parent = nullptr);

    void setQuery(Query query) override;
    const ConsoleMacrosModel& model() const { return model_; }

private:
    void fill();

    const ConsoleIndex& index_;
    Query query_;
    ConsoleMacrosModel model_;
};

}  // namespace rigmere
