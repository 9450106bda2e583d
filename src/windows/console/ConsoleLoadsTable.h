#pragma once
#include <QFont>
#include <QWidget>
#include <optional>
#include <vector>

#include "windows/console/model/ConsoleLoadsModel.h"

namespace rigmere {

// The framed table of session loads: a title band with the count, the
// captions, then a band per load, painted in one widget (the page scrolls it);
// only the rows in view are worded.
class ConsoleLoadsTable : public QWidget {
public:
    explicit ConsoleLoadsTable(const ConsoleLoadsModel& model, QWidget* parent = nullptr);

    // After the model it shows changed its rows.
    void modelChanged();
    // The whole text of a cell or remark cut on its one line; none where it shows whole.
    std::optional<ShownText> toolTipAt(const QPointF& point) const;
    // Where a row starts; for the row after the last, where the rows end.
    double rowTop(size_t row) const { return layoutFor(width()).rowTops.at(row); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Layout {
        double width = -1;
        double titleHeight = 0, headerHeight = 0, height = 0;
        std::vector<double> rowTops;
    };
    const Layout& layoutFor(double width) const;
    double rowHeight(size_t row) const;
    double flexibleWidth(double width) const;

    const ConsoleLoadsModel& model_;
    QFont stamp_, text_, remark_, title_, note_, emptyText_;
    mutable Layout layout_;
    // By stamp pattern and role; negative: not yet measured.
    mutable std::vector<double> heights_;
};

}  // namespace rigmere
