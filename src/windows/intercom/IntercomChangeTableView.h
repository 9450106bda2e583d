#pragma once
#include <QFont>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "windows/common/LatinWidth.h"
#include "windows/intercom/model/IntercomComparePageModel.h"

namespace rigmere {

// The table of changes on the compare page, painted in one widget: a header
// band, one band per change shown (the stripes as the page model gives
// them), or the line that no change matches. The page around it scrolls;
// only the rows in the exposed part are laid out and painted. A row's
// "What" cell is a link when the row has a target.
class IntercomChangeTableView : public QWidget {
public:
    static constexpr int columnCount = 7;
    enum Column { change, part, dept, what, field, before, after };

    explicit IntercomChangeTableView(QWidget* parent = nullptr);

    void setRows(std::vector<IntercomComparePageModel::Row> rows, Query query);
    const std::vector<IntercomComparePageModel::Row>& rows() const { return rows_; }
    // Called with a row's target when its "What" cell is clicked.
    std::function<void(const IntercomItem&)> open;

    // Hit tests in widget coordinates.
    std::optional<int> rowAt(double y) const;
    std::optional<IntercomItem> linkAt(const QPointF& point) const;
    QRectF cellRect(int row, Column column) const;
    // The whole text of a cell cut at its most lines; none where it shows whole.
    std::optional<ShownText> toolTipAt(const QPointF& point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Layout {
        double width = -1;
        std::array<double, columnCount> x{}, w{};
        double headerHeight = 0, emptyHeight = 0;
        std::vector<double> rowTops;  // one per row and one past the last
        double height = 0;
    };
    struct Face {
        QFont font;
        double ascent = 0, lineHeight = 0;
        int maxLines = 0;  // 0: no limit
    };

    const Layout& layoutFor(double width) const;
    double rowHeight(size_t row, const Layout& layout) const;
    int linesOf(const ShownText& text, int column, double width) const;
    static const ShownText& textOf(const IntercomComparePageModel::Row& row, int column, ShownText& scratch);
    void paintRow(QPainter& painter, const Layout& layout, size_t row) const;

    std::vector<IntercomComparePageModel::Row> rows_;
    Query query_;
    std::array<Face, columnCount> faces_;
    Face dash_;
    QFont emptyFont_;
    // Quick widths per column face, to tell one-line cells without laying them out.
    std::vector<LatinWidth> latin_;
    mutable Layout layout_;
};

}  // namespace rigmere
