/*
 * Prepares the comparison for a table with tiles, sorting and filtering. Data passes through three
 * stages: the rows shared with the comparison, `sorted_` with change indexes in sort order, and
 * `shown_` with those that pass the category and the query. A new comparison or sort order reruns
 * both later stages, while a new filter reruns only the last. Callers address rows by their
 * position in `shown_`, which is translated to a change index before texts or devices are read.
 */
#include "windows/dante/model/ComparePageModel.h"

#include <algorithm>

#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/NaturalRanks.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere {

namespace {

// A change's text as shown; a change made by hand may leave it to the step.
std::string shownOr(const std::string& shown, const std::string& text) {
    return shown.empty() ? text::shownFileText(text) : shown;
}

}  // namespace

std::string_view ComparePageModel::title(Column column) {
    switch (column) {
        case Column::category: return "Category";
        case Column::kind: return "Change";
        case Column::device: return "Device";
        case Column::channel: return "Channel";
        case Column::field: return "Field";
        case Column::before: return "Before";
        case Column::after: return "After";
    }
    return {};
}

ComparePageModel::Key ComparePageModel::keyOf(Column column) {
    switch (column) {
        case Column::category: return Key::category;
        case Column::kind: return Key::kind;
        case Column::device: return Key::device;
        case Column::channel: return Key::channel;
        case Column::field: return Key::field;
        case Column::before: return Key::before;
        case Column::after: return Key::after;
    }
    return Key::device;
}

std::vector<std::string> ComparePageModel::categoryChoices() {
    // The first choice stands for no category, so the entry at position i names category i - 1 of
    // `allChangeCategories`.
    std::vector<std::string> choices{"All changes"};
    for (ChangeCategory category : allChangeCategories) choices.push_back(std::string(rawValue(category)) + "s");
    return choices;
}

ComparePageModel::ComparePageModel(const CompareModel& compare) { refresh(compare); }

// Category, query and sort order survive a refresh; only what derives from the comparison is
// replaced.
void ComparePageModel::refresh(const CompareModel& compare) {
    hasOther_ = compare.other() != nullptr;
    otherIsOlder_ = compare.otherIsOlder();
    otherName_ = hasOther_ ? text::shownFileName(compare.other()->preset().fileName, std::string::npos)
                           : std::string("No file chosen");
    namesLine_ = "Older: " + ShownText::fileName(compare.olderName()) + "   \u2192   Newer: " + ShownText::fileName(compare.newerName());
    summary_.reset();
    if (compare.diff()) summary_ = compare.diff()->summary;
    // The rows must be replaced before sorting, and sorted before filtering: `sorted_` and
    // `shown_` hold indexes that mean nothing in another comparison's rows.
    rows_ = compare.rows();
    sort();
    refilter();
}

ComparePageModel::Body ComparePageModel::body() const {
    if (!summary_) return Body::chooseFile;
    // Judged by all changes, not the filtered ones, so a filter that hides every row still leaves
    // an empty table rather than "no differences".
    return rows_->changes().empty() ? Body::noDifferences : Body::table;
}

std::vector<ComparePageModel::Tile> ComparePageModel::tiles() const {
    if (!summary_) return {};
    const DiffSummary& s = *summary_;
    // The last value is set only for a count above zero; the "Other" tile below leaves it unset
    // whatever its sum.
    auto counted = [](int64_t value, const ShownText& caption) { return Tile{ShownText::number(value), caption, value > 0}; };
    // Renames count in no tile; the table lists them.
    const int64_t other = s.labelsChanged + s.settingsChanged + s.networkChanged + s.flowsChanged;
    return {counted(s.devicesAdded, "Devices added"), counted(s.devicesRemoved, "Devices removed"),
            counted(s.subsAdded, "Subs added"),       counted(s.subsRemoved, "Subs removed"),
            counted(s.subsChanged, "Subs changed"),   Tile{ShownText::number(other), "Other", false}};
}

void ComparePageModel::setCategory(std::optional<ChangeCategory> category) {
    // An unchanged category skips the filtering pass, as an unchanged query does below.
    if (category == category_) return;
    category_ = category;
    refilter();
}

void ComparePageModel::setQuery(const Query& query) {
    if (query == query_) return;
    query_ = query;
    refilter();
}

void ComparePageModel::setSortOrder(std::vector<SortKey> order) {
    sortOrder_ = std::move(order);
    sort();
    refilter();
}

