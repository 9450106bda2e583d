#pragma once
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "windows/console/ConsoleSearchable.h"
#include "windows/console/model/ConsoleLogPageModel.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/model/RowHeights.h"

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
// window makes the page. The lines the filters and the search keep are
// chosen away from the window, a walk of every line each time they change;
// the list shows them once chosen (none before the first choice).
class ConsoleLogView : public QWidget, public ConsoleSearchable {
public:
    using Advances = std::vector<float>;
    // `facts` are the log's, walked already (ConsoleLogPageModel::factsOf);
    // so may be its lines' quick widths, which the list's estimates read
    // (else the page walks them with its first lines, and tells
    // `advancesWalked`, so that a window keeps them for its next visit).
    ConsoleLogView(std::shared_ptr<const ConsoleFile> file, std::shared_ptr<const ConsoleLogPageModel::Facts> facts,
                   std::shared_ptr<const Advances> advances, Query query, QWidget* parent = nullptr);

    std::function<void(std::shared_ptr<const Advances>)> advancesWalked;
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
    // From this many lines on, the list's estimates are made with the lines,
    // away from the window.
    static constexpr size_t estimatedAwayFrom = 20'000;

    // Puts the line text of a row of the list on the clipboard.
    void copyRow(int row) const;

private:
    QWidget* buildHeader(const ConsoleFile& file);
    QWidget* buildControls();
    // Asks the lines the filters and the search keep.
    void refilter();
    void showLines(Query query, std::vector<size_t> lines, std::optional<RowHeights> estimated);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:

    std::shared_ptr<const ConsoleFile> file_;
    ConsoleLogPageModel model_;
    // The last choice of lines asked: an earlier one still under way gives
    // up, and what it gives is dropped.
    std::shared_ptr<std::atomic<uint64_t>> asked_ = std::make_shared<std::atomic<uint64_t>>(0);
    // The width the list measures its rows at once they overflow it, for the
    // estimates made with a long choice of lines; none before the page is
    // laid out.
    std::shared_ptr<std::atomic<double>> rowsWidth_ = std::make_shared<std::atomic<double>>(0);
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
