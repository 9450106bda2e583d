#pragma once
#include <QWidget>

#include "util/ShownText.h"

namespace rigmere {

// The notice a page shows in place of content it does not have: a symbol (an
// icon's name), a title and a description, centred in the space given.
class EmptyState : public QWidget {
public:
    EmptyState(const QString& symbol, const ShownText& title, const ShownText& description, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    const QString& description() const { return description_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString symbol_, title_, description_;
};

}  // namespace rigmere