void ComparePageModel::sortBy(Column column, bool ascending) {
    // The chosen column leads and the earlier keys stay behind it as tie-breakers. Its own earlier
    // entry is dropped: sorting {device, field} by field gives {field, device}, so repeated
    // choices do not lengthen the order.
    const Key key = keyOf(column);
    std::vector<SortKey> order{{key, ascending}};
    for (const SortKey& earlier : sortOrder_)
        if (earlier.key != key) order.push_back(earlier);
    setSortOrder(std::move(order));
}

void ComparePageModel::sort() {
    // The starting order came sorted with the comparison.
    sorted_ = sortOrder_ == startingOrder() ? rows_->startingRows : rows_->sorted(sortOrder_);
}

void ComparePageModel::refilter() {
    // Walking `sorted_` keeps the sort order without sorting again. A row passes when at least one
    // of five plain texts matches; category and kind are not searched, nor are the worded forms
    // shown in the cells.
    shown_.clear();
    for (uint32_t i : sorted_) {
        const Change& change = rows_->changes()[i];
        if (category_ && change.category != *category_) continue;
        if (!query_.isEmpty() && !query_.matches(change.device) && !query_.matches(change.field) &&
            !query_.matches(change.before) && !query_.matches(change.after) && !query_.matches(change.channel))
            continue;
        shown_.push_back(i);
    }
}

std::optional<SidebarItem> ComparePageModel::deviceAt(size_t at) const {
    // Nothing is returned for a position past the end, nor for a change that has no device to
    // open; the range test comes first because it guards the lookup in `shown_`.
    if (at >= shown_.size() || !rows_->opens[shown_[at]]) return std::nullopt;
    return rows_->opens[shown_[at]]->item;
}

std::optional<std::string> ComparePageModel::menuItem(size_t at) const {
    if (at >= shown_.size() || !rows_->opens[shown_[at]]) return std::nullopt;
    return "Show " + rows_->opens[shown_[at]]->title;
}

std::string ComparePageModel::cellText(size_t at, Column column) const {
    if (at >= shown_.size()) return {};
    // The device text comes from the rows here, whereas the overload that gets only a change falls
    // back on the change's own device name.
    if (column == Column::device) return rows_->deviceTexts[shown_[at]].text();
    return cellText(rows_->changes()[shown_[at]], column);
}

ShownText ComparePageModel::shownCellText(size_t at, Column column) const {
    if (at >= shown_.size()) return {};
    return shownCellText(*rows_, shown_[at], column);
}

// `at` is an index into the rows' changes, not a position in the filtered table; the member
// overload translates it first.
ShownText ComparePageModel::shownCellText(const CompareRows& rows, uint32_t at, Column column) {
    const Change& change = rows.changes()[at];
    // The field and the values come worded by the comparison, their names
    // through their steps; a value it gives only plain takes the step here.
    auto shownOr = [](const std::string& shown, const std::string& plain) {
        // The wording decides the step: text from the comparison is taken as already worded, while
        // a plain value is treated as a name. This local function hides the one of the same name
        // above, which returns a plain string.
        return shown.empty() ? ShownText::name(plain) : ShownText::worded(shown);
    };
    // Applied to the before and after values only; an empty channel or field stays blank.
    auto dashed = [](ShownText text) { return text.empty() ? ShownText::worded(Fmt::missing) : text; };
    switch (column) {
        case Column::category: return ShownText::worded(rawValue(change.category));
        case Column::kind: return ShownText::worded(rawValue(change.kind));
        case Column::device: return rows.deviceTexts[at];
        case Column::channel: return ShownText::name(change.channel);
        case Column::field: return shownOr(change.shownField, change.field);
        case Column::before: return dashed(shownOr(change.shownBefore, change.before));
        case Column::after: return dashed(shownOr(change.shownAfter, change.after));
    }
    return {};
}

// Plain-string counterpart of `shownCellText` for a change without its rows. The channel is
// returned as it stands, while the device and any value lacking a shown form go through
// `shownFileText`.
std::string ComparePageModel::cellText(const Change& change, Column column) {
    switch (column) {
        case Column::category: return std::string(rawValue(change.category));
        case Column::kind: return std::string(rawValue(change.kind));
        case Column::device: return text::shownFileText(change.device);
        case Column::channel: return change.channel;
        case Column::field: return shownOr(change.shownField, change.field);
        case Column::before: return Fmt::dash(shownOr(change.shownBefore, change.before));
        case Column::after: return Fmt::dash(shownOr(change.shownAfter, change.after));
    }
    return {};
}

}  // namespace rigmere
