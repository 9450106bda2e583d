#pragma once
#include <string>
#include <vector>

#include "console/DigicoModel.h"
#include "console/EQMath.h"
#include "util/ShownText.h"

namespace rigmere {

// The texts of one strip's EQ panel below its plot: the legend keys, a row
// per filter pair and a box per EQ stage with its bands.
struct EQPanelModel {
    static constexpr char note[] =
        "Drawn from the session's settings with standard bell, shelf and 24 dB/oct filter shapes; the console's "
        "precise and classic Q shapes and dynamic EQ are not drawn.";

    struct LegendKey {
        enum class Tone { ink, selection, warn, inkFaint };
        ShownText label;
        Tone tone = Tone::ink;
        double width = 1.2;
        bool dashed = false;
        bool operator==(const LegendKey&) const = default;
    };
    struct FilterRow {
        ShownText name;
        ShownText highPass;  // "high-pass 80 Hz in"
        bool highIn = false;
        ShownText lowPass;
        bool lowIn = false;
        bool operator==(const FilterRow&) const = default;
    };
    struct BandRow {
        Colour colour;
        ShownText band, shape, frequency, gain, q;
        bool gainStrong = false;  // semibold: the gain does not read "0 dB"
        bool operator==(const BandRow&) const = default;
    };
    struct StageBox {
        ShownText name;
        bool isIn = false;
        std::vector<BandRow> bands;
        bool operator==(const StageBox&) const = default;
    };

    std::vector<LegendKey> legend;
    std::vector<FilterRow> filters;
    std::vector<StageBox> stages;

    explicit EQPanelModel(const DigicoEQSet& eq);

    static FilterRow filterRow(const ShownText& name, const DigicoFilters& filters);
    static BandRow bandRow(const DigicoBand& band);
    static std::string qText(float q);
};

}  // namespace rigmere
