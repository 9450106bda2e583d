#pragma once
#include <QFont>
#include <QString>
#include <vector>

#include "util/ShownText.h"
#include "windows/common/VirtualList.h"

namespace rigmere::shell {

// The welcome window's failures: an item for each file of a request that
// could not be opened, its name first and its reason after, wrapped within
// the column and set apart from the next by a gap. It grows with its items
// up to a bounded height and scrolls beyond it, so every failure can be
// read whatever their count, and the drop zone above and the recent list
// below keep their room. Painted, one list for all items. An item picked by
// a click or the arrows is taken out by the copy keys, the context menu's
// Copy and (X11) the primary selection; the copy keys with none picked take
// every item, each name as read.
class WelcomeFailureList : public VirtualList, private VirtualListRows {
public:
    // The most height the list takes before it scrolls (about six lines),
    // and the least it gives up to the window's other parts (two).
    static constexpr int mostHeight = 104;
    static constexpr int leastHeight = 36;
    // The gap between two items.
    static constexpr double itemGap = 6;

    explicit WelcomeFailureList(QWidget* parent = nullptr);
    // The widget's height, beside the rows' heights below.
    using VirtualList::height;

    // Replaces the items; none hides the list.
    void setFailures(std::vector<ShownText> failures);
    const std::vector<ShownText>& failures() const { return failures_; }

    // Where item `index` stands in the viewport at the present scroll.
    QRectF itemRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The height the items take at `width`, at most `most`.
    int heightUpTo(int most, int width) const;

    // VirtualListRows
    int count() const override { return int(texts_.size()); }
    double height(int row, double width) const override;
    void paint(QPainter& painter, int row, const QRectF& rect, bool selected) const override;

    std::vector<ShownText> failures_;
    std::vector<QString> texts_;
    QFont font_;
};

}  // namespace rigmere::shell
