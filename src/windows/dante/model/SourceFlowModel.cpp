/*
 * Backs a two-part view: a sortable list of transmit channels, and the receive channels fed by the
 * selected one. The rows stay in the order they were given, while a separate list of positions
 * holds the sorted order and is rebuilt whenever the rows or the source sort change. The selection
 * is kept as a row id, so it survives sorting. Destinations are not stored: they are built and
 * sorted from the selected row each time they are asked for.
 */
#include "windows/dante/model/SourceFlowModel.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "preset/DeviceTitle.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "windows/dante/model/DanteWindowModel.h"

namespace rigmere {

namespace {

// Gives -1, 0 or 1 using only the type's less-than.
template <typename T>
int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The transmitters' places in natural order, one per row: a sort of tens of
// thousands of channels compares a few hundred names once, not at every step.
// Names the order holds equal share a place, so their rows keep their order.
std::vector<size_t> transmitterRanks(const std::vector<SourceRow>& rows) {
    // These views point into the rows' own strings, so the rows must stay put until the ranks are
    // made.
    std::vector<std::string_view> names;
    std::unordered_map<std::string_view, size_t> slot;
    for (const SourceRow& row : rows)
        if (slot.try_emplace(row.device, names.size()).second) names.push_back(row.device);
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return naturalLess(names[a], names[b]); });
    std::vector<size_t> rankOfName(names.size());
    size_t rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // The rank rises only where a name differs from its neighbour in the sorted order, so
        // equal names get the same rank.
        if (i > 0 && naturalCompare(names[order[i - 1]], names[order[i]]) != 0) ++rank;
        rankOfName[order[i]] = rank;
    }
    // Two transmitters of one name each keep their rows together, in file order.
    size_t places = 1;
    for (const SourceRow& row : rows) places = std::max(places, row.ordinal + 1);
    std::vector<size_t> ranks(rows.size());
    // Leaves room for every ordinal between two ranks: with places = 2, rank 3 gives 6 for ordinal
    // 0 and 7 for ordinal 1, and rank 4 starts at 8.
    for (size_t i = 0; i < rows.size(); ++i) ranks[i] = rankOfName[slot[rows[i].device]] * places + rows[i].ordinal;
    return ranks;
}

// The transmitter column falls to the default and compares equal here; resort() settles it through
// the ranks instead.
int compareSources(const SourceRow& a, const SourceRow& b, int column) {
    switch (column) {
        case SourceFlowModel::txNumber: return compareValues(a.txId, b.txId);
        case SourceFlowModel::channel: return a.label.compare(b.label);
        case SourceFlowModel::destinations: return compareValues(a.feeds, b.feeds);
        case SourceFlowModel::to: return a.to.compare(b.to);
        default: return 0;
    }
}

int compareDests(const DestRow& a, const DestRow& b, int column) {
    switch (column) {
        case SourceFlowModel::receiver: {
            // Two receivers of one name each keep their rows together.
            const int byName = naturalCompare(a.rxDevice, b.rxDevice);
            return byName != 0 ? byName : compareValues(a.rxOrdinal, b.rxOrdinal);
        }
        case SourceFlowModel::rxNumber: return compareValues(a.rxId, b.rxId);
        case SourceFlowModel::receiveChannel: return a.rxName.compare(b.rxName);
        case SourceFlowModel::note: return a.note.compare(b.note);
        case SourceFlowModel::path: return a.path.text().compare(b.path.text());
        default: return 0;
    }
}

// Goes through the sort keys from first to last, and the first that tells the rows apart decides.
// A full tie gives false both ways, as a stable sort needs to keep the rows' order.
template <typename Row, typename Compare>
bool orderedBefore(const Row& a, const Row& b, const SortOrder& order, Compare compare) {
    for (const SortKey& key : order) {
        const int c = compare(a, b, key.column);
        if (c != 0) return key.ascending ? c < 0 : c > 0;
    }
    return false;
}

}  // namespace

namespace {

// Two devices may share a name: the second and later of them add their place.
std::string withOrdinal(std::string id, size_t ordinal) {
    // Ordinal 0 leaves the id as it is; ordinal 1 appends the separator character and "1".
    if (ordinal > 0) id += '\x1F' + std::to_string(ordinal);
    return id;
}

}  // namespace

