#pragma once
#include <QLayout>
#include <vector>

namespace rigmere {

// Lays its widgets out left to right at their size hints, starting a new row
// when the next one would pass the right edge: the rows of stat tiles, and a
// page's row of controls that a narrow window cannot hold on one line.
class TileFlowLayout : public QLayout {
public:
    explicit TileFlowLayout(QWidget* parent = nullptr, double horizontalSpacing = 10, double verticalSpacing = 10);
    ~TileFlowLayout() override;

    // Items of unequal heights stand on their row's middle, not its top.
    void setCentredRows(bool on) { centredRows_ = on; }
    // The last item stands at the right edge of its row, as after a
    // flexible space (a count closing a row of controls).
    void setLastAtRightEdge(bool on) { lastAtRightEdge_ = on; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures when `place` is false) and
    // returns the height used.
    int arrange(const QRect& rect, bool place) const;

    std::vector<QLayoutItem*> items_;
    int horizontal_, vertical_;
    bool centredRows_ = false;
    bool lastAtRightEdge_ = false;
};

}  // namespace rigmere
