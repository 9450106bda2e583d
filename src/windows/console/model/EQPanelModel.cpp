/*
 * Words one strip's EQ settings for the panel below the plot. The constructor fills the legend,
 * the filter rows and the stage boxes, SD before Mustard, and leaves out what the set does not
 * hold.
 */
#include "windows/console/model/EQPanelModel.h"

#include <cmath>

#include "console/CFormat.h"

namespace rigmere {

EQPanelModel::EQPanelModel(const DigicoEQSet& eq) {
    using Tone = LegendKey::Tone;
    legend.push_back({"All that is in", Tone::ink, 2.2, false});
    legend.push_back({"SD", Tone::selection, 1.2, false});
    // One key stands for both Mustard parts, and their presence is enough, in or out.
    if (eq.mustard || eq.mustardFilters) legend.push_back({"Mustard", Tone::warn, 1.2, false});
    legend.push_back({"filters dashed", Tone::inkFaint, 1.2, true});

    if (eq.filters) filters.push_back(filterRow("SD filters", *eq.filters));
    if (eq.mustardFilters) filters.push_back(filterRow("Mustard filters", *eq.mustardFilters));

    // A stage that is out still gets its box with all its bands; isIn carries the difference.
    auto box = [&](const ShownText& name, const DigicoEQ& stage) {
        StageBox out{name, stage.isIn, {}};
        for (const auto& band : stage.bands) out.bands.push_back(bandRow(band));
        stages.push_back(std::move(out));
    };
    if (eq.sd) box("SD EQ", *eq.sd);
    if (eq.mustard) box("Mustard EQ", *eq.mustard);
}

EQPanelModel::FilterRow EQPanelModel::filterRow(const ShownText& name, const DigicoFilters& f) {
    auto state = [](bool in) { return in ? ShownText(" in") : ShownText(" out"); };
    return {name, "high-pass " + ShownText::worded(EQWords::hz(f.hpf)) + state(f.hpfIn), f.hpfIn,
            "low-pass " + ShownText::worded(EQWords::hz(f.lpf)) + state(f.lpfIn), f.lpfIn};
}

// The settings in the EQ's own words and figures.
EQPanelModel::BandRow EQPanelModel::bandRow(const DigicoBand& band) {
    // The strong mark ignores the sign, so a cut counts like a boost: -3 is strong, 0.004 is not.
    return {EQWords::colour(band),
            ShownText::worded(EQWords::band(band)),
            ShownText::worded(EQWords::shape(band)),
            ShownText::worded(EQWords::hz(band.frequency)),
            ShownText::worded(EQWords::gain(band.gain)),
            ShownText::worded(qText(band.q)),
            std::fabs(band.gain) >= 0.005f};
}

// Two decimals: 0.707 reads "Q 0.71".
std::string EQPanelModel::qText(float q) { return console::cformat("Q %.2f", double(q)); }

}  // namespace rigmere
