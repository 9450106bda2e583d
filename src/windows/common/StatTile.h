#pragma once
#include <QWidget>

#include "util/ShownText.h"

namespace rigmere {

// One figure over its caption in a framed cell, 148 points wide. Callers
// format the value (a count, a name, "—"); `warn` draws value and caption in
// the warning tone; `small` sets the value smaller, for words.
class StatTile : public QWidget {
public:
    StatTile(const ShownText& value, const ShownText& label, bool warn, bool small, QWidget* parent = nullptr);

    const QString& value() const { return value_; }
    bool isWarn() const { return warn_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString value_;
    QString caption_;
    bool warn_;
    bool small_;
};

}  // namespace rigmere
