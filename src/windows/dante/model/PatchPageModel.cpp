/*
 * Builds the patch list out of places in the index rather than finished rows. The constructor
 * caches each subscription's note, problem flag, path and name ranks; sort() orders all places
 * into sorted_, and refilter() copies those that pass the switch and the search into shown_. A row
 * is worded from its place only when asked for. A new sort order needs sort() and then refilter(),
 * while a new filter or query needs refilter() alone, because shown_ takes its order from sorted_.
 * The cached vectors are indexed by a subscription's place, so they fit only while the index's
 * subscriptions stay as they were at construction.
 */
#include "windows/dante/model/PatchPageModel.h"

#include <algorithm>

#include "preset/DeviceTitle.h"
#include "util/QuotedText.h"

#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/NaturalRanks.h"
#include "windows/dante/model/ShownDevice.h"

namespace rigmere {

std::string_view PatchPageModel::rawValue(Filter filter) {
    return filter == Filter::all ? "All" : "Need attention";
}

// Compares with rawValue() itself, so the two directions cannot drift apart. The match is exact:
// "All" gives Filter::all, "all" gives nullopt.
std::optional<PatchPageModel::Filter> PatchPageModel::filterFromRawValue(std::string_view raw) {
    for (Filter filter : allFilters)
        if (rawValue(filter) == raw) return filter;
    return std::nullopt;
}

std::string_view PatchPageModel::title(Column column) {
    switch (column) {
        case Column::receiver: return "Receiver";
        case Column::rxId: return "Rx #";
        case Column::rxName: return "Receive channel";
        case Column::transmitter: return "Transmitter";
        case Column::txChannel: return "Tx channel";
        case Column::note: return "Note";
        case Column::path: return "Path";
    }
    return {};
}

std::vector<PatchPageModel::SortKey> PatchPageModel::startingOrder() {
    return {{Column::receiver, true}, {Column::rxId, true}};
}

PatchPageModel::PatchPageModel(const PresetIndex& index) : index_(index) {
    const auto& subscriptions = index_.subscriptions();
    // Null without a network match. paths_ then stays empty, which rowOf() and compare() test
    // before they index it.
    const NetworkMatch* network = index_.network() ? &*index_.network() : nullptr;
    notes_.reserve(subscriptions.size());
    rxOrdinal_.reserve(subscriptions.size());
    problem_.reserve(subscriptions.size());
    if (network) paths_.reserve(subscriptions.size());
    // Only devices that share their name are titled apart; the others show
    // the name the subscription holds.
    for (const Device& device : index_.devices())
        if (index_.countNamed(device.name) >= 2)
            sharedTitles_.emplace(&device, DeviceTitle::shownText(index_, device));
    // Receivers fill the first half and transmitters the second. With 3 subscriptions,
    // subscription 1 has its receiver's name at 1 and its transmitter's at 4.
    std::vector<std::string_view> names;
    names.reserve(2 * subscriptions.size());
    for (const Subscription& subscription : subscriptions) {
        notes_.push_back(subscription.statusLabel());
        problem_.push_back(isProblem(subscription.status));
        if (network) paths_.push_back(shownPath(index_, subscription));
        names.push_back(subscription.rxDevice);
        rxOrdinal_.push_back(uint32_t(index_.ordinal(index_.receiver(subscription))));
    }
    // One ranking for both ends, so a receiver and a transmitter of one name
    // share a place.
    for (const Subscription& subscription : subscriptions) names.push_back(subscription.txDevice);
    const std::vector<uint32_t> ranks = naturalRanks(names);
    // Cuts the ranks where the names were joined, so both vectors are again indexed by
    // subscription.
    rxRank_.assign(ranks.begin(), ranks.begin() + ptrdiff_t(subscriptions.size()));
    txRank_.assign(ranks.begin() + ptrdiff_t(subscriptions.size()), ranks.end());
    // Must come before refilter(), which walks sorted_ and would show nothing while it is empty.
    sort();
    refilter();
}

// `at` must be below rowCount(); menu() and activate() check that for their callers, this does
// not.
PatchRow PatchPageModel::row(size_t at) const { return rowOf(shown_[at]); }

// `i` is a place in the index, not in shown_, so a row that the switch or search hides can be made
// too.
PatchRow PatchPageModel::rowOf(uint32_t i) const {
    const Subscription& subscription = index_.subscriptions()[i];
    PatchRow row(subscription, paths_.empty() ? ShownText() : paths_[i]);
    row.rxTitle = rxTitle(subscription);
    row.txTitle = txTitle(subscription);
    row.rxTold = sharedTitles_.count(&index_.receiver(subscription)) > 0;
    // Null when no device in the preset has the transmitter's name; the title is then the bare
    // name and txTold stays false.
    const Device* transmitter = index_.device(subscription.txDevice);
    row.txTold = transmitter && sharedTitles_.count(transmitter) > 0;
    return row;
}

// Looks up by the device's address, not its name, so two devices of one name each get their own
// title. A null device, or one whose name is unique, falls through to the name.
ShownText PatchPageModel::titleOf(const Device* device, std::string_view name) const {
    if (device)
        if (auto it = sharedTitles_.find(device); it != sharedTitles_.end()) return it->second;
    return ShownText::name(name);
}

ShownText PatchPageModel::rxTitle(const Subscription& subscription) const {
    return titleOf(&index_.receiver(subscription), subscription.rxDevice);
}

ShownText PatchPageModel::txTitle(const Subscription& subscription) const {
    return titleOf(index_.device(subscription.txDevice), subscription.txDevice);
}

void PatchPageModel::setFilter(Filter filter) {
    if (filter == filter_) return;
    filter_ = filter;
    refilter();
}

void PatchPageModel::setQuery(const Query& query) {
    if (query == query_) return;
    query_ = query;
    refilter();
}

// Sorts even when the order is unchanged, so sorts_ rises with each call.
void PatchPageModel::setSortOrder(std::vector<SortKey> order) {
    sortOrder_ = std::move(order);
    sort();
    refilter();
}

// The column's earlier key is dropped, so it is not compared twice. From receiver, rxId, a click
// on note gives note, receiver, rxId; a click on rxId after that gives rxId, note, receiver.
void PatchPageModel::sortBy(Column column, bool ascending) {
    std::vector<SortKey> order{{column, ascending}};
    for (const SortKey& key : sortOrder_)
        if (key.column != column) order.push_back(key);
    setSortOrder(std::move(order));
}

// Gives a negative, zero or positive result for ascending order; sort() applies the key's
// direction.
int PatchPageModel::compare(uint32_t a, uint32_t b, const SortKey& key) const {
    const Subscription& x = index_.subscriptions()[a];
    const Subscription& y = index_.subscriptions()[b];
    auto three = [](const auto& l, const auto& r) { return l < r ? -1 : (r < l ? 1 : 0); };
    switch (key.column) {
        case Column::receiver: {
            // Two receivers of one name each keep their rows together.
            const int byName = three(rxRank_[a], rxRank_[b]);
            return byName != 0 ? byName : three(rxOrdinal_[a], rxOrdinal_[b]);
        }
        case Column::rxId: return three(x.rxChannelId, y.rxChannelId);
        case Column::rxName: return x.rxName.compare(y.rxName);
        case Column::transmitter: return three(txRank_[a], txRank_[b]);
        case Column::txChannel: return x.txChannel.compare(y.txChannel);
        case Column::note: return notes_[a].compare(notes_[b]);
        // Without paths each pair ties, which leaves the decision to the next key.
        case Column::path: return paths_.empty() ? 0 : paths_[a].text().compare(paths_[b].text());
    }
    return 0;
}

void PatchPageModel::sort() {
    sorted_.resize(index_.subscriptions().size());
    for (uint32_t i = 0; i < sorted_.size(); ++i) sorted_[i] = i;
    // Rows equal under every key keep the index's order.
    std::sort(sorted_.begin(), sorted_.end(), [this](uint32_t a, uint32_t b) {
        for (const SortKey& key : sortOrder_) {
            const int c = compare(a, b, key);
            // Both directions are strict comparisons, as std::sort requires.
            if (c != 0) return key.ascending ? c < 0 : c > 0;
        }
        // std::sort is not stable, so the place settles the last tie, in ascending order even
        // under descending keys.
        return a < b;
    });
    ++sorts_;
}

void PatchPageModel::refilter() {
    const auto& subscriptions = index_.subscriptions();
    shown_.clear();
    for (uint32_t i : sorted_) {
        // The cached flag is tested first, which spares the text search for rows the switch
        // already drops.
        if (filter_ == Filter::problems && !problem_[i]) continue;
        if (!PresetIndex::matches(subscriptions[i], query_)) continue;
        shown_.push_back(i);
    }
}

std::vector<PatchRow> PatchPageModel::rows() const {
    std::vector<PatchRow> out;
    out.reserve(shown_.size());
    for (size_t at = 0; at < shown_.size(); ++at) out.push_back(row(at));
    return out;
}

ShownText PatchPageModel::countText() const {
    return ShownText::number(int64_t(shown_.size())) + " of " + ShownText::number(index_.stats().subscriptions) +
           " subscriptions";
}

std::vector<PatchPageModel::MenuItem> PatchPageModel::menu(size_t at) const {
    if (at >= shown_.size()) return {};
    const PatchRow shown = row(at);
    // activate() returns a value here, as `at` has passed the same bounds check above.
    const SidebarItem receiver = *activate(at);
    // Carries the receiver's ordinal because the name alone would not tell a second device of that
    // name from the first.
    std::vector<MenuItem> items{{"Show " + shown.rxTitle.text(), shown.rxDevice, receiver.ordinal}};
    // A transmitter absent when the preset was saved has no page to show.
    if (index_.device(shown.txDevice)) items.push_back({"Show " + shown.txTitle.text(), shown.txDevice});
    return items;
}

// Opens the receiver's page, found through the subscription and not by name.
std::optional<SidebarItem> PatchPageModel::activate(size_t at) const {
    if (at >= shown_.size()) return std::nullopt;
    return DanteWindowModel::itemOf(index_, index_.receiver(index_.subscriptions()[shown_[at]]));
}

}  // namespace rigmere
