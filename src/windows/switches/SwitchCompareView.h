#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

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
    // Comparisons of up to this many changes are searched on the window's
    // thread: it takes less than a frame.
    static constexpr size_t searchedAtOnce = 5000;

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

    // Shows the model as it stands now. A search over a long comparison is
    // made away from the window: the page shows its changes once made.
    void refresh();
    void setQuery(const Query& query);

private:
    void showChanges(SwitchComparePageModel::Search search, std::shared_ptr<const StripedTable> filtered);

    SwitchCompareModel& model_;
    Query query_;
    // The latest search asked: one made for an earlier one is dropped.
    std::shared_ptr<std::atomic<uint64_t>> asked_ = std::make_shared<std::atomic<uint64_t>>(0);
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
