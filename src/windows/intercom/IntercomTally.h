#pragma once
#include <QWidget>

#include "util/ShownText.h"

namespace rigmere {

// The "Tally" badge of a key whose In-Use Tally is on: a dot and the word in
// the accent tone, always at its natural size.
class IntercomTally : public QWidget {
public:
    explicit IntercomTally(QWidget* parent = nullptr);

    static ShownText toolTipText();
    static QSizeF size();
    static void paint(QPainter& painter, const QPointF& topLeft);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace rigmere
