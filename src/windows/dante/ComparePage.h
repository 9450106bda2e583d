#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "windows/common/ToneLabel.h"
#include "windows/dante/model/ComparePageModel.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace rigmere {

class TableWidths;
class PageTable;

// The Dante window's compare page: which save the preset is held against and
// which of the two is older, the category picker, the count tiles, the line
// naming the two files, and one table of the changes. The window hands it
// each new search text and calls `comparisonChanged` after another save was
// read; the category and the sort are the page's own. Only the rows in view
// are worded and painted; what the columns need of a long comparison is
// measured once, away from the window, into `widths` (the window's, kept
// across visits; without it, the page's own).
class ComparePage : public QWidget {
public:
    // Opens a device of the window's own save.
    using Open = std::function<void(const SidebarItem& device)>;

    // `choose` opens the panel for another save (the window's exporter).
    ComparePage(CompareModel& compare, std::function<void()> choose, const Query& query, Open open,
                TableWidths* widths = nullptr, QWidget* parent = nullptr);
    ~ComparePage() override;

    void setQuery(const Query& query);
    // After the window's comparison changed: shows it, keeping the category,
    // the search and the sort order.
    void comparisonChanged();

    const ComparePageModel& model() const { return model_; }
    PageTable* table() const { return table_; }
    QComboBox* agePicker() const { return age_; }
    QComboBox* categoryPicker() const { return category_; }
    QLabel* otherLabel() const { return other_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* emptyChooseButton() const { return emptyChoose_; }
    QWidget* body() const;

private:
    class Rows;
    QWidget* buildHeader();
    QWidget* buildComparison();
    void showModel();
    void rowsChanged();

    CompareModel& compare_;
    std::function<void()> chooseFile_;
    ComparePageModel model_;
    Open open_;
    std::unique_ptr<Rows> rows_;
    std::unique_ptr<TableWidths> ownWidths_;
    TableWidths* widths_ = nullptr;
    bool quiet_ = false;

    QLabel* other_ = nullptr;
    QPushButton* choose_ = nullptr;
    QComboBox* age_ = nullptr;
    QComboBox* category_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* chooseBody_ = nullptr;
    QPushButton* emptyChoose_ = nullptr;
    QWidget* comparison_ = nullptr;
    QWidget* tiles_ = nullptr;
    ToneLabel* names_ = nullptr;
    QStackedLayout* changesStack_ = nullptr;
    QWidget* noDifferences_ = nullptr;
    PageTable* table_ = nullptr;
};

}  // namespace rigmere
