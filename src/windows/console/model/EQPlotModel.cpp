/*
 * Turns an EQ set into grid lines, curves and band dots, in Hz and dB, which x and y then map into
 * a plot of a given size. The range is worked out first, since the grid, the curves, the dots and
 * y all depend on it. The mini model at the end keeps only the combined curve, scaled to -1 to 1.
 */
#include "windows/console/model/EQPlotModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/CFormat.h"

namespace rigmere {
namespace {

// One level per entry of EQMath::frequencies, matched by position, so a NaN is kept in its place
// rather than dropped. No sections gives a flat 0.
std::vector<double> curveOf(const std::vector<EQMath::Biquad>& sections, double range) {
    const auto& frequencies = EQMath::frequencies();
    std::vector<double> levels;
    levels.reserve(frequencies.size());
    for (double f : frequencies) {
        const double d = sections.empty() ? 0 : EQMath::response(sections, f);
        levels.push_back(std::isnan(d) ? d : std::clamp(d, -range, range));
    }
    return levels;
}

void addDots(std::vector<EQPlotModel::Dot>& dots, const std::optional<DigicoEQ>& eq, bool filled, double range) {
    if (!eq || !eq->isIn) return;
    for (const auto& band : eq->bands) {
        if (!EQMath::drawable(band)) continue;
        // A frequency of 0 or less has no place on a logarithmic axis. An infinite gain passes and
        // is clamped to the edge.
        if (!std::isfinite(band.frequency) || band.frequency <= 0 || std::isnan(band.gain)) continue;
        dots.push_back({band.frequency, std::clamp(double(band.gain), -range, range), EQWords::colour(band), filled});
    }
}

}  // namespace

// Bands count even when their stage is out, so switching a stage does not rescale the plot. A
// largest gain of -7.3 gives 8, if the two limits allow it.
double EQPlotModel::rangeOf(const DigicoEQSet& eq) {
    double peak = 0;
    for (const auto* stage : {&eq.sd, &eq.mustard}) {
        if (!*stage) continue;
        for (const auto& band : (*stage)->bands)
            if (std::isfinite(band.gain)) peak = std::max(peak, std::fabs(double(band.gain)));
    }
    return std::min(maxRange, std::max(minRange, std::ceil(peak)));
}

std::string EQPlotModel::frequencyLabel(double hz) {
    char text[32];
    // The division is cut to a whole number: 2000 reads "2k", but 1500 would read "1k".
    if (hz < 1000) std::snprintf(text, sizeof text, "%d", int(hz));
    else std::snprintf(text, sizeof text, "%dk", int(hz / 1000));
    return text;
}

std::string EQPlotModel::levelLabel(double dB) {
    // Handled apart because the format would give "+0".
    if (dB == 0) return "0";
    return console::cformat("%+.0f", dB);
}

EQPlotModel::EQPlotModel(const DigicoEQSet& eq) : range(rangeOf(eq)) {
    for (double f : {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000})
        frequencyLines.push_back({f, ShownText::worded(frequencyLabel(f))});
    // From −R in steps of 6: the grid need not pass through 0.
    for (double d = -range; d < range; d += 6) levelLines.push_back({d, ShownText::worded(levelLabel(d))});
    // The loop stops short of the top. Range 12 gives -12, -6, 0, 6 and then 12 here; range 14
    // ends at 10, as 28 is no multiple of 6.
    if (std::fmod(2 * range, 6) == 0) levelLines.push_back({range, ShownText::worded(levelLabel(range))});

    const EQPicture picture(eq);
    for (const auto& stage : picture.stages()) {
        if (!stage.isIn || stage.sections.empty()) continue;
        // Colour and dashes hang on the stage names EQPicture gives, so new names there must still
        // fit these tests.
        const bool mustard = stage.name.rfind("Mustard", 0) == 0;
        const bool dashed = stage.name == "Filters" || stage.name.find("filters") != std::string::npos;
        stages.push_back({mustard, dashed, curveOf(stage.sections, range)});
    }
    if (picture.anyIn()) combined = Curve{false, false, curveOf(picture.all(), range)};
    addDots(dots, eq.sd, true, range);
    addDots(dots, eq.mustard, false, range);
}

double EQPlotModel::x(double frequency, double w) const {
    const double width = w - left - right;
    // The axis spans three decades from 20 Hz, hence the 3: 200 Hz lies a third of the way across.
    return left + width * (std::log10(frequency) - std::log10(20.0)) / 3;
}

double EQPlotModel::y(double dB, double h) const {
    const double height = h - top - bottom;
    // 0 dB falls in the middle and +range on the top margin, as y grows downwards.
    return (height / 2 + top) - (height / 2) * (std::clamp(dB, -range, range) / range);
}

EQMiniModel::EQMiniModel(const DigicoEQSet& eq) {
    const EQPicture picture(eq);
    if (!picture.anyIn()) return;
    const auto sections = picture.all();
    for (double f : EQMath::frequencies()) {
        const double d = EQMath::response(sections, f);
        if (std::isnan(d)) {
            levels.push_back(d);
            continue;
        }
        if (std::fabs(d) > 0.05) shapes = true;
        // Levels beyond the span end at 1 or -1; half the span gives 0.5.
        levels.push_back(d > span ? 1 : std::max(d, -span) / span);
    }
}

}  // namespace rigmere
