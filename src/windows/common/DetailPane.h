#pragma once
#include <QWidget>

#include "windows/common/PageGround.h"

namespace rigmere {

// The detail column: the ground and its drafting grid behind one page.
class DetailPane : public PageGround {
public:
    explicit DetailPane(QWidget* parent = nullptr);

    // Replaces the page shown (the old one is deleted).
    void setPage(QWidget* page);
    QWidget* page() const { return page_; }

private:
    QWidget* page_ = nullptr;
};

}  // namespace rigmere
