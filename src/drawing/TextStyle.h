#pragma once
#include <QColor>
#include <QFont>

#include "drawing/Ink.h"

namespace rigmere {

enum class TextAlign { left, center, right, justified, natural };

// One style of report text. The presets are built once, on first use, from
// the report fonts.
struct TextStyle {
    QFont font;
    QColor color = Ink::ink();
    TextAlign align = TextAlign::left;
    double tracking = 0;      // extra points after every letter
    bool uppercase = false;   // drawn upper-cased
    bool singleLine = false;  // one line cut with an ellipsis instead of wrapping

    TextStyle with(TextAlign newAlign) const {
        TextStyle copy = *this;
        copy.align = newAlign;
        return copy;
    }

    bool operator==(const TextStyle&) const = default;

    static const TextStyle& title();
    static const TextStyle& subtitle();
    static const TextStyle& body();
    static const TextStyle& bodyMuted();
    static const TextStyle& band();
    static const TextStyle& bandNote();
    static const TextStyle& subhead();
    static const TextStyle& colHead();
    static const TextStyle& cell();
    static const TextStyle& cellStrong();
    static const TextStyle& cellMuted();
    static const TextStyle& cellWarn();
    static const TextStyle& cellAdded();
    static const TextStyle& cellRemoved();
    static const TextStyle& kvKey();
    static const TextStyle& kvValue();
    static const TextStyle& factNumber();
    static const TextStyle& factLabel();
    static const TextStyle& running();
    static const TextStyle& runningRight();
    static const TextStyle& footer();
    static const TextStyle& footerCenter();
    static const TextStyle& footerRight();
};

}  // namespace rigmere
