#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preset/PresetDiff.h"
#include "preset/Query.h"
#include "util/ShownText.h"
#include "windows/dante/model/CompareModel.h"
#include "windows/dante/model/CompareRows.h"
#include "windows/dante/model/DanteItem.h"

namespace rigmere {

// The Dante window's compare page: the header over the comparison, the six
// count tiles, the line naming the older and the newer save, and the changes
// narrowed to one category and the search, sorted by any column. It keeps its
// own copy of what it shows of the window's comparison: `refresh` after that
// changed, and the page keeps its category, search and sort order.
class ComparePageModel {
public:
    enum class Column { category, kind, device, channel, field, before, after };
    static constexpr std::array<Column, 7> allColumns{Column::category, Column::kind,   Column::device,
                                                      Column::channel,  Column::field,  Column::before,
                                                      Column::after};
    static std::string_view title(Column column);

    using Key = CompareRows::Key;
    using SortKey = CompareRows::SortKey;
    // Device in natural order, category, channel number.
    static std::vector<SortKey> startingOrder() { return CompareRows::startingOrder(); }
    static Key keyOf(Column column);

    // What the page shows below its header.
    enum class Body { chooseFile, noDifferences, table };

    struct Tile {
        ShownText value;
        ShownText caption;
        bool warn = false;
        bool operator==(const Tile&) const = default;
    };

    // The category picker: "All changes", then each category's raw value + "s".
    static std::vector<std::string> categoryChoices();
    // The older/newer picker's two choices; the first stands for "that file is older".
    static constexpr std::array<const char*, 2> ageChoices{"That file is the older save",
                                                           "That file is the newer save"};

    explicit ComparePageModel(const CompareModel& compare);

    // After the comparison changed (another file, the other way round).
    void refresh(const CompareModel& compare);

    // The header: the other save's file name, or "No file chosen" in the
    // regular weight; the two pickers only with another save.
    const std::string& otherName() const { return otherName_; }
    bool hasOther() const { return hasOther_; }
    bool pickersEnabled() const { return hasOther_; }
    bool otherIsOlder() const { return otherIsOlder_; }

    Body body() const;
    std::vector<Tile> tiles() const;
    // "Older: a.xml   →   Newer: b.xml".
    const ShownText& namesLine() const { return namesLine_; }

    const std::optional<ChangeCategory>& category() const { return category_; }
    void setCategory(std::optional<ChangeCategory> category);
    const Query& query() const { return query_; }
    void setQuery(const Query& query);
    const std::vector<SortKey>& sortOrder() const { return sortOrder_; }
    void setSortOrder(std::vector<SortKey> order);
    // A header click: that column decides first, the order before it breaks ties.
    void sortBy(Column column, bool ascending);

    size_t rowCount() const { return shown_.size(); }
    const Change& row(size_t at) const { return rows_->changes()[shown_[at]]; }
    // The device a row's menu item and double-click open: the row's device
    // in this window's own save, found by its place there; none past the
    // rows and none for a device only the other save holds.
    std::optional<SidebarItem> deviceAt(size_t at) const;
    // The row's menu item: "Show " and that device as the window names it
    // (with its model where two devices share the name); none where nothing opens.
    std::optional<std::string> menuItem(size_t at) const;

    // A cell's text as the table shows it: raw values of the enums, "—" for
    // an empty Before or After.
    static std::string cellText(const Change& change, Column column);
    // The same for a shown row, whose device is named as this window's save
    // names it where another device shares its name (with the model, and
    // its place among those of its model); a device only the other save
    // holds, as that save names it, a place followed by " in the other save".
    std::string cellText(size_t at, Column column) const;
    // The same as the table shows it.
    ShownText shownCellText(size_t at, Column column) const;
    // The same of the change at `at` among `rows`' changes, shown or not.
    static ShownText shownCellText(const CompareRows& rows, uint32_t at, Column column);

    // The comparison's rows, and the places among them of the rows shown, in order.
    const std::shared_ptr<const CompareRows>& rows() const { return rows_; }
    const std::vector<uint32_t>& shownChanges() const { return shown_; }

private:
    void sort();
    void refilter();

    bool hasOther_ = false;
    bool otherIsOlder_ = true;
    std::string otherName_;
    ShownText namesLine_;
    std::optional<DiffSummary> summary_;  // none without a comparison
    // The comparison's changes with what the page shows of each, made with
    // the comparison.
    std::shared_ptr<const CompareRows> rows_;
    std::optional<ChangeCategory> category_;
    Query query_;
    std::vector<SortKey> sortOrder_ = startingOrder();
    std::vector<uint32_t> sorted_;
    std::vector<uint32_t> shown_;
};

}  // namespace rigmere
