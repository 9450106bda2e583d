#pragma once
#include <QAbstractScrollArea>
#include <functional>
#include <optional>
#include <vector>

namespace rigmere {

// What a VirtualList shows: a count of rows, each measured and painted on
// demand. Long logs (tens of thousands of lines) stay fast because the list
// measures each row once per width and paints only the rows in view.
class VirtualListRows {
public:
    virtual ~VirtualListRows() = default;
    virtual int count() const = 0;
    // The row's height at a width; asked once per row and width.
    virtual double height(int row, double width) const = 0;
    virtual void paint(QPainter& painter, int row, const QRectF& rect, bool selected) const = 0;
};

// A scrolling list of rows of differing heights, painted by its rows object.
// The heights are cached, and summed once, for the width they were measured at.
class VirtualList : public QAbstractScrollArea {
public:
    explicit VirtualList(QWidget* parent = nullptr);

    // The rows object stays the caller's and must outlive its use here.
    void setRows(const VirtualListRows* rows);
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

    // How many row heights have been measured since the rows were set; the
    // cache at work, for the benchmark and tests.
    long measuredRows() const { return measured_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Measures when the width differs from the one measured at; the heights
    // are only asked for when something needs them.
    void measure() const;
    void updateScrollBar();
    void press(int row, Qt::KeyboardModifiers modifiers);
    // The first row from `from` on, going by `step` (1 or -1), that the keys
    // may land on; none past either end.
    std::optional<int> selectableFrom(int from, int step) const;

    const VirtualListRows* rows_ = nullptr;
    mutable std::vector<double> tops_;  // one per row and one past the last
    mutable double measuredWidth_ = -1;
    std::optional<int> selected_;
    mutable long measured_ = 0;
};

}  // namespace rigmere
