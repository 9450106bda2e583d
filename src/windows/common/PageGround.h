#pragma once
#include <QWidget>

namespace rigmere {

// The ground behind a window's pages: the sheet ground with the drafting
// grid over it. Put the page in its layout.
class PageGround : public QWidget {
public:
    explicit PageGround(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace rigmere
