#pragma once
#include <QWidget>
#include <vector>

#include "windows/dante/model/DevicePageModel.h"

namespace rigmere {

// The device page's grid of facts, caption over value, filled row by row in
// as many columns of 120 to 200 points as the width holds, or fewer when a
// fact would be cut in that many. One painted widget whose height follows
// its width.
class FactsGrid : public QWidget {
public:
    static constexpr double minColumn = 120, maxColumn = 200, columnGap = 8, rowGap = 8, captionGap = 2;

    explicit FactsGrid(std::vector<Fact> facts, QWidget* parent = nullptr);

    const std::vector<Fact>& facts() const { return facts_; }
    int columnsFor(int width) const;
    // The grid columns' widths across a width: even, at most the widest
    // allowed, save that room left in the row goes to facts that are cut,
    // in as many columns as cut the fewest facts.
    std::vector<double> columnWidths(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double factHeight() const;

    std::vector<Fact> facts_;
    std::vector<double> needs_;  // by fact: caption or value, whichever is wider
};

}  // namespace rigmere
