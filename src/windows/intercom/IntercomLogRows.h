#pragma once
#include <QFont>

#include "windows/common/VirtualList.h"
#include "windows/intercom/model/IntercomLogModel.h"

#include "util/ShownText.h"

namespace rigmere {

// The unit log's rows: one line each, in four columns, painted on demand.
// Every row is one line high, so heights cost nothing to measure.
class IntercomLogRows : public VirtualListRows {
public:
    explicit IntercomLogRows(const IntercomLogModel& model);

    int count() const override { return int(model_.shown().size()); }
    double height(int, double) const override { return rowHeight_; }
    void paint(QPainter& painter, int row, const QRectF& rect, bool selected) const override;

    // The columns' left edges and widths, the last taking the rest. A column
    // is never narrower than its title in the header band.
    static constexpr double padX = 10, titleGap = 8;
    static double width(int column);
    static double left(int column);
    // The log line under a point of a row, for its tooltip: the whole text.
    const LogLine* line(int row) const;
    // A cell's text as the row shows it (columns 0 to 3: time, level, from,
    // line): every control but the tab as U+FFFD.
    ShownText shownCell(int row, int column) const;

private:
    const IntercomLogModel& model_;
    QFont mono_, monoMedium_, text_;
    double rowHeight_ = 0;
};

// The band of column titles over the rows.
class IntercomLogHeader : public QWidget {
public:
    explicit IntercomLogHeader(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace rigmere
