#pragma once
#include <QFont>
#include <QWidget>
#include <array>
#include <vector>

#include "preset/Query.h"
#include "windows/console/model/ConsoleCuesModel.h"

namespace rigmere {

// The table of cues: a caption band, then a band per cue whose cells wrap
// in their columns, painted in one widget (the page scrolls it).
class ConsoleCuesTable : public QWidget {
public:
    explicit ConsoleCuesTable(QWidget* parent = nullptr);

    void setRows(std::vector<ConsoleCuesModel::Row> rows, Query query);
    const std::vector<ConsoleCuesModel::Row>& rows() const { return rows_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout {
        double width = -1;
        // Where each column starts, and the width its texts are laid out in.
        std::vector<double> columnX, columnWidth;
        double headerHeight = 0, height = 0;
        std::vector<double> rowTops;
    };
    const Layout& layoutFor(double width) const;
    static std::array<const ShownText*, 6> cells(const ConsoleCuesModel::Row& row);

    std::vector<ConsoleCuesModel::Row> rows_;
    Query query_;
    std::array<QFont, 6> fonts_;
    QFont emptyText_;
    mutable Layout layout_;
};

}  // namespace rigmere
