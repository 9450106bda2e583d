#pragma once
#include <QWidget>

namespace rigmere {

// The detail column: the ground and its drafting grid behind one page.
class ConsoleDetail : public QWidget {
public:
    explicit ConsoleDetail(QWidget* parent = nullptr);

    // Replaces the page shown (the old one is deleted).
    void setPage(QWidget* page);
    QWidget* page() const { return page_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* page_ = nullptr;
};

}  // namespace rigmere