// The four receiver lists are filled in step, so one position means the same receiver in each;
// dests() relies on that. The row keeps pointers to the subscriptions, which must outlive it.
SourceRow::SourceRow(const PresetIndex& index, const Device& device_, const TxChannel& channel,
                     const RefList<Subscription>& receivers_)
    : device(device_.name),
      ordinal(index.ordinal(device_)),
      title(DanteWindowModel::deviceTitle(index, device_)),
      shownTitle(DeviceTitle::shownText(index, device_)),
      txId(channel.id),
      label(channel.label) {
    id = idOf(device, ordinal, txId);
    receivers.reserve(receivers_.size());
    receiverOrdinals.reserve(receivers_.size());
    receiverTitles.reserve(receivers_.size());
    shownReceiverTitles.reserve(receivers_.size());
    for (const Subscription& s : receivers_) {
        const Device& receiver = index.receiver(s);
        ShownText shownReceiver = DeviceTitle::shownText(index, receiver);
        if (!receivers.empty()) {
            to += ", ";
            shownTo += ", ";
        }
        // A receive channel without a name goes by its number: "Vox" on B and an unnamed channel 7
        // on C read "Vox@B, 7@C".
        const ShownText channel = s.rxName.empty() ? ShownText::number(s.rxChannelId) : ShownText::name(s.rxName);
        to += channel.text() + "@" + shownReceiver.text();
        shownTo += channel + "@" + shownReceiver;
        receivers.push_back(&s);
        receiverOrdinals.push_back(index.ordinal(receiver));
        receiverTitles.push_back(DanteWindowModel::deviceTitle(index, receiver));
        shownReceiverTitles.push_back(std::move(shownReceiver));
    }
    feeds = int64_t(receivers.size());
}

std::string SourceRow::idOf(const std::string& device, size_t ordinal, int64_t txId) {
    return withOrdinal(PresetIndex::key(device, std::to_string(txId)), ordinal);
}

DestRow::DestRow(const Subscription& s, size_t rxOrdinal_, std::string rxTitle_, ShownText rxShownTitle_,
                 ShownText path_)
    : id(withOrdinal(s.id(), rxOrdinal_)),
      rxDevice(s.rxDevice),
      rxOrdinal(rxOrdinal_),
      rxTitle(std::move(rxTitle_)),
      rxShownTitle(std::move(rxShownTitle_)),
      rxId(s.rxChannelId),
      rxName(s.rxName),
      note(s.statusLabel()),
      path(std::move(path_)) {}

// Clicking the leading column flips its direction; any other column moves to the front, ascending,
// and the former keys stay behind it as tie-breakers. From transmitter, Tx number, a click on Tx
// number gives Tx number, transmitter; a second click makes Tx number descending.
SortOrder clickedHeading(SortOrder order, int column) {
    if (!order.empty() && order.front().column == column) {
        order.front().ascending = !order.front().ascending;
        return order;
    }
    std::erase_if(order, [column](const SortKey& key) { return key.column == column; });
    order.insert(order.begin(), SortKey{column, true});
    return order;
}

// The sort keys must be set before resort() reads them. The initial selection is not checked
// against the rows; until a row has that id, current() gives null.
SourceFlowModel::SourceFlowModel(std::vector<SourceRow> rows, bool showDevice, PathOf pathOf,
                                 std::optional<std::string> initialSelected)
    : rows_(std::move(rows)), showDevice_(showDevice), pathOf_(std::move(pathOf)), selected_(std::move(initialSelected)) {
    if (showDevice_) sourceSort_ = {{transmitter, true}, {txNumber, true}};
    else sourceSort_ = {{txNumber, true}};
    destSort_ = {{receiver, true}, {rxNumber, true}};
    resort();
}

std::vector<SourceFlowModel::SourceColumn> SourceFlowModel::sourceColumns() const {
    if (showDevice_) return {transmitter, txNumber, channel, destinations, to};
    return {txNumber, channel, destinations, to};
}

void SourceFlowModel::setRows(std::vector<SourceRow> rows) {
    rows_ = std::move(rows);
    // Must come before the look-up below, since positionOf() goes through the order, which still
    // describes the old rows. A selection whose row is gone is then dropped.
    resort();
    if (selected_ && !positionOf(*selected_)) selected_.reset();
}

// The answer is a position in the sorted order, not in rows_.
std::optional<size_t> SourceFlowModel::positionOf(const std::string& id) const {
    for (size_t i = 0; i < order_.size(); ++i)
        if (rows_[order_[i]].id == id) return i;
    return std::nullopt;
}

