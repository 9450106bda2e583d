#pragma once
#include "windows/common/PageFrame.h"
#include "windows/console/ConsoleSearchable.h"
#include "windows/console/model/ConsoleLoadsModel.h"

namespace rigmere {

class ConsoleLoadsTable;

// The session-loads page: how the roles are read, then the loads newest first.
class ConsoleLoadsView : public PageFrame, public ConsoleSearchable {
public:
    ConsoleLoadsView(const ConsoleFile& file, const ConsoleLog& log, Query query, QWidget* parent = nullptr);

    void setQuery(Query query) override;
    const ConsoleLoadsModel& model() const { return model_; }

private:
    const ConsoleFile& file_;
    const ConsoleLog& log_;
    ConsoleLoadsModel model_;
    ConsoleLoadsTable* table_ = nullptr;
};

}  // namespace rigmere
