#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "windows/dante/PageTable.h"
#include "windows/dante/TableFaces.h"

class QObject;

namespace rigmere {

// The width each row's cells need in a page's table, in the columns that
// grow, measured once per table: a long one away from the window, in the
// pages' line, so that its arrival, the page opened again, a search or a
// filter only take the widest of the rows shown. A window keeps one per
// page across the page's visits.
class TableWidths {
public:
    // Tables of up to this many rows are measured where asked, at once.
    static constexpr size_t measuredAtOnceUpTo = 2000;

    // What a row's cell shows, unmarked by any search: made from what the
    // maker holds, never the window's, as it may be called away from it.
    using Cell = std::function<PageCell(uint32_t row, size_t column, const TableFaces& faces)>;
    // Made where the measure runs, so that what the cells are worded from
    // (a model of the whole table, say) is made there too.
    using CellMaker = std::function<Cell()>;

    // `taker`: the window (or the page) whose pages ask; measures under way
    // when it goes are dropped.
    explicit TableWidths(QObject* taker) : taker_(taker) {}

    // The widest cell of each of the table's columns among the rows `shown`
    // of the table `table` (of `count` rows, whose cells `cells` makes), in
    // the columns that `grows`, 0 in the others. `table` tells the tables
    // apart: the same one again is not measured again. A long table not yet
    // measured counts 0 everywhere, its measure is begun, and `measured` runs
    // once it has come (the latest `measured` asked for that table).
    std::vector<double> widest(const std::shared_ptr<const void>& table, size_t count, const CellMaker& cells,
                               const std::vector<uint32_t>& shown, const std::vector<bool>& grows,
                               std::function<void()> measured);
    // Whether a table's measure is under way.
    bool measuring() const { return measuring_; }

private:
    // Per row, the width of each column that grows, in the columns' order.
    struct Widths {
        std::vector<size_t> columns;  // the table's columns measured
        std::vector<double> each;     // row by row, column by column
    };
    static std::shared_ptr<const Widths> measure(size_t count, const Cell& cell, const std::vector<bool>& grows,
                                                 const TableFaces& faces, const std::atomic<uint64_t>& latest,
                                                 uint64_t asked);

    QObject* taker_;
    std::weak_ptr<const void> table_;  // the table measured or being measured
    std::vector<bool> grows_;
    std::shared_ptr<const Widths> widths_;  // none while it is measured
    bool measuring_ = false;
    std::function<void()> measured_;
    // The latest table asked: a measure begun for an earlier one gives up.
    std::shared_ptr<std::atomic<uint64_t>> asked_ = std::make_shared<std::atomic<uint64_t>>(0);
};

}  // namespace rigmere
