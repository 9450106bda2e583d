#pragma once
#include <QAbstractListModel>
#include <QWidget>
#include <functional>
#include <optional>

#include "windows/intercom/model/IntercomSidebarModel.h"

class QListView;

namespace rigmere {

// The sidebar's sections flattened into list rows: a heading row, then its
// rows. Built again whenever the search or the comparison changes.
class IntercomSidebarRows : public QAbstractListModel {
public:
    enum Role { itemRole = Qt::UserRole + 1, headingRole, highlightRole, symbolRole, badgeRole };

    void setModel(IntercomSidebarModel model);
    const IntercomSidebarModel& model() const { return model_; }
    // The row that selects `item`; -1 when hidden.
    int rowOf(const IntercomItem& item) const;
    std::optional<IntercomItem> itemAt(int row) const;
    // What a row shows (a heading's or a row's text); empty past the rows.
    ShownText textAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Entry {
        size_t section;
        std::optional<size_t> row;  // none: the section's heading
    };
    IntercomSidebarModel model_;
    std::vector<Entry> entries_;
};

// The navigation column of the intercom window: one list of the views,
// departments, channels and unit logs of the file. Clicking a row hands its
// item to `chosen`; the window's selection is shown with setSelection, and a
// search that hides the selected row leaves the selection as it is.
class IntercomSidebar : public QWidget {
public:
    explicit IntercomSidebar(QWidget* parent = nullptr);

    void setModel(IntercomSidebarModel model);
    void setSelection(const std::optional<IntercomItem>& item);
    std::function<void(const IntercomItem&)> chosen;

    QListView* list() const { return list_; }
    const IntercomSidebarRows& rows() const { return rows_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTones();

    IntercomSidebarRows rows_;
    QListView* list_;
    std::optional<IntercomItem> selection_;
    bool quiet_ = false;
};

}  // namespace rigmere