// Starts again from the given row order each time, so rows equal under every key fall back to it,
// not to the previous sort.
void SourceFlowModel::resort() {
    order_.resize(rows_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    const bool byTransmitter = std::any_of(sourceSort_.begin(), sourceSort_.end(),
                                           [](const SortKey& key) { return key.column == transmitter; });
    // Left empty when no key is the transmitter; the comparison reads the ranks only for such a
    // key.
    const std::vector<size_t> ranks = byTransmitter ? transmitterRanks(rows_) : std::vector<size_t>();
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        for (const SortKey& key : sourceSort_) {
            const int c = key.column == transmitter ? compareValues(ranks[a], ranks[b])
                                                    : compareSources(rows_[a], rows_[b], key.column);
            if (c != 0) return key.ascending ? c < 0 : c > 0;
        }
        return false;
    });
}

void SourceFlowModel::sortSourcesBy(int column) {
    sourceSort_ = clickedHeading(std::move(sourceSort_), column);
    resort();
}

// Nothing needs sorting here, because dests() applies the new order at its next call.
void SourceFlowModel::sortDestinationsBy(int column) { destSort_ = clickedHeading(std::move(destSort_), column); }

void SourceFlowModel::select(std::optional<std::string> id) { selected_ = std::move(id); }

const SourceRow* SourceFlowModel::current() const {
    if (!selected_) return nullptr;
    auto at = positionOf(*selected_);
    return at ? &sortedRow(*at) : nullptr;
}

// Empty when nothing is selected or the selected id has no row. Without a path function each row's
// path stays empty.
std::vector<DestRow> SourceFlowModel::dests() const {
    std::vector<DestRow> out;
    const SourceRow* source = current();
    if (!source) return out;
    out.reserve(source->receivers.size());
    for (size_t i = 0; i < source->receivers.size(); ++i) {
        const Subscription& s = *source->receivers[i];
        out.emplace_back(s, source->receiverOrdinals[i], source->receiverTitles[i], source->shownReceiverTitles[i],
                         pathOf_ ? pathOf_(s) : ShownText());
    }
    std::stable_sort(out.begin(), out.end(),
                     [this](const DestRow& a, const DestRow& b) { return orderedBefore(a, b, destSort_, compareDests); });
    return out;
}

// Acts only on a transmit cue, and never replaces an existing selection. It picks the first row in
// sorted order that feeds two or more receivers, or the very first row if none does.
void SourceFlowModel::applyRenderCue(const RenderCue& cue) {
    if (!cue.is(RenderCue::Cue::transmit) || selected_ || order_.empty()) return;
    for (size_t i = 0; i < order_.size(); ++i)
        if (sortedRow(i).feeds >= 2) {
            selected_ = sortedRow(i).id;
            return;
        }
    selected_ = sortedRow(0).id;
}

// Without the device column there is nothing to open, so the answer is empty. The ordinal goes
// along with the name to tell apart devices that share it.
std::optional<SidebarItem> SourceFlowModel::sourceToOpen(const std::string& id) const {
    if (!showDevice_) return std::nullopt;
    for (const SourceRow& row : rows_)
        if (row.id == id) return SidebarItem::device(row.device, row.ordinal);
    return std::nullopt;
}

// Looks only among the current selection's destinations, so an id from another source's list finds
// nothing.
std::optional<SidebarItem> SourceFlowModel::destinationToOpen(const std::string& id) const {
    for (const DestRow& row : dests())
        if (row.id == id) return SidebarItem::device(row.rxDevice, row.rxOrdinal);
    return std::nullopt;
}

// An unlabelled channel 5 reads "Tx 5".
ShownText SourceFlowModel::sourceName(const SourceRow& row) {
    return row.label.empty() ? "Tx " + ShownText::number(row.txId) : ShownText::name(row.label);
}

// Gives "1 destination" but "3 destinations"; zero has a wording of its own.
ShownText SourceFlowModel::feedText(const SourceRow& row) {
    if (row.feeds == 0) return "feeds nothing in this save";
    return ShownText::number(row.feeds) + " destination" + (row.feeds == 1 ? ShownText() : ShownText("s"));
}

const char* SourceFlowModel::sourceHeading(SourceColumn column) {
    switch (column) {
        case transmitter: return "Transmitter";
        case txNumber: return "Tx #";
        case channel: return "Transmit channel";
        case destinations: return "Destinations";
        case to: return "To";
    }
    return "";
}

const char* SourceFlowModel::destHeading(DestColumn column) {
    switch (column) {
        case receiver: return "Receiver";
        case rxNumber: return "Rx #";
        case receiveChannel: return "Receive channel";
        case note: return "Note";
        case path: return "Path";
    }
    return "";
}

}  // namespace rigmere
