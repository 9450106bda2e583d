/*
 * Checks the static functions of DeviceTableModel that turn a PresetIndex into the rows and cell
 * texts of a device table. The rows function takes the index, a query and a sort order; text then
 * reads one cell of a row by column. A sort order is a list of keys with the main one first, and
 * header clicks return a new list rather than changing the old one. Rows that tie on every key
 * stay in the index's order, which several expected lists depend on.
 */
#include "../../../fixtures/network/HandMatch.h"
#include "windows/dante/model/DeviceTableModel.h"

#include <gtest/gtest.h>

#include <memory>

#include "../PatchRig.h"

namespace rigmere {
namespace {

using DeviceTableModel::Column;

std::vector<std::string> headers(bool network) {
    std::vector<std::string> list;
    for (const auto& column : DeviceTableModel::columns(network)) list.push_back(column.header);
    return list;
}

std::vector<std::string> names(const std::vector<DeviceRow>& rows) {
    std::vector<std::string> list;
    for (const auto& row : rows) list.push_back(row.name);
    return list;
}

// The base 13 columns come first and a network adds three at the end, so positions of the others
// do not shift.
TEST(DeviceTableModel, ThirteenColumnsOrSixteenWithANetwork) {
    EXPECT_EQ(headers(false), (std::vector<std::string>{"Device", "Make / model", "Type", "Firmware", "Dante fw", "Tx",
                                                        "Rx", "In", "Out", "Rate", "Latency", "Primary", "Secondary"}));
    auto all = headers(true);
    // The slice from position 13 below is only valid with at least 13 entries, hence the ASSERT.
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(all.begin() + 13, all.end()),
              (std::vector<std::string>{"Switch", "Port", "Live IP"}));
    EXPECT_EQ(DeviceTableModel::spec(Column::tx).width, 38);
    EXPECT_FALSE(DeviceTableModel::spec(Column::tx).resizable);
    EXPECT_EQ(DeviceTableModel::spec(Column::name).width, 150);
    EXPECT_TRUE(DeviceTableModel::spec(Column::name).resizable);
}

// Clicking a new column puts it in front, ascending, and keeps the older keys as tie breakers.
// Clicking the front column flips its direction. A column already further back moves to the front
// instead of appearing twice.
TEST(DeviceTableModel, HeaderClicks) {
    using K = DeviceTableModel::SortKey;
    auto order = DeviceTableModel::initialOrder();
    EXPECT_EQ(order, (DeviceTableModel::SortOrder{{Column::name, true}}));
    order = DeviceTableModel::clicked(order, Column::port);
    EXPECT_EQ(order, (DeviceTableModel::SortOrder{K{Column::port, true}, K{Column::name, true}}));
    order = DeviceTableModel::clicked(order, Column::port);
    EXPECT_EQ(order, (DeviceTableModel::SortOrder{K{Column::port, false}, K{Column::name, true}}));
    order = DeviceTableModel::clicked(order, Column::name);
    EXPECT_EQ(order, (DeviceTableModel::SortOrder{K{Column::name, true}, K{Column::port, false}}));
}

TEST(DeviceTableModel, SortsByEachColumnsComparison) {
    // Box 10 feeds Box 2 three channels and box 2 one.
    PresetIndex index(patchrig::preset({"Box 10", "Box 2", "box 2"}, {{"Box 10", "Box 2", 3}, {"Box 10", "box 2", 1}}));
    const Query all;
    // Natural order, and the two case variants keep the index's order.
    EXPECT_EQ(names(DeviceTableModel::rows(index, all, DeviceTableModel::initialOrder())),
              (std::vector<std::string>{"Box 2", "box 2", "Box 10"}));
    // Descending is not the ascending list reversed: "Box 2" and "box 2" compare equal by name, so
    // they stay in index order both ways.
    EXPECT_EQ(names(DeviceTableModel::rows(index, all, {{Column::name, false}})),
              (std::vector<std::string>{"Box 10", "Box 2", "box 2"}));
    // Counts as numbers, ties by the next key.
    EXPECT_EQ(names(DeviceTableModel::rows(index, all, {{Column::subsIn, false}, {Column::name, true}})),
              (std::vector<std::string>{"Box 2", "box 2", "Box 10"}));
    // Box 10 feeds 3 + 1 = 4 channels, the others none, and with no second key the tie keeps the
    // index order.
    EXPECT_EQ(names(DeviceTableModel::rows(index, all, {{Column::feedsOut, false}})),
              (std::vector<std::string>{"Box 10", "Box 2", "box 2"}));
    // Plain character codes: "B" before "b", "10" before "2".
    std::vector<DeviceRow> rows = DeviceTableModel::rows(index, all, {});
    // This index has no network, so the port texts are written into the rows by hand and sort is
    // called directly.
    for (DeviceRow& row : rows) row.port = row.name == "Box 10" ? "2 · 1G" : row.name == "Box 2" ? "10 · 1G" : "beyond 3";
    DeviceTableModel::sort(rows, {{Column::port, true}});
    EXPECT_EQ(names(rows), (std::vector<std::string>{"Box 2", "Box 10", "box 2"}));
}

TEST(DeviceTableModel, QueryFiltersTheRows) {
    PresetIndex index(patchrig::preset({"Stage Left", "Stage Right", "FOH"}, {}));
    // The match ignores case and finds "stage" inside the longer names.
    EXPECT_EQ(names(DeviceTableModel::rows(index, Query("stage"), DeviceTableModel::initialOrder())),
              (std::vector<std::string>{"Stage Left", "Stage Right"}));
    EXPECT_TRUE(DeviceTableModel::rows(index, Query("nothing here"), DeviceTableModel::initialOrder()).empty());
}

TEST(DeviceTableModel, CellTexts) {
    PresetIndex index(patchrig::preset({"A", "B"}, {{"A", "B", 2}}));
    const DeviceRow row(*index.device("B"), index);
    EXPECT_EQ(DeviceTableModel::text(row, Column::name), "B");
    // Rx and Tx count the channels a device has. B has 8 transmit channels although none of them
    // feeds anything.
    EXPECT_EQ(DeviceTableModel::text(row, Column::rx), "2");
    EXPECT_EQ(DeviceTableModel::text(row, Column::tx), "8");
    EXPECT_EQ(DeviceTableModel::text(row, Column::makerModel), "Halden IO-8");
    EXPECT_EQ(DeviceTableModel::text(row, Column::secondary), "—");
    EXPECT_EQ(DeviceTableModel::showItem(row), "Show B");
}

// Three degrees of knowledge: a record with a port, a record with just an address, and no record.
// Live IP needs only the address, while Switch and Port need a port.
TEST(DeviceTableModel, NetworkPlacementDashes) {
    PresetIndex index(patchrig::preset({"Placed", "Known", "Unknown"}, {}));
    auto source = std::make_shared<NetworkSource>();
    NetworkMatch match;
    match.source = source;
    NetworkInfo placed;
    placed.ip = "10.0.0.5";
    // The values go by position, unlike named initialisers, so changing the field order of
    // PortInfo would shift them. Here 3 is the port and 1000 the speed.
    placed.ports.push_back(PortInfo{"SW-1", "", 3, 1000, "", false, false, ""});
    handmatch::put(match, index.preset(), "Placed", placed);
    NetworkInfo known;
    known.ip = "10.0.0.6";
    handmatch::put(match, index.preset(), "Known", known);
    // Rows take their network cells from the index, so the match must be set before they are
    // built.
    index.setNetwork(match);
    // The index holds its devices in name order: Known, Placed, Unknown.
    const auto rows = DeviceTableModel::rows(index, Query(), {});
    // The checks below pick rows by position, so this order must hold first.
    ASSERT_EQ(names(rows), (std::vector<std::string>{"Known", "Placed", "Unknown"}));
    EXPECT_EQ(DeviceTableModel::text(rows[1], Column::switchName), "SW-1");
    EXPECT_EQ(DeviceTableModel::text(rows[1], Column::liveIP), "10.0.0.5");
    EXPECT_EQ(DeviceTableModel::text(rows[0], Column::switchName), "—");
    EXPECT_EQ(DeviceTableModel::text(rows[0], Column::port), "—");
    EXPECT_EQ(DeviceTableModel::text(rows[0], Column::liveIP), "10.0.0.6");
    EXPECT_EQ(DeviceTableModel::text(rows[2], Column::switchName), "—");
    EXPECT_EQ(DeviceTableModel::text(rows[2], Column::liveIP), "—");
}

}  // namespace
}  // namespace rigmere
