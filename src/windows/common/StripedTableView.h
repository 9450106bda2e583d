#pragma once
#include <QFont>
#include <array>
#include <QWidget>
#include <optional>
#include <vector>

#include "windows/common/LatinWidth.h"
#include "windows/common/model/StripedTable.h"

namespace rigmere {

// The striped table every window shows its lists in: a title band, a header
// band, one band per row (every second one shaded) or the empty text, all in
// one painted widget. It does not scroll; the page around it does, and only
// the rows in the exposed part are painted. Its height follows its width
// (cells wrap), so it answers heightForWidth.
class StripedTableView : public QWidget {
public:
    struct Cell {
        int row = -1;
        int column = -1;
        bool operator==(const Cell&) const = default;
    };

    explicit StripedTableView(QWidget* parent = nullptr);
    explicit StripedTableView(StripedTable table, QWidget* parent = nullptr);

    void setTable(StripedTable table);
    const StripedTable& table() const { return table_; }

    // Hit tests in widget coordinates: the row band under a point (title,
    // header and empty text are no row), and the cell under it.
    std::optional<int> rowAt(double y) const;
    std::optional<Cell> cellAt(const QPointF& point) const;
    // The band of a row, for scrolling to it.
    QRectF rowRect(int row) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Faces {
        QFont first, other, dash, title, note, emptyText;
    };
    struct LineMetrics {
        double ascent = 0, lineHeight = 0;
    };
    struct ColumnSpan {
        double x = 0, width = 0;
    };
    // Everything that depends on the width; rebuilt when the width changes.
    struct Layout {
        double width = -1;
        std::vector<ColumnSpan> columns;
        double bandWidth = 0;  // header and rows: the whole width, or only the fixed columns
        double titleHeight = 0, titleWidth = 0, headerHeight = 0, emptyHeight = 0;
        std::vector<double> rowTops;  // one per row and one past the last
        double height = 0;
    };

    const Layout& layoutFor(double width) const;
    std::vector<ColumnSpan> columnSpans(double width, double& bandWidth) const;
    double rowHeight(size_t row, const std::vector<ColumnSpan>& columns) const;
    int linesOf(size_t row, size_t column, double width) const;
    double cellWidth(size_t row, size_t column) const;
    double rowsTop(const Layout& layout) const { return layout.titleHeight + layout.headerHeight; }
    void paintTitle(QPainter& painter, const Layout& layout) const;
    void paintHeader(QPainter& painter, const Layout& layout) const;
    void paintRow(QPainter& painter, const Layout& layout, size_t row) const;

    StripedTable table_;
    Faces faces_;
    LineMetrics first_, other_, dash_;
    // Quick widths in the first column's face and in the others', for
    // estimating cell widths without shaping them.
    std::vector<LatinWidth> latinWidth_;
    // One-line widths of the cells by row and column: an estimate from the
    // character advances while `exact_` is false (Latin text), measured when
    // the estimate is too close to the column's width to decide.
    mutable std::vector<float> widths_;
    mutable std::vector<bool> exact_;
    mutable Layout layout_;
};

}  // namespace rigmere
