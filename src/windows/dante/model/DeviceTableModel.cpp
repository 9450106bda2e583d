/*
 * Turns the devices of a preset index into the sorted rows and cell texts of a table. A static
 * list of column specs drives it: the comparison named there decides both how a column sorts and
 * whether its cell is worded as a number. Rows are filtered by the query, then sorted key by key
 * through the column comparison. Nothing here keeps the current order: the caller holds it, passes
 * it in and takes a new one back after a header click.
 */
#include "windows/dante/model/DeviceTableModel.h"

#include <algorithm>

#include "util/NaturalOrder.h"
#include "util/QuotedText.h"

namespace rigmere::DeviceTableModel {

namespace {

using C = Column;
using Cmp = Comparison;

// Entries stand in the order of the Column enum, because spec() uses the enum's value as an index
// into this list. The three placement columns must stay last, since columns() leaves them out by
// cutting the tail.
const std::vector<ColumnSpec>& allColumns() {
    static const std::vector<ColumnSpec> list = {
        {C::name, "Device", Cmp::natural, Look::markedMedium, 150, true},
        {C::makerModel, "Make / model", Cmp::plain, Look::marked, 150, true},
        {C::type, "Type", Cmp::plain, Look::secondary, 90, true},
        {C::firmware, "Firmware", Cmp::natural, Look::digits, 64, true},
        {C::danteFirmware, "Dante fw", Cmp::natural, Look::digits, 64, true},
        {C::tx, "Tx", Cmp::numeric, Look::digits, 38, false},
        {C::rx, "Rx", Cmp::numeric, Look::digits, 38, false},
        {C::subsIn, "In", Cmp::numeric, Look::digits, 38, false},
        {C::feedsOut, "Out", Cmp::numeric, Look::digits, 38, false},
        {C::rate, "Rate", Cmp::natural, Look::plain, 56, false},
        {C::latency, "Latency", Cmp::natural, Look::plain, 56, false},
        {C::primary, "Primary", Cmp::plain, Look::marked, 110, true},
        {C::secondary, "Secondary", Cmp::plain, Look::marked, 90, true},
        {C::switchName, "Switch", Cmp::natural, Look::marked, 120, true},
        {C::port, "Port", Cmp::plain, Look::digits, 64, false},
        {C::liveIP, "Live IP", Cmp::plain, Look::marked, 100, true},
    };
    return list;
}

// Needs a case for each column whose spec says numeric. One without a case would show 0 in every
// row and compare equal throughout.
int64_t number(const DeviceRow& row, Column column) {
    switch (column) {
        case C::tx: return row.tx;
        case C::rx: return row.rx;
        case C::subsIn: return row.subsIn;
        case C::feedsOut: return row.feedsOut;
        default: return 0;
    }
}

// Returns a reference, so comparing while sorting copies no strings. The reference is good for as
// long as the row is.
const std::string& field(const DeviceRow& row, Column column) {
    switch (column) {
        case C::name: return row.name;
        case C::makerModel: return row.makerModel;
        case C::type: return row.type;
        case C::firmware: return row.firmware;
        case C::danteFirmware: return row.danteFirmware;
        case C::rate: return row.rate;
        case C::latency: return row.latency;
        case C::primary: return row.primary;
        case C::secondary: return row.secondary;
        case C::switchName: return row.switchName;
        case C::port: return row.port;
        case C::liveIP: return row.liveIP;
        default: break;
    }
    // Static, because the reference returned must outlive the call; the count columns end up here.
    static const std::string none;
    return none;
}

}  // namespace

std::vector<ColumnSpec> columns(bool showNetwork) {
    const auto& list = allColumns();
    return {list.begin(), list.end() - (showNetwork ? 0 : 3)};
}

const ColumnSpec& spec(Column column) { return allColumns()[size_t(column)]; }

SortOrder initialOrder() { return {{C::name, true}}; }

// From name ascending, a click on Tx gives Tx, name; a second click turns Tx descending and keeps
// name behind it. A click on name then gives name ascending, Tx descending. Dropping the clicked
// column from its old place keeps it from appearing twice.
SortOrder clicked(const SortOrder& order, Column column) {
    if (!order.empty() && order.front().column == column) {
        SortOrder next = order;
        next.front().ascending = !next.front().ascending;
        return next;
    }
    SortOrder next{{column, true}};
    for (const SortKey& key : order)
        if (key.column != column) next.push_back(key);
    return next;
}

ShownText text(const DeviceRow& row, Column column) {
    if (spec(column).comparison == Cmp::numeric) return ShownText::number(number(row, column));
    // The make and model the index worded, each name through its step.
    if (column == C::makerModel) return ShownText::worded(row.makerModel);
    // Sorting reads the file's own text; a cell shows it as the sidebar does.
    return ShownText::name(field(row, column));
}

int compare(const DeviceRow& a, const DeviceRow& b, Column column) {
    switch (spec(column).comparison) {
        case Cmp::numeric: {
            const int64_t x = number(a, column), y = number(b, column);
            // Compared rather than subtracted, so that large values cannot overflow.
            return x < y ? -1 : x > y ? 1 : 0;
        }
        case Cmp::natural: return naturalCompare(field(a, column), field(b, column));
        case Cmp::plain: return field(a, column).compare(field(b, column));
    }
    return 0;
}

void sort(std::vector<DeviceRow>& rows, const SortOrder& order) {
    std::stable_sort(rows.begin(), rows.end(), [&](const DeviceRow& a, const DeviceRow& b) {
        for (const SortKey& key : order) {
            const int c = compare(a, b, key.column);
            // Descending reverses the test, not the finished list, so rows that tie keep their
            // order in both directions.
            if (c != 0) return key.ascending ? c < 0 : c > 0;
        }
        // A full tie must answer false, as the sort requires a strict ordering.
        return false;
    });
}

std::vector<DeviceRow> rows(const PresetIndex& index, const Query& query, const SortOrder& order) {
    std::vector<DeviceRow> list;
    list.reserve(index.devices().size());
    for (const Device& device : index.devices())
        if (PresetIndex::matches(device, query)) list.emplace_back(device, index);
    sort(list, order);
    return list;
}

std::string showItem(const DeviceRow& row) { return "Show " + row.title; }

}  // namespace rigmere::DeviceTableModel
