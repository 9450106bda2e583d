/*
 * Compares two texts in up to two passes: first on folded keys, then, if those tie, on composed
 * and lowercased text. Both passes use compareKeys, which walks code points in step and takes a
 * run of digits on both sides as one number.
 */
#include "util/NaturalOrder.h"

#include <utf8proc.h>

#include "util/Fold.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere {

namespace {

bool isDigit(char32_t cp) { return cp >= U'0' && cp <= U'9'; }

// Compares two digit runs by value: leading zeros ignored, then length, then digits.
int compareDigitRuns(std::u32string_view a, std::u32string_view b) {
    // One digit is kept, so "000" becomes "0" rather than an empty run.
    auto stripZeros = [](std::u32string_view s) {
        size_t i = 0;
        while (i + 1 < s.size() && s[i] == U'0') ++i;
        return s.substr(i);
    };
    auto x = stripZeros(a), y = stripZeros(b);
    // Without leading zeros the longer run is the larger number, so no conversion is needed and no
    // run can overflow: "010" against "9" becomes "10" against "9", two digits against one.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compareKeys(const std::u32string& a, const std::u32string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t i2 = i, j2 = j;
            while (i2 < a.size() && isDigit(a[i2])) ++i2;
            while (j2 < b.size() && isDigit(b[j2])) ++j2;
            int c = compareDigitRuns(std::u32string_view(a).substr(i, i2 - i), std::u32string_view(b).substr(j, j2 - j));
            if (c) return c;
            // Equal runs can differ in length, as "007" and "7" do, so each side moves to its own
            // end.
            i = i2;
            j = j2;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // When one text runs out first, the shorter sorts first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::u32string caseFoldedOnly(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        char32_t cp = utf8::next(s, pos);
        out.push_back(static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp))));
    }
    return out;
}

}  // namespace

int naturalCompare(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    // Primary: without case or diacritics; secondary: diacritics count.
    int primary = compareKeys(utf8::decode(foldedForOrder(a)), utf8::decode(foldedForOrder(b)));
    if (primary) return primary;
    // Can still give 0 for different bytes, as case and leading zeros never decide.
    return compareKeys(caseFoldedOnly(text::composed(a)), caseFoldedOnly(text::composed(b)));
}

}  // namespace rigmere
