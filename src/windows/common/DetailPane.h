#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

namespace rigmere {

// The detail column: the ground and its drafting grid behind one page.
class DetailPane : public QWidget {
public:
    explicit DetailPane(QWidget* parent = nullptr);

    // Replaces the page shown (the old one is deleted).
    void setPage(QWidget* page);
    QWidget* page() const { return page_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* page_ = nullptr;
    // The ground with its grid at the pane's size, drawn once for each size
    // and appearance and then only copied: stroking the grid's hundreds of
    // hairlines again for every page shown and every row repainted kept the
    // window waiting tens of milliseconds each time.
    QImage ground_;
    QColor groundTone_, gridTone_;
};

}  // namespace rigmere
