#pragma once
#include <QWidget>
#include <memory>

#include "windows/console/ConsoleSearchable.h"
#include "windows/console/model/ConsoleLogPageModel.h"
#include "windows/common/ToneLabel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

namespace rigmere {

class ConsoleLogRows;
class VirtualList;

// The log page: the title, the tiles and the filters at the top, then the
// dated lines shown in one virtual list. Right-click or Ctrl+C copies a
// line's text. The filters are page state: they start afresh each time the
// window makes the page.
class ConsoleLogView : public QWidget, public ConsoleSearchable {
public:
    ConsoleLogView(const ConsoleFile& file, const ConsoleLog& log, Query query, QWidget* parent = nullptr);
    ~ConsoleLogView() override;

    void setQuery(Query query) override;
    const ConsoleLogPageModel& model() const { return model_; }
    const ConsoleLogPageModel::Filters& filters() const { return filters_; }
    void setFilters(const ConsoleLogPageModel::Filters& filters);

    VirtualList* list() const { return list_; }
    QButtonGroup* showPicker() const { return show_; }
    QComboBox* kindPicker() const { return kind_; }
    QComboBox* dayPicker() const { return day_; }
    QCheckBox* newestFirstBox() const { return newestFirst_; }
    QLabel* countLabel() const { return count_; }
    QWidget* noLineText() const { return noLine_; }
    // Puts the line text of a row of the list on the clipboard.
    void copyRow(int row) const;

private:
    QWidget* buildHeader(const ConsoleFile& file);
    QWidget* buildControls();
    void refilter();

    ConsoleLogPageModel model_;
    ConsoleLogPageModel::Filters filters_;
    Query query_;
    std::unique_ptr<ConsoleLogRows> rows_;
    VirtualList* list_ = nullptr;
    QButtonGroup* show_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* day_ = nullptr;
    QCheckBox* newestFirst_ = nullptr;
    ToneLabel* count_ = nullptr;
    QWidget* noLine_ = nullptr;
    bool quiet_ = false;
};

}  // namespace rigmere
