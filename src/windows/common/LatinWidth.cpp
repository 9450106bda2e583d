/*
 * Adds up per-character advances, read into a table once per font, so a row's width is estimated
 * without shaping; a small cache shares each table between callers.
 */
#include "windows/common/LatinWidth.h"

#include <QFontMetricsF>

namespace rigmere {
namespace {

// Latin letters up to the IPA block: no combining marks, no shaping beyond
// kerning and ligatures.
constexpr char32_t latinEnd = 0x250;

}  // namespace

LatinWidth::LatinWidth(const QFont& font) : advances_(latinEnd, 0.0f) {
    const QFontMetricsF metrics(font);
    // Control codes keep 0, which estimate() answers with none.
    for (char32_t c = 0x20; c < latinEnd; ++c)
        if (c < 0x7F || c >= 0xA0) advances_[c] = float(metrics.horizontalAdvance(QChar(char16_t(c))));
}

std::shared_ptr<const LatinWidth> LatinWidth::of(const QFont& font) {
    static std::vector<std::pair<QFont, std::shared_ptr<const LatinWidth>>> known;
    for (const auto& [face, widths] : known)
        if (face == font) return widths;
    // The face added first is dropped, however recently used; callers still holding its table keep
    // it alive.
    if (known.size() >= 16) known.erase(known.begin());
    known.emplace_back(font, std::make_shared<const LatinWidth>(font));
    return known.back().second;
}

std::optional<double> LatinWidth::estimate(std::string_view text) const {
    double width = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        char32_t c;
        if (byte < 0x80) {
            c = byte;
            ++pos;
        } else if ((byte & 0xE0) == 0xC0 && pos + 1 < text.size()) {
            // Bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, "é".
            c = (char32_t(byte & 0x1F) << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3F);
            pos += 2;
        } else {
            return std::nullopt;
        }
        // The range test comes first: two bytes can encode up to 0x7FF, past the table's end.
        if (c >= latinEnd || advances_[c] <= 0) return std::nullopt;
        width += advances_[c];
    }
    return width;
}

}  // namespace rigmere
