#pragma once
#include <QWidget>

#include "util/ShownText.h"
#include "windows/common/Tone.h"

namespace rigmere {

// A drafting caption: the text upper-cased (fully: "straße" is "STRASSE"),
// in the semibold mono face with 1 point of letter spacing, on one line.
class DraftLabel : public QWidget {
public:
    static constexpr double defaultSize = 8.5;

    explicit DraftLabel(const ShownText& text, Tone::Choice color = Tone::inkFaint, double size = defaultSize,
                        QWidget* parent = nullptr);

    QString text() const { return caption_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    // The same caption for widgets that paint their own: the text as shown,
    // its face, its one-line height, and painting it in a rectangle (cut
    // with an ellipsis when wider, baseline at the rectangle's top plus the
    // face's ascent). width() and paint() take a caption made by caption().
    static QString caption(const ShownText& text);
    static QFont font(double size = defaultSize);
    static double height(double size = defaultSize);
    // The whole caption's one-line width, rounded up: what a column needs
    // under a header for its title to show uncut.
    static double width(const QString& caption, double size = defaultSize);
    static void paint(QPainter& painter, const QRectF& rect, const QString& caption, const QColor& color,
                      double size = defaultSize);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    Tone::Choice color_;
    double size_;
};

}  // namespace rigmere
