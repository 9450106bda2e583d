#pragma once
#include <QFont>
#include <optional>
#include <string_view>
#include <vector>

namespace rigmere {

// A quick width of Latin text in one font, from the advances of its
// characters: close enough to tell a text that fits a width by a margin
// from one that needs laying out, without shaping it. Long lists (a log of
// a hundred thousand lines) measure most rows this way.
class LatinWidth {
public:
    explicit LatinWidth(const QFont& font);

    // None for text outside the Latin letters (or with control
    // characters): such text must be laid out to be measured.
    std::optional<double> estimate(std::string_view utf8) const;
    // Whether an estimate surely fits in `width`, kerning and ligatures allowed for.
    static bool surelyFits(double estimate, double width) { return estimate * 1.05 + 2 <= width; }

private:
    std::vector<float> advances_;
};

}  // namespace rigmere
