#pragma once
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "windows/dante/model/RowRecords.h"

// The overview's table of devices apart from any widget: its columns, the
// text of each cell, the sort order a header click makes and the rows a
// query leaves, sorted.
namespace rigmere::DeviceTableModel {

enum class Column {
    name, makerModel, type, firmware, danteFirmware,        // identity
    tx, rx, subsIn, feedsOut,                               // counts
    rate, latency, primary, secondary,                      // network
    switchName, port, liveIP,                               // placement (with a network match only)
};

// How a column sorts: natural (case-insensitive, digit runs by value),
// plain character codes, or as numbers.
enum class Comparison { natural, plain, numeric };
// How a cell is drawn: the query's match marked (the device name also in
// medium weight), in the secondary text colour, or as it is.
enum class Look { marked, markedMedium, secondary, digits, plain };

struct ColumnSpec {
    Column column;
    const char* header;
    Comparison comparison;
    Look look;
    double width;    // points: the minimum of a resizable column, else the fixed width
    bool resizable;
};

// Thirteen columns; sixteen with the placement columns.
std::vector<ColumnSpec> columns(bool showNetwork);
const ColumnSpec& spec(Column column);

struct SortKey {
    Column column = Column::name;
    bool ascending = true;
    bool operator==(const SortKey&) const = default;
};
using SortOrder = std::vector<SortKey>;

// By device name, ascending.
SortOrder initialOrder();
// A header click: that column becomes the first key (ascending); clicking
// the first key again reverses it.
SortOrder clicked(const SortOrder& order, Column column);

ShownText text(const DeviceRow& row, Column column);
// <0, 0 or >0 by the column's comparison, ascending.
int compare(const DeviceRow& a, const DeviceRow& b, Column column);
// Stable: rows equal under every key keep their order.
void sort(std::vector<DeviceRow>& rows, const SortOrder& order);

// Every device the query matches, in the index's order, then sorted.
std::vector<DeviceRow> rows(const PresetIndex& index, const Query& query, const SortOrder& order);

// The context menu's one item for a row: "Show " and the name, with the
// model where two devices share the name.
std::string showItem(const DeviceRow& row);

}  // namespace rigmere::DeviceTableModel
