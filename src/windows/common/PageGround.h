#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

namespace rigmere {

// The ground behind a window's pages: the sheet ground with the drafting
// grid over it. Put the page in its layout.
class PageGround : public QWidget {
public:
    explicit PageGround(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The ground with its grid at the widget's size, drawn once for each
    // size and appearance and then only copied: stroking the grid's
    // hundreds of hairlines again for every page shown and every row
    // repainted kept the window waiting tens of milliseconds each time, far
    // longer on a loaded machine.
    QImage ground_;
    QColor groundTone_, gridTone_;
};

}  // namespace rigmere
