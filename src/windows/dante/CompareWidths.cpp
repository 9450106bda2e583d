#include "windows/dante/CompareWidths.h"

#include <algorithm>
#include <thread>

#include "windows/common/ColumnFit.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {

namespace {

// How many changes are measured between two looks at whether a newer
// comparison was asked meanwhile.
constexpr size_t changesBetweenLooks = 1024;

}  // namespace

std::vector<double> CompareWidths::widest(const std::shared_ptr<const CompareRows>& rows,
                                          const std::vector<uint32_t>& shown, const std::vector<bool>& grows,
                                          std::function<void()> measured) {
    std::vector<double> out(grows.size(), 0);
    if (!rows) return out;
    const bool same = rows_.lock() == rows && grows_ == grows;
    if (!same) {
        rows_ = rows;
        grows_ = grows;
        widths_.reset();
        measuring_ = false;
        const uint64_t asked = ++*asked_;
        if (rows->changes().size() <= measuredAtOnceUpTo) {
            widths_ = measure(*rows, grows, CompareFaces::now(), *asked_, asked);
        } else {
            // Meanwhile the columns stand at their given widths; the rows show at once.
            measuring_ = true;
            ReadQueue::runFor(
                taker_,
                [this, rows, grows, faces = CompareFaces::now(), latest = asked_, asked]() -> ReadQueue::Then {
                    // Text outside the Latin letters is shaped, which gives
                    // the shaping thread a font cache of its own, let go
                    // when that thread ends: on a thread that ends with the
                    // measure, while the application's fonts are still
                    // there, not on the reading line, which lives until the
                    // process ends.
                    std::shared_ptr<const Widths> widths;
                    std::thread([&] { widths = measure(*rows, grows, faces, *latest, asked); }).join();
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
    for (uint32_t change : shown)
        for (size_t c = 0; c < columns; ++c) {
            double& most = out[widths_->columns[c]];
            most = std::max(most, widths_->each[size_t(change) * columns + c]);
        }
    return out;
}

std::shared_ptr<const CompareWidths::Widths> CompareWidths::measure(const CompareRows& rows,
                                                                    const std::vector<bool>& grows,
                                                                    const CompareFaces& faces,
                                                                    const std::atomic<uint64_t>& latest,
                                                                    uint64_t asked) {
    auto widths = std::make_shared<Widths>();
    for (size_t c = 0; c < grows.size() && c < ComparePageModel::allColumns.size(); ++c)
        if (grows[c]) widths->columns.push_back(c);
    const size_t count = rows.changes().size();
    widths->each.reserve(count * widths->columns.size());
    const Query none;
    for (size_t at = 0; at < count; ++at) {
        if (at % changesBetweenLooks == 0 && latest != asked) return nullptr;
        for (size_t column : widths->columns) {
            const PageCell cell = compareCell(rows, uint32_t(at), ComparePageModel::allColumns[column], none, faces);
            widths->each.push_back(neededLineWidth(shownText(cell.text), cell.font, faces.quickOf(cell.font)));
        }
    }
    return widths;
}

}  // namespace rigmere
