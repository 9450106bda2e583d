#include "windows/dante/TableWidths.h"

#include <algorithm>
#include <thread>

#include "windows/common/ColumnFit.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {

namespace {

// How many rows are measured between two looks at whether a newer table
// was asked meanwhile.
constexpr size_t rowsBetweenLooks = 1024;

}  // namespace

std::vector<double> TableWidths::widest(const std::shared_ptr<const void>& table, size_t count,
                                        const CellMaker& cells, const std::vector<uint32_t>& shown,
                                        const std::vector<bool>& grows, std::function<void()> measured) {
    std::vector<double> out(grows.size(), 0);
    if (!table) return out;
    const bool same = table_.lock() == table && grows_ == grows;
    if (!same) {
        table_ = table;
        grows_ = grows;
        widths_.reset();
        measuring_ = false;
        const uint64_t asked = ++*asked_;
        if (count <= measuredAtOnceUpTo) {
            widths_ = measure(count, cells(), grows, TableFaces::now(), *asked_, asked);
        } else {
            // Meanwhile the columns stand at their given widths; the rows show at once.
            measuring_ = true;
            ReadQueue::runFor(
                taker_,
                [this, table, count, cells, grows, faces = TableFaces::now(), latest = asked_,
                 asked]() -> ReadQueue::Then {
                    // Text outside the Latin letters is shaped, which gives
                    // the shaping thread a font cache of its own, let go
                    // when that thread ends: on a thread that ends with the
                    // measure, while the application's fonts are still
                    // there, not on the reading line, which lives until the
                    // process ends.
                    std::shared_ptr<const Widths> widths;
                    std::thread([&] { widths = measure(count, cells(), grows, faces, *latest, asked); }).join();
                    if (!widths) return {};
                    return [this, widths, latest, asked] {
                        if (*latest != asked) return;
                        widths_ = widths;
                        measuring_ = false;
                        if (auto then = std::move(measured_)) then();
                    };
                },
                ReadQueue::Lane::pages);
        }
    }
    if (!widths_) {
        measured_ = std::move(measured);
        return out;
    }
    const size_t columns = widths_->columns.size();
    for (uint32_t row : shown)
        for (size_t c = 0; c < columns; ++c) {
            double& most = out[widths_->columns[c]];
            most = std::max(most, widths_->each[size_t(row) * columns + c]);
        }
    return out;
}

std::shared_ptr<const TableWidths::Widths> TableWidths::measure(size_t count, const Cell& cell,
                                                                const std::vector<bool>& grows,
                                                                const TableFaces& faces,
                                                                const std::atomic<uint64_t>& latest, uint64_t asked) {
    auto widths = std::make_shared<Widths>();
    for (size_t c = 0; c < grows.size(); ++c)
        if (grows[c]) widths->columns.push_back(c);
    widths->each.reserve(count * widths->columns.size());
    for (size_t at = 0; at < count; ++at) {
        if (at % rowsBetweenLooks == 0 && latest != asked) return nullptr;
        for (size_t column : widths->columns) {
            const PageCell shown = cell(uint32_t(at), column, faces);
            widths->each.push_back(neededLineWidth(shownText(shown.text), shown.font, faces.quickOf(shown.font)));
        }
    }
    return widths;
}

}  // namespace rigmere
