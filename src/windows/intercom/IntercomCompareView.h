#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

#include "windows/intercom/IntercomChangeTableView.h"
#include "windows/intercom/IntercomSearchable.h"
#include "windows/intercom/model/IntercomChangeTargets.h"
#include "windows/intercom/model/IntercomComparePageModel.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace rigmere {

class IntercomCompareModel;
class IntercomHeading;

// The compare page: the chosen save and the older/newer choice, the area
// choice, then either the invitation to choose a save or the tiles, the
// lines about the two saves and the table of changes. It reads the window's
// comparison and follows it in place: the controls keep their focus and the
// body its scroll position when the comparison, the area or the search changes.
// A long comparison's rows are chosen, and their heights guessed, away from
// the window: a new comparison shows its tiles at once and its table once
// made; a new search or area keeps the rows shown until its own come.
class IntercomCompareView : public QWidget, public IntercomSearchable {
public:
    // `chooseFile` opens the window's panel for another save; `index` is the
    // window's own configuration, where rows lead.
    IntercomCompareView(IntercomCompareModel& model, std::function<void()> chooseFile,
                        std::shared_ptr<const IntercomIndex> index, const Query& query,
                        std::function<void(const IntercomItem&)> open, QWidget* parent = nullptr);

    void setQuery(const Query& query) override;
    // The window calls this on every change of its comparison.
    void modelChanged();
    void setArea(std::optional<IntercomChangeArea> area);
    std::optional<IntercomChangeArea> area() const { return area_; }

    // The page shown; its rows are handed to the table (table()->rows()),
    // and `query` is the search they were chosen for.
    const IntercomComparePageModel& pageModel() const { return *page_; }
    IntercomHeading* heading() const { return heading_; }
    QLabel* fileLabel() const { return file_; }
    QPushButton* chooseButton() const { return choose_; }
    QComboBox* orderChoice() const { return order_; }
    QComboBox* areaChoice() const { return areas_; }
    QPushButton* inviteButton() const { return invite_; }
    QStackedWidget* body() const { return body_; }
    QWidget* summary() const { return summary_; }
    IntercomChangeTableView* table() const { return table_; }

private:
    void refresh(bool comparisonChanged);
    // Asks the rows of the comparison shown for the area and search now.
    void chooseRows();
    void showRows(std::vector<IntercomComparePageModel::Row> rows, std::vector<IntercomChangeTableView::RowGuess> guesses);
    void fillSummary();
    void showError();

    IntercomCompareModel& model_;
    std::shared_ptr<const IntercomIndex> index_;
    // Shared with the work that chooses rows away from the window.
    std::shared_ptr<const IntercomChangeTargets> targets_;
    Query query_;
    std::optional<IntercomChangeArea> area_;
    std::optional<IntercomComparePageModel> page_;
    // The diff the page shows, which the table's rows point into.
    std::shared_ptr<const std::optional<IntercomDiff>> shownDiff_;
    // The last choice of rows asked: an earlier one still under way gives
    // up, and what it gives is dropped.
    std::shared_ptr<std::atomic<uint64_t>> chosen_ = std::make_shared<std::atomic<uint64_t>>(0);
    bool alertOpen_ = false;

    IntercomHeading* heading_;
    QLabel* file_;
    QPushButton* choose_;
    QComboBox* order_;
    QComboBox* areas_;
    QStackedWidget* body_;
    QPushButton* invite_;
    QScrollArea* scroll_;
    QWidget* summary_;
    QVBoxLayout* summaryLayout_;
    QLabel* identical_;
    IntercomChangeTableView* table_;
};

}  // namespace rigmere
