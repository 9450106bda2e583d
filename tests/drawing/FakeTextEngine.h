#pragma once
#include <QStringList>

#include "drawing/TextEngine.h"

namespace rigmere::fakes {

// Every character is half the font size wide (plus the letter spacing), a
// line is 1.2 × the size high, and lines break between words, greedily. Round
// numbers make every page break in a test computable by hand.
class FakeTextEngine : public TextEngine {
public:
    static double charWidth(const QFont& font) { return font.pointSizeF() / 2 + font.letterSpacing(); }
    static double lineHeight(const QFont& font) { return font.pointSizeF() * 1.2; }

    LineMetrics measureLine(const QString& text, const QFont& font) const override {
        return {double(text.size()) * charWidth(font), font.pointSizeF() * 0.8, font.pointSizeF() * 0.2};
    }

    std::vector<double> wrapLines(const QString& text, const QFont& font, TextAlign, double width,
                                  const std::vector<TextCut::Span>& = {}) const override {
        const double cw = charWidth(font);
        std::vector<double> lines;
        for (const QString& paragraph : text.split(QChar::LineSeparator)) {
            double used = 0;
            bool open = false;
            for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const double w = double(word.size()) * cw;
                if (open && used + cw + w <= width) {
                    used += cw + w;
                    continue;
                }
                // A word wider than the line takes as many lines as it needs.
                const double wordLines = std::max(1.0, std::ceil(w / std::max(width, cw) - 1e-9));
                for (int i = 0; i < int(wordLines); ++i) lines.push_back(lineHeight(font));
                used = w - (wordLines - 1) * width;
                open = true;
            }
            if (!open) lines.push_back(lineHeight(font));
        }
        return lines;
    }
};

}  // namespace rigmere::fakes
