#pragma once
#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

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

class IntercomChangeTableView;
class IntercomCompareModel;
class IntercomHeading;

// The compare page: the chosen save and the older/newer choice, the area
// choice, then either the invitation to choose a save or the tiles, the
// lines about the two saves and the table of changes. It reads the window's
// comparison and follows it in place: the controls keep their focus and the
// body its scroll position when the comparison, the area or the search changes.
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
    void fillSummary();
    void showError();

    IntercomCompareModel& model_;
    std::shared_ptr<const IntercomIndex> index_;
    IntercomChangeTargets targets_;
    Query query_;
    std::optional<IntercomChangeArea> area_;
    std::optional<IntercomComparePageModel> page_;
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
