#pragma once
#include <QProxyStyle>

class QStyleOptionToolButton;

namespace rigmere {

// The application's widget style: Qt's Fusion with the kit's own look where
// Fusion's would vanish on the sheet grounds. Scroll bars are slim, without
// arrow buttons or a trough, a rounded handle in the control border tone;
// check boxes, radio buttons, push buttons and fields are framed in that
// tone (at least 3:1 against the ground and the cell in both appearances),
// and a ticked box is filled with the accent. Tones are read while painting,
// so a change of appearance needs only a repaint.
class KitStyle : public QProxyStyle {
public:
    static constexpr int scrollBarExtent = 10;

    KitStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    // Before a label paints, its text is laid out in the windows' paragraph
    // direction (ParagraphDirection.h).
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

private:
    // A tool button whose click opens its menu: the text, then its own
    // arrow beside it.
    void drawMenuToolButton(const QStyleOptionToolButton& button, QPainter* painter, const QWidget* widget) const;
};

// Gives the running application the kit's look, once: the style above and
// the kit's sans face as every widget's font (search fields, file panels,
// alerts and menus included), the report fonts registered first.
void installKitLook();

}  // namespace rigmere
