/*
 * Checks the numbers behind the EQ drawings and the texts beside them. An EQ set may hold an SD
 * part, a Mustard part and their filters; the plot model sizes its level range from the band
 * gains, then lays out grid lines, curves and dots inside it. The mini model reduces the same set
 * to scaled levels, and the panel model turns it into rows and a legend. Extreme and non-finite
 * values get their own test, since the range decides how many lines are built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "windows/console/model/EQPanelModel.h"
#include "windows/console/model/EQPlotModel.h"

using namespace rigmere;

namespace {

// The arguments run gain then q, but the band stores q before gain, so the order is swapped here.
// The second member, 1, makes it a bell; tests that need a filter-shaped band write 2 by hand.
DigicoBand bell(int64_t index, float frequency, float gain, float q = 1) { return {index, 1, frequency, q, gain}; }

// Leaves the Mustard part and both filters unset, which the models treat differently from parts
// that are present but switched out.
DigicoEQSet sdOnly(std::vector<DigicoBand> bands, bool in = true) {
    DigicoEQSet set;
    set.sd = DigicoEQ{in, std::move(bands)};
    return set;
}

std::vector<double> levels(const EQPlotModel& model) {
    std::vector<double> out;
    for (const auto& line : model.levelLines) out.push_back(line.value);
    return out;
}

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(EQPlotModel, RangeAndLevelGrid) {
    struct Case {
        DigicoEQSet eq;
        double range;
        std::vector<double> lines;
    } cases[] = {
        {{}, 18, {-18, -12, -6, 0, 6, 12, 18}},
        {sdOnly({bell(0, 1000, 20.5f)}), 21, {-21, -15, -9, -3, 3, 9, 15, 21}},
        {sdOnly({bell(0, 1000, -20)}), 20, {-20, -14, -8, -2, 4, 10, 16}},
        // Switched out, it still sizes the plot.
        {sdOnly({bell(0, 1000, 24)}, false), 24, {-24, -18, -12, -6, 0, 6, 12, 18, 24}},
        // A filter-shaped band is not drawn but counts.
        {sdOnly({{0, 2, 1000, 1, -30}}), 30, {-30, -24, -18, -12, -6, 0, 6, 12, 18, 24, 30}},
    };
    // The range is the largest gain regardless of sign, rounded up to a whole number and at least
    // 18: 20.5 gives 21. Lines start at minus the range and climb by 6 while they fit, so a range
    // of 20 ends at 16 because 22 would overshoot.
    for (const auto& c : cases) {
        const EQPlotModel model(c.eq);
        EXPECT_EQ(model.range, c.range);
        EXPECT_EQ(levels(model), c.lines);
    }
    const EQPlotModel flat({});
    EXPECT_EQ(flat.levelLines[0].label, "-18");
    EXPECT_EQ(flat.levelLines[3].label, "0");
    EXPECT_EQ(flat.levelLines[4].label, "+6");
    EXPECT_TRUE(flat.stages.empty());
    EXPECT_FALSE(flat.combined);
    EXPECT_TRUE(flat.dots.empty());
    std::vector<std::string> labels;
    for (const auto& line : flat.frequencyLines) labels.push_back(line.label.text());
    EXPECT_EQ(labels, (std::vector<std::string>{"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"}));
}

TEST(EQPlotModel, HostileGainsNeitherHangNorFlood) {
    // Infinite and NaN gains are skipped when sizing; a huge finite one is capped.
    EXPECT_EQ(EQPlotModel::rangeOf(sdOnly({bell(0, 1000, inf), bell(1, 2000, notANumber), bell(2, 3000, 7)})), 18);
    const EQPlotModel huge(sdOnly({bell(0, 1000, 3e38f), bell(1, 2000, -inf)}));
    EXPECT_EQ(huge.range, 96);
    // At the cap of 96 the grid spans 192, and 192 / 6 + 1 = 33 lines is the most it can hold.
    EXPECT_LE(huge.levelLines.size(), 33u);
    ASSERT_TRUE(huge.combined);
    for (double level : huge.combined->levels)
        if (!std::isnan(level)) {
            // A NaN level is let through above because every comparison with NaN is false, and
            // this check would fail on it.
            EXPECT_LE(std::fabs(level), 96);
        }

    // Dots need a finite frequency above 0 and a gain that is a number.
    const EQPlotModel dots(sdOnly({bell(0, 0, 6), bell(1, -50, 6), bell(2, notANumber, 6), bell(3, inf, 6), bell(4, 100, notANumber),
                                   bell(5, 100, inf)}));
    ASSERT_EQ(dots.dots.size(), 1u);
    // The last band survives: 100 Hz is valid and an infinite gain is still a number. Infinity
    // does not widen the range, which stays at 18, and the dot is pinned to that edge.
    EXPECT_EQ(dots.dots[0].gain, 18);
}

TEST(EQPlotModel, StagesDotsAndSwitchedOutEQ) {
    DigicoEQSet set = sdOnly({bell(0, 100, 6), {1, 2, 500, 1, 3}, bell(2, 2000, -4)}, false);
    set.mustard = DigicoEQ{true, {bell(0, 1000, 3)}};
    set.mustardFilters = DigicoFilters{false, 18000, true, 80};
    const EQPlotModel model(set);
    // The SD EQ is out: no SD curve and no SD dots, but the Mustard ones.
    ASSERT_EQ(model.dots.size(), 1u);
    // The one dot left belongs to the Mustard band and is drawn hollow.
    EXPECT_FALSE(model.dots[0].filled);
    for (const auto& stage : model.stages) EXPECT_TRUE(stage.mustard);
    bool dashed = false;
    for (const auto& stage : model.stages) dashed |= stage.dashed;
    // The dashed curve comes from the Mustard filters, where the high-pass at 80 Hz is in and the
    // low-pass at 18000 Hz is out.
    EXPECT_TRUE(dashed);
    ASSERT_TRUE(model.combined);
    EXPECT_EQ(model.combined->levels.size(), EQMath::frequencies().size());

    // Geometry: 20 Hz at the left of the area, 20 kHz at its right, 0 dB in the middle.
    EXPECT_DOUBLE_EQ(model.x(20, 952), 44);
    // A width of 952 leaves a margin of 44 on the left and 8 on the right, so the area is 900
    // wide.
    EXPECT_DOUBLE_EQ(model.x(20000, 952), 944);
    EXPECT_DOUBLE_EQ(model.y(0, 310), 148);
    // A level of 500 lies far beyond the range and is held at the top edge, 8, instead of leaving
    // the area.
    EXPECT_DOUBLE_EQ(model.y(500, 310), 8);
}

TEST(EQMiniModel, ClipsAtEighteenAndFadesWhenFlat) {
    EXPECT_TRUE(EQMiniModel({}).levels.empty());
    const EQMiniModel flat(sdOnly({bell(0, 1000, 0)}));
    EXPECT_EQ(flat.levels.size(), EQMath::frequencies().size());
    // A bell with no gain still yields a full set of levels; shapes is what tells a flat curve
    // from a real one.
    EXPECT_FALSE(flat.shapes);
    const EQMiniModel loud(sdOnly({bell(0, 1000, 24)}));
    EXPECT_TRUE(loud.shapes);
    double top = 0;
    for (double v : loud.levels) top = std::max(top, v);
    // Levels are scaled so that 18 dB is 1. The 24 dB peak is clipped there, which is why an exact
    // comparison works.
    EXPECT_EQ(top, 1);
}

TEST(EQPanelModel, Texts) {
    EXPECT_EQ(EQPanelModel::qText(0.7f), "Q 0.70");
    const struct {
        float gain;
        const char* text;
        bool strong;
    } gains[] = {{0.004f, "0 dB", false}, {0.2f, "+0.2 dB", true}, {-3, "-3.0 dB", true}};
    for (const auto& g : gains) {
        const auto row = EQPanelModel::bandRow(bell(0, 1000, g.gain));
        // A gain of 0.004 rounds to nothing at one decimal, so it reads "0 dB" without sign and is
        // not emphasised.
        EXPECT_EQ(row.gain, g.text);
        EXPECT_EQ(row.gainStrong, g.strong);
    }
    // The filter fields run low-pass first, as in and frequency, then high-pass.
    const auto filters = EQPanelModel::filterRow("SD filters", DigicoFilters{false, 18000, true, 80});
    EXPECT_EQ(filters.highPass, "high-pass 80 Hz in");
    EXPECT_TRUE(filters.highIn);
    EXPECT_EQ(filters.lowPass, "low-pass 18.0 kHz out");
    EXPECT_FALSE(filters.lowIn);
}

TEST(EQPanelModel, WhatShowsForEachPartOfTheSet) {
    auto labels = [](const EQPanelModel& model) {
        std::vector<std::string> out;
        for (const auto& key : model.legend) out.push_back(key.label.text());
        return out;
    };
    const EQPanelModel empty({});
    EXPECT_EQ(labels(empty), (std::vector<std::string>{"All that is in", "SD", "filters dashed"}));
    EXPECT_TRUE(empty.filters.empty());
    EXPECT_TRUE(empty.stages.empty());

    DigicoEQSet mustardFilters;
    // Default filters are enough: being present, not being switched in, adds the legend entry and
    // the row.
    mustardFilters.mustardFilters = DigicoFilters{};
    const EQPanelModel onlyFilters(mustardFilters);
    EXPECT_EQ(labels(onlyFilters), (std::vector<std::string>{"All that is in", "SD", "Mustard", "filters dashed"}));
    ASSERT_EQ(onlyFilters.filters.size(), 1u);
    EXPECT_EQ(onlyFilters.filters[0].name, "Mustard filters");
    EXPECT_TRUE(onlyFilters.stages.empty());

    DigicoEQSet both = sdOnly({bell(0, 100, 1)}, false);
    // Mustard is in but has no bands, and SD is out with one. Both still get a box, so neither
    // state hides a stage.
    both.mustard = DigicoEQ{true, {}};
    const EQPanelModel boxes(both);
    ASSERT_EQ(boxes.stages.size(), 2u);
    EXPECT_EQ(boxes.stages[0].name, "SD EQ");
    EXPECT_FALSE(boxes.stages[0].isIn);
    EXPECT_EQ(boxes.stages[0].bands.size(), 1u);
    EXPECT_EQ(boxes.stages[1].name, "Mustard EQ");
    EXPECT_TRUE(boxes.stages[1].bands.empty());
}
