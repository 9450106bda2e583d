#pragma once
#include <QWidget>

#include "util/ShownText.h"

#include "windows/common/Tone.h"

namespace rigmere {

// A small badge with a short text: filled (the colour at 28 % behind ink
// text) or outlined (text in the colour, no fill), framed by a 1-point
// rounded line in the colour.
class TextChip : public QWidget {
public:
    explicit TextChip(const ShownText& text, Tone::Choice color = Tone::warn, bool filled = true,
                      QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // For views that paint many badges (table cells, log rows) themselves.
    static QSizeF size(const ShownText& text);
    static void paint(QPainter& painter, const QPointF& topLeft, const ShownText& text, const QColor& color,
                      bool filled);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ShownText text_;
    Tone::Choice color_;
    bool filled_;
};

}  // namespace rigmere
