#pragma once
#include <QFont>
#include <memory>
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
    // The quick widths of a face, read once: every table reads the same few
    // faces, and reading a face's advances is not free.
    static std::shared_ptr<const LatinWidth> of(const QFont& font);

    // None for text outside the Latin letters (or with control
    // characters): such text must be laid out to be measured.
    std::optional<double> estimate(std::string_view utf8) const;
    // Whether an estimate surely fits in `width`, kerning and ligatures allowed for.
    static bool surelyFits(double estimate, double width) { return estimate * 1.05 + 2 <= width; }
    // Whether an estimate surely needs more than `width`, the same margin allowed for.
    static bool surelyOverflows(double estimate, double width) { return estimate * 0.95 - 2 > width; }

private:
    std::vector<float> advances_;
};

}  // namespace rigmere
