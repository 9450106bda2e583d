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

std::vector<ComparePageModel::SortKey> ComparePageModel::startingOrder() {
    return {{Key::device, true}, {Key::category, true}, {Key::channelId, true}};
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
    std::vector<std::string> choices{"All changes"};
    for (ChangeCategory category : allChangeCategories) choices.push_back(std::string(rawValue(category)) + "s");
    return choices;
}

ComparePageModel::ComparePageModel(const CompareModel& compare) { refresh(compare); }

void ComparePageModel::refresh(const CompareModel& compare) {
    hasOther_ = compare.other() != nullptr;
    otherIsOlder_ = compare.otherIsOlder();
    otherName_ = hasOther_ ? text::shownFileName(compare.other()->preset().fileName, std::string::npos)
                           : std::string("No file chosen");
    namesLine_ = "Older: " + ShownText::fileName(compare.olderName()) + "   \u2192   Newer: " + ShownText::fileName(compare.newerName());
    summary_.reset();
    changes_.clear();
    if (compare.diff()) {
        summary_ = compare.diff()->summary;
        changes_ = compare.diff()->changes;
    }
    // A row's device is named as this window's own save names it (its
    // sidebar, titles and Show items), whichever way the picker points; a
    // device only the other save holds, as that save does, and a place it
    // counts says so.
    const PresetIndex& self = compare.self();
    const std::vector<Device>& held = self.preset().devices;
    const std::vector<TwinTitle> ownTitles = DeviceTitle::allTitles(held);
    const std::vector<TwinTitle> otherTitles =
        compare.other() ? DeviceTitle::allTitles(compare.other()->preset().devices) : std::vector<TwinTitle>();
    deviceTexts_.clear();
    deviceTexts_.reserve(changes_.size());
    for (const Change& change : changes_) {
        const std::optional<size_t>& own = otherIsOlder_ ? change.newerPlace : change.olderPlace;
        const std::optional<size_t>& there = otherIsOlder_ ? change.olderPlace : change.newerPlace;
        deviceTexts_.push_back(TwinTitle::inRow(TwinTitle::at(ownTitles, own), TwinTitle::at(otherTitles, there),
                                                TwinWords::inOtherSave, ShownText::name(change.device)));
    }
    opens_.clear();
    opens_.reserve(changes_.size());
    for (const Change& change : changes_) {
        const std::optional<size_t> place = otherIsOlder_ ? change.newerPlace : change.olderPlace;
        if (!place || *place >= held.size()) {
            opens_.emplace_back();
            continue;
        }
        const Device& device = held[*place];
        opens_.push_back(Opens{DanteWindowModel::itemOf(self, device), DanteWindowModel::shownDeviceTitle(self, device)});
    }
    std::vector<std::string_view> devices;
    devices.reserve(changes_.size());
    for (const Change& change : changes_) devices.push_back(change.device);
    deviceRank_ = naturalRanks(devices);
    sort();
    refilter();
}

ComparePageModel::Body ComparePageModel::body() const {
    if (!summary_) return Body::chooseFile;
    return changes_.empty() ? Body::noDifferences : Body::table;
}

std::vector<ComparePageModel::Tile> ComparePageModel::tiles() const {
    if (!summary_) return {};
    const DiffSummary& s = *summary_;
    auto counted = [](int64_t value, const ShownText& caption) { return Tile{ShownText::number(value), caption, value > 0}; };
    // Renames count in no tile; the table lists them.
    const int64_t other = s.labelsChanged + s.settingsChanged + s.networkChanged + s.flowsChanged;
    return {counted(s.devicesAdded, "Devices added"), counted(s.devicesRemoved, "Devices removed"),
            counted(s.subsAdded, "Subs added"),       counted(s.subsRemoved, "Subs removed"),
            counted(s.subsChanged, "Subs changed"),   Tile{ShownText::number(other), "Other", false}};
}

void ComparePageModel::setCategory(std::optional<ChangeCategory> category) {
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
    const Key key = keyOf(column);
    std::vector<SortKey> order{{key, ascending}};
    for (const SortKey& earlier : sortOrder_)
        if (earlier.key != key) order.push_back(earlier);
    setSortOrder(std::move(order));
}

int ComparePageModel::compare(uint32_t a, uint32_t b, Key key) const {
    const Change& x = changes_[a];
    const Change& y = changes_[b];
    auto three = [](const auto& l, const auto& r) { return l < r ? -1 : (r < l ? 1 : 0); };
    switch (key) {
        case Key::category: return three(x.category, y.category);
        case Key::kind: return three(x.kind, y.kind);
        case Key::device: return three(deviceRank_[a], deviceRank_[b]);
        case Key::channel: return x.channel.compare(y.channel);
        case Key::channelId: return three(x.channelId, y.channelId);  // none before every number
        case Key::field: return x.field.compare(y.field);
        case Key::before: return x.before.compare(y.before);
        case Key::after: return x.after.compare(y.after);
    }
    return 0;
}

void ComparePageModel::sort() {
    sorted_.resize(changes_.size());
    for (uint32_t i = 0; i < sorted_.size(); ++i) sorted_[i] = i;
    std::sort(sorted_.begin(), sorted_.end(), [this](uint32_t a, uint32_t b) {
        for (const SortKey& key : sortOrder_) {
            const int c = compare(a, b, key.key);
            if (c != 0) return key.ascending ? c < 0 : c > 0;
        }
        return a < b;  // equal under every key: the comparison's own order
    });
}

void ComparePageModel::refilter() {
    shown_.clear();
    for (uint32_t i : sorted_) {
        const Change& change = changes_[i];
        if (category_ && change.category != *category_) continue;
        if (!query_.isEmpty() && !query_.matches(change.device) && !query_.matches(change.field) &&
            !query_.matches(change.before) && !query_.matches(change.after) && !query_.matches(change.channel))
            continue;
        shown_.push_back(i);
    }
}

std::optional<SidebarItem> ComparePageModel::deviceAt(size_t at) const {
    if (at >= shown_.size() || !opens_[shown_[at]]) return std::nullopt;
    return opens_[shown_[at]]->item;
}

std::optional<std::string> ComparePageModel::menuItem(size_t at) const {
    if (at >= shown_.size() || !opens_[shown_[at]]) return std::nullopt;
    return "Show " + opens_[shown_[at]]->title;
}

std::string ComparePageModel::cellText(size_t at, Column column) const {
    if (at >= shown_.size()) return {};
    if (column == Column::device) return deviceTexts_[shown_[at]].text();
    return cellText(changes_[shown_[at]], column);
}

ShownText ComparePageModel::shownCellText(size_t at, Column column) const {
    if (at >= shown_.size()) return {};
    const Change& change = changes_[shown_[at]];
    // The field and the values come worded by the comparison, their names
    // through their steps; a value it gives only plain takes the step here.
    auto shownOr = [](const std::string& shown, const std::string& plain) {
        return shown.empty() ? ShownText::name(plain) : ShownText::worded(shown);
    };
    auto dashed = [](ShownText text) { return text.empty() ? ShownText::worded(Fmt::missing) : text; };
    switch (column) {
        case Column::category: return ShownText::worded(rawValue(change.category));
        case Column::kind: return ShownText::worded(rawValue(change.kind));
        case Column::device: return deviceTexts_[shown_[at]];
        case Column::channel: return ShownText::name(change.channel);
        case Column::field: return shownOr(change.shownField, change.field);
        case Column::before: return dashed(shownOr(change.shownBefore, change.before));
        case Column::after: return dashed(shownOr(change.shownAfter, change.after));
    }
    return {};
}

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
