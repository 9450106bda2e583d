#pragma once
#include <functional>

#include "preset/Query.h"
#include "windows/common/PageFrame.h"
#include "windows/switches/model/SwitchComparePageModel.h"

class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace rigmere {

class StripedTableView;
class SwitchCompareModel;
class SwitchHeadingView;
class ToneLabel;

// The Compare page: the window's comparison with another date of the same
// switches. Its picker says which side is the older and compares again; its
// button asks for another file through the window's exporter.
class SwitchCompareView : public PageFrame {
public:
    SwitchCompareView(SwitchCompareModel& model, std::function<void()> chooseFile, const Query& query,
                      QWidget* parent = nullptr);

    const SwitchComparePageModel& pageModel() const { return page_; }
    SwitchHeadingView* headingView() const { return headingView_; }
    QPushButton* chooseButton() const { return choose_; }
    // The segmented picker: "It is older", "It is newer"; hidden until
    // another rig is chosen.
    QWidget* picker() const { return picker_; }
    QPushButton* choiceButton(bool older) const;
    ToneLabel* errorLabel() const { return error_; }
    StripedTableView* table() const { return table_; }

    // Shows the model as it stands now.
    void refresh();

private:
    SwitchCompareModel& model_;
    Query query_;
    SwitchComparePageModel page_;
    QHBoxLayout* headingRow_;
    SwitchHeadingView* headingView_ = nullptr;
    QWidget* picker_;
    QButtonGroup* choices_;
    QPushButton* choose_;
    ToneLabel* error_ = nullptr;
    StripedTableView* table_ = nullptr;
};

}  // namespace rigmere
