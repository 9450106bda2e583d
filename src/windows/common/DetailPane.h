#pragma once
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
};

}  // namespace rigmere
