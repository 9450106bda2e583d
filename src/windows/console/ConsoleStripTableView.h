#pragma once
#include <QFont>
#include <QWidget>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "console/ConsoleIndex.h"
#include "windows/console/model/ConsoleStripTableModel.h"
#include "windows/console/model/EQPlotModel.h"

namespace rigmere {

// The table of console strips: a title band, a caption band and one band
// per strip with its texts, chips and EQ thumbnail, all in one painted
// widget. It does not scroll up and down (the page does) and only the rows
// in the exposed part are painted; it is never narrower than its fixed
// columns, so a narrow page scrolls sideways rather than cut them off.
class ConsoleStripTableView : public QWidget {
public:
    ConsoleStripTableView(ConsoleStripTableModel model, const ConsoleIndex& index, QWidget* parent = nullptr);

    const ConsoleStripTableModel& model() const { return model_; }

    // Called with the strip id of the row whose EQ thumbnail is clicked.
    std::function<void(int64_t stripId)> openEQ;

    // Where a row's EQ thumbnail lies, and the tooltip at a point: a chip's
    // or the EQ's help, or the whole text of a cut cell, caption or note.
    QRectF eqRect(int row) const;
    // A row's band within one column.
    QRectF cellRect(int row, size_t column) const;
    std::optional<ShownText> toolTipAt(const QPointF& point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double smallestFlexible = 120;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Span {
        double x = 0, width = 0;
    };
    struct Layout {
        double width = -1;
        std::vector<Span> columns;
        double titleHeight = 0, headerHeight = 0, emptyHeight = 0, height = 0;
        std::vector<double> rowTops;  // one per row and one past the last
    };
    struct Chipped {
        QRectF rect;
        ShownText help;
    };

    const Layout& layoutFor(double width) const;
    // What a cell's text and chip take on one line; measured once per cell.
    double oneLineWidth(const ConsoleStripTableModel::Cell& cell) const;
    double cellHeight(const ConsoleStripTableModel::Cell& cell, double width) const;
    double rowsTop(const Layout& layout) const { return layout.titleHeight + layout.headerHeight; }
    std::optional<int> rowAt(double y) const;
    // Paints one cell centred in its band; returns where its chip went.
    std::optional<Chipped> paintCell(QPainter* painter, const ConsoleStripTableModel::Cell& cell, const Span& span,
                                     double top, double bottom, const EQMiniModel& mini) const;
    const QFont& textFace(const ConsoleStripTableModel::Cell& cell) const;
    // The whole text of a cell shown cut in its column; none when it shows whole.
    std::optional<ShownText> cutText(const ConsoleStripTableModel::Cell& cell, const Span& span) const;

    ConsoleStripTableModel model_;
    // Worked out once per table: the thumbnails are painted many times.
    std::vector<EQMiniModel> minis_;
    QFont number_, name_, text_, dash_, title_, note_, emptyText_;
    mutable Layout layout_;
    mutable std::unordered_map<const ConsoleStripTableModel::Cell*, double> oneLineWidths_;
};

}  // namespace rigmere
