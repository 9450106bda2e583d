#pragma once
#include <QWidget>

namespace rigmere {

// The drafting grid behind the pages: hairlines every `step` points from the
// top-left corner, in the palette's grid tone. Clicks pass through it.
class DraftingGrid : public QWidget {
public:
    static constexpr double defaultStep = 24;

    explicit DraftingGrid(QWidget* parent = nullptr, double step = defaultStep);

    // Lines at x = 0, step, 2·step … up to the width, the same for y. A step
    // that is not a positive number draws nothing (there would be no end).
    static void paint(QPainter& painter, const QSizeF& size, double step, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double step_;
};

}  // namespace rigmere
