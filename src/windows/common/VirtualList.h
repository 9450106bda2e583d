#pragma once
#include <QAbstractScrollArea>
#include <functional>
#include <optional>
#include <vector>

#include "windows/common/model/RowHeights.h"

namespace rigmere {

// What a VirtualList shows: a count of rows, each measured and painted on
// demand. Long logs (tens of thousands of lines) stay fast because the list
// measures exactly only the rows near the screen, once per width, takes a
// cheap estimate for the others and paints only the rows in view.
class VirtualListRows {
public:
    virtual ~VirtualListRows() = default;
    virtual int count() const = 0;
    // The row's height at a width; asked once per row and width, when the
    // row comes near the screen.
    virtual double height(int row, double width) const = 0;
    // Whether the rows give quick guesses at their heights: then every row
    // is estimated when the rows or the width change, and only the rows near
    // the screen are measured. Lists of a few rows need none: each of their
    // rows is measured at once.
    virtual bool estimates() const { return false; }
    // A quick guess at the row's height, for the rows far from the screen
    // (the scroll bar's length); it lays out no text.
    virtual double estimate(int row, double width) const { return height(row, width); }
    virtual void paint(QPainter& painter, int row, const QRectF& rect, bool selected) const = 0;
};

// A scrolling list of rows of differing heights, painted by its rows object.
// The heights are cached for the width they were measured at: estimated for
// every row, measured exactly as rows come near the screen.
class VirtualList : public QAbstractScrollArea {
public:
    explicit VirtualList(QWidget* parent = nullptr);

    // The rows object stays the caller's and must outlive its use here.
    void setRows(const VirtualListRows* rows);
    // As setRows, with every row's height estimated already, away from the
    // window, as a list of millions of rows needs: taken as they are while the
    // list measures at their width. Rows that overflow the list bring its bar
    // at once, so estimates made for the width the bar leaves
    // (`overflowingRowsWidth`) are the ones taken.
    void setRows(const VirtualListRows* rows, RowHeights estimated);
    // The width a list `listWidth` wide measures its rows at while they
    // overflow it.
    double overflowingRowsWidth(int listWidth) const;
    // After the rows object changed its rows: measures again.
    void rowsChanged();

    std::optional<int> rowAt(const QPoint& viewportPoint) const;
    QRectF rowRect(int row) const;  // in the list's content coordinates
    void scrollToRow(int row);

    std::optional<int> selectedRow() const { return selected_; }
    void setSelectedRow(std::optional<int> row);

    // Called with the row clicked (selecting it) and the row double-clicked.
    std::function<void(int)> onSelect;
    std::function<void(int)> onActivate;
    // Set, the arrow keys, Home and End step over the rows it refuses (the
    // headers of a grouped list), as a sidebar's keys do.
    std::function<bool(int)> isSelectable;

    // A list whose owner keeps the selection itself (several rows, known by
    // an identity that outlives a change of filter) sets both: clicks and
    // arrow keys go to `onPress` with the keyboard modifiers, the list only
    // remembers the row last pressed, and a row paints as selected when
    // `isSelected` says so.
    std::function<void(int, Qt::KeyboardModifiers)> onPress;
    std::function<bool(int)> isSelected;

    // How many row heights have been measured exactly since the rows were
    // set; the cache at work, for the benchmark and tests.
    long measuredRows() const { return measured_; }
    // How many rows were estimated on the window's thread since the rows
    // were set, for tests.
    long estimatedRows() const { return estimatedHere_; }

    // The menu key's context menu is placed where this says the cursor is:
    // the selected row, as the list's own point, not the list's middle.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Estimates every row when the width differs from the one measured at
    // or the rows changed; the heights are only asked for when something
    // needs them.
    void measure() const;
    // Measures exactly the rows in view and a little below; true when a
    // height changed.
    bool measureInView() const;
    double exactHeight(size_t row) const;
    void dropEstimated() const;
    void updateScrollBar();
    void updateRange();
    void press(int row, Qt::KeyboardModifiers modifiers);
    // The first row from `from` on, going by `step` (1 or -1), that the keys
    // may land on; none past either end.
    std::optional<int> selectableFrom(int from, int step) const;

    const VirtualListRows* rows_ = nullptr;
    mutable RowHeights heights_;
    mutable std::optional<RowHeights> estimated_;  // made away, not yet taken
    mutable bool stale_ = true;  // the rows changed since they were estimated
    bool anchoring_ = false;
    std::optional<int> selected_;
    mutable long measured_ = 0;
    mutable long estimatedHere_ = 0;
};

}  // namespace rigmere
