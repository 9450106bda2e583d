#pragma once
#include "windows/common/PageFrame.h"
#include "windows/console/ConsoleSearchable.h"
#include "windows/console/model/ConsoleCuesModel.h"
#include "windows/common/ToneLabel.h"

class QComboBox;
class QLabel;

namespace rigmere {

class ConsoleCuesTable;

// The cues page: the session's cues, narrowed to one Snapshot Group by the
// heading's picker (page state, every group at first) and by the search.
class ConsoleCuesView : public PageFrame, public ConsoleSearchable {
public:
    ConsoleCuesView(const ConsoleIndex& index, Query query, QWidget* parent = nullptr);

    void setQuery(Query query) override;
    void setGroup(int64_t group);
    int64_t group() const { return group_; }
    const ConsoleCuesModel& model() const { return model_; }
    QComboBox* groupPicker() const { return picker_; }
    QLabel* countLabel() const { return count_; }

private:
    ConsoleCuesView(const ConsoleIndex& index, Query query, ConsoleCuesModel model, QWidget* parent);
    void refilter();

    const ConsoleIndex& index_;
    Query query_;
    int64_t group_ = 0;
    ConsoleCuesModel model_;
    QComboBox* picker_ = nullptr;
    ToneLabel* count_ = nullptr;
    ConsoleCuesTable* table_ = nullptr;
};

}  // namespace rigmere
