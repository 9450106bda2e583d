#pragma once
#include <QFont>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "windows/common/LatinWidth.h"
#include "windows/common/VirtualList.h"
#include "windows/console/model/ConsoleLogPageModel.h"

namespace rigmere {

// The rows of the log page's list: one per line shown, painted on demand.
// A line's height is measured once per width and kept by the line, so a
// change of the filters only looks the heights up again; lines not yet
// measured are estimated from their characters. A row shows at most
// `mostRowLines` lines of its text, the last cut with "…", whatever the
// text's length; Copy gives the whole text.
class ConsoleLogRows : public VirtualListRows {
public:
    explicit ConsoleLogRows(const ConsoleLogPageModel& model);

    int count() const override { return int(model_.shown().size()); }
    double height(int row, double width) const override;
    bool estimates() const override { return true; }
    double estimate(int row, double width) const override;
    void paint(QPainter& painter, int row, const QRectF& rect, bool selected) const override;

    // The load chip's help text when `point` (in the row's coordinates) is on it.
    std::optional<ShownText> toolTip(int row, const QRectF& rect, const QPointF& point) const;
    // The line's text as the row shows it: its tabs kept, every other
    // control as U+FFFD.
    ShownText shownText(int row) const;
    QString copyText(int row) const;

    // How many lines were laid out to be measured, for the benchmark.
    long laidOut() const { return laidOut_; }

    // Each line's quick width in its face, none (negative) where it cannot
    // be told without laying the line out: what the estimates of a list of
    // millions of lines read, whatever the width. Made from a log on any
    // thread by what `advancesMaker` gives.
    using Advances = std::vector<float>;
    std::function<Advances(const ConsoleLog&)> advancesMaker() const;
    void setAdvances(std::shared_ptr<const Advances> advances) { estimator_.advances = std::move(advances); }
    const std::shared_ptr<const Advances>& advances() const { return estimator_.advances; }

    // A line's estimate from what it reads, none of it the window's: a long
    // list's estimates are made with its lines, away from the window.
    struct Estimator {
        LatinWidth regular, bold;
        double lineHeight = 0, stampHeight = 0;
        double averageAdvance = 0;  // of the bold face, the wider one
        std::shared_ptr<const Advances> advances;
        double operator()(const ConsoleLog& log, size_t line, double width) const;
    };
    const Estimator& estimator() const { return estimator_; }

    static constexpr double stampWidth = 160, kindWidth = 80, padX = 16, padY = 3.5, laneWidth = 5, chipGap = 10;

private:
    struct Geometry {
        double textX = 0, textWidth = 0;  // the text's column, less room for a load chip
    };
    Geometry geometry(const std::optional<ConsoleChip>& loadChip, double width) const;
    const QFont& textFace(bool semibold) const { return semibold ? bold_ : regular_; }

    const ConsoleLogPageModel& model_;
    QFont stamp_, regular_, bold_;
    LatinWidth regularWidth_, boldWidth_;
    double lineHeight_ = 0, stampHeight_ = 0;
    Estimator estimator_;  // its advances by line position; none until walked
    // By line position, the lines measured at `heightsWidth_`: only those that
    // came near the screen, a few screens' worth of a log of millions.
    mutable std::unordered_map<size_t, float> heights_;
    mutable double heightsWidth_ = -1;
    mutable long laidOut_ = 0;
};

}  // namespace rigmere
