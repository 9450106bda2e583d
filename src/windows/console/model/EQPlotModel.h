#pragma once
#include <optional>
#include <string>
#include <vector>

#include "console/DigicoModel.h"
#include "console/EQMath.h"
#include "util/ShownText.h"

namespace rigmere {

// What the full EQ plot draws, worked out once from a strip's EQ set: the
// dB range, the grid, a curve per switched-in stage, the combined curve and
// the band dots. The view only maps it onto its size.
struct EQPlotModel {
    // Plenty for any real EQ; a gain read from corrupt float bits must not
    // make the level grid run away.
    static constexpr double maxRange = 96;
    static constexpr double minRange = 18;
    static constexpr double left = 44, right = 8, top = 8, bottom = 22;

    struct GridLine {
        double value = 0;  // Hz or dB
        ShownText label;
        bool operator==(const GridLine&) const = default;
    };
    struct Curve {
        bool mustard = false;
        bool dashed = false;
        // One level per response frequency, clamped to ±range; NaN where
        // the response is not a number (the path skips that point).
        std::vector<double> levels;
    };
    struct Dot {
        double frequency = 0;
        double gain = 0;  // clamped to ±range
        Colour colour;
        bool filled = true;  // SD filled, Mustard outlined
        bool operator==(const Dot&) const = default;
    };

    double range = minRange;
    std::vector<GridLine> frequencyLines;
    std::vector<GridLine> levelLines;
    std::vector<Curve> stages;
    std::optional<Curve> combined;
    std::vector<Dot> dots;

    explicit EQPlotModel(const DigicoEQSet& eq);

    // R: at least 18 dB, the largest finite band gain rounded up, at most 96.
    static double rangeOf(const DigicoEQSet& eq);
    static std::string frequencyLabel(double hz);
    static std::string levelLabel(double dB);

    // Plot coordinates for a canvas of width w and height h.
    double x(double frequency, double w) const;
    double y(double dB, double h) const;
};

// The 72 by 24 thumbnail: the combined curve scaled to ±18 dB.
struct EQMiniModel {
    static constexpr double width = 72, height = 24, span = 18;
    // One value per response frequency in −1…1 (NaN: skipped); empty when
    // no stage is in.
    std::vector<double> levels;
    bool shapes = false;  // stroke in ink, else faint

    explicit EQMiniModel(const DigicoEQSet& eq);
};

}  // namespace rigmere
