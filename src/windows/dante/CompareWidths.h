#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "windows/dante/CompareCells.h"
#include "windows/dante/model/CompareRows.h"

class QObject;

namespace rigmere {

// The width each change's cells need in the compare page's table, in the
// columns that grow, measured once per comparison: a long comparison away
// from the window, in the pages' line, so that its arrival, the page
// opened again, a search or a category only take the widest of the rows
// shown. The Dante window keeps it across the page's visits.
class CompareWidths {
public:
    // Comparisons of up to this many changes are measured where asked, at once.
    static constexpr size_t measuredAtOnceUpTo = 2000;

    // `taker`: the window (or the page) whose pages ask; measures under way
    // when it goes are dropped.
    explicit CompareWidths(QObject* taker) : taker_(taker) {}

    // The widest cell of each of the table's columns among the changes
    // `shown` of `rows`, in the columns that `grows`, 0 in the others. A
    // long comparison not yet measured counts 0 everywhere, its measure is
    // begun, and `measured` runs once it has come (the latest `measured`
    // asked for those rows).
    std::vector<double> widest(const std::shared_ptr<const CompareRows>& rows, const std::vector<uint32_t>& shown,
                               const std::vector<bool>& grows, std::function<void()> measured);
    // Whether a comparison's measure is under way.
    bool measuring() const { return measuring_; }

private:
    // Per change, the width of each column that grows, in the columns' order.
    struct Widths {
        std::vector<size_t> columns;  // the table's columns measured
        std::vector<double> each;     // change by change, column by column
    };
    static std::shared_ptr<const Widths> measure(const CompareRows& rows, const std::vector<bool>& grows,
                                                 const CompareFaces& faces, const std::atomic<uint64_t>& latest,
                                                 uint64_t asked);

    QObject* taker_;
    std::weak_ptr<const CompareRows> rows_;  // the comparison measured or being measured
    std::vector<bool> grows_;
    std::shared_ptr<const Widths> widths_;   // none while it is measured
    bool measuring_ = false;
    std::function<void()> measured_;
    // The latest comparison asked: a measure begun for an earlier one gives up.
    std::shared_ptr<std::atomic<uint64_t>> asked_ = std::make_shared<std::atomic<uint64_t>>(0);
};

}  // namespace rigmere
