/*
 * Checks the equaliser curve from a single filter section up to the words beside it. EQMath turns
 * bands and filters into Biquad sections and gives their response in dB. EQPicture gathers those
 * sections into named stages and totals the ones that are in, and EQWords puts bands and values
 * into text and colour.
 */
#include <gtest/gtest.h>

#include "console/EQMath.h"

using namespace rigmere;

TEST(EQMath, ResponsesOfTheStandardDesigns) {
    using namespace EQMath;
    // A pass filter is 3.0103 dB down at its corner, which is half power, and about 24 dB down an
    // octave further, the slope of a fourth-order filter. The floor and ceiling cases show the
    // limits on a design's frequency: 5 Hz is designed at 10 Hz, and 24000 Hz at 21600 Hz.
    struct Case {
        const char* what;
        std::vector<Biquad> sections;
        double at, dB, tolerance;
    } cases[] = {
        {"bell +6 at 1k", {bell(1000, 1, 6)}, 1000, 6.0, 1e-4},
        {"bell +6 at 500", {bell(1000, 1, 6)}, 500, 1.8794, 1e-4},
        {"bell -12", {bell(1000, 1, -12)}, 1000, -12.0, 1e-4},
        {"flat bell", {bell(3000, 2, 0)}, 123, 0.0, 1e-9},
        {"low shelf corner", {lowShelf(100, 0.707, 6)}, 100, 3.0, 0.02},
        {"low shelf below", {lowShelf(100, 0.707, 6)}, 20, 5.99, 0.02},
        {"low shelf above", {lowShelf(100, 0.707, 6)}, 10000, 0.0, 0.01},
        {"high shelf corner", {highShelf(8000, 0.707, 6)}, 8000, 3.0, 0.05},
        {"high shelf top", {highShelf(8000, 0.707, 6)}, 20000, 6.0, 0.1},
        {"high-pass corner", pass(100, true), 100, -3.0103, 1e-4},
        {"high-pass octave below", pass(100, true), 50, -24.1, 0.1},
        {"high-pass passband", pass(100, true), 1000, 0.0, 0.01},
        {"low-pass corner", pass(10000, false), 10000, -3.0103, 1e-3},
        {"design floor", pass(5, true), 10, -3.0103, 1e-4},
        {"design ceiling", {bell(24000, 1, 6)}, 21600, 6.0, 1e-4},
        {"Q floor", {bell(1000, 0, 6)}, 1000, 6.0, 1e-4},
        {"empty", {}, 1000, 0.0, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(response(c.sections, c.at), c.dB, c.tolerance) << c.what;
    // Q is a divisor in the usual bell formula, so 0 has to be raised first; it gives the same
    // section as 0.05.
    EXPECT_EQ(bell(1000, 0, 6), bell(1000, 0.05, 6));
    EXPECT_EQ(bell(5, 1, 6), bell(10, 1, 6));
    const auto& f = frequencies();
    // The 241 points make 240 steps of equal ratio over three decades, 80 to a decade, which is
    // why f[80] is ten times 20 Hz.
    ASSERT_EQ(f.size(), 241u);
    EXPECT_EQ(f.front(), 20.0);
    EXPECT_NEAR(f.back(), 20000.0, 1e-9);
    EXPECT_NEAR(f[80], 200.0, 1e-9);
}

TEST(EQMath, SectionsOfBandsAndFilters) {
    // A band is index, shape, frequency, Q and gain. Shape 2 gives no section, so an EQ that is in
    // can still have nothing to draw.
    DigicoEQ filtersOnly{true, {{0, 2, 100, 1, 6}, {1, 2, 200, 1, 6}}};
    EXPECT_TRUE(EQMath::sections(filtersOnly).empty());
    // This EQ is out and still yields sections: for bands, sections() leaves the switch to
    // EQPicture. Shape 7 is passed over, so three bands give two.
    DigicoEQ mixed{false, {{0, 1, 100, 1, 6}, {1, 7, 200, 1, 6}, {2, 3, 300, 1, 6}}};
    EXPECT_EQ(EQMath::sections(mixed).size(), 2u);
    EXPECT_TRUE(EQMath::sections(DigicoFilters{false, 1000, false, 100}).empty());
    // Here the switches do decide, with two sections for each filter that is in. The high-pass
    // comes first in the result although the struct holds the low-pass first.
    auto both = EQMath::sections(DigicoFilters{true, 10000, true, 100});
    ASSERT_EQ(both.size(), 4u);
    EXPECT_EQ(both[0], EQMath::pass(100, true)[0]);
}

TEST(EQPicture, Stages) {
    EQPicture empty{DigicoEQSet{}};
    EXPECT_TRUE(empty.stages().empty());
    EXPECT_FALSE(empty.anyIn());
    EXPECT_EQ(empty.total(1000), 0.0);
    EXPECT_FALSE(empty.shapes());

    DigicoEQSet set;
    set.filters = DigicoFilters{false, 1000, true, 100};
    set.sd = DigicoEQ{false, {{0, 1, 1000, 1, 6}}};
    set.mustardFilters = DigicoFilters{false, 1000, false, 100};
    EQPicture picture(set);
    // A part that is set makes a stage whether it is in or out; one that is unset, such as the
    // Mustard EQ, makes none.
    ASSERT_EQ(picture.stages().size(), 3u);
    EXPECT_EQ(picture.stages()[0].name, "Filters");
    EXPECT_TRUE(picture.stages()[0].isIn);
    EXPECT_EQ(picture.stages()[0].sections.size(), 2u);
    EXPECT_EQ(picture.stages()[1].name, "SD EQ");
    EXPECT_TRUE(picture.stages()[1].sections.empty());
    EXPECT_EQ(picture.stages()[2].name, "Mustard filters");
    EXPECT_FALSE(picture.stages()[2].isIn);
    // The SD bell would add 6 dB at 1 kHz, so this fails if a stage that is out gets into the
    // total.
    EXPECT_NEAR(picture.total(1000), EQMath::response(EQMath::pass(100, true), 1000), 1e-12);

    DigicoEQSet flat;
    flat.sd = DigicoEQ{true, {{0, 1, 1000, 1, 0}}};
    // anyIn() goes by the switches and shapes() by the effect: a band of 0 dB is in but bends
    // nothing.
    EXPECT_TRUE(EQPicture(flat).anyIn());
    EXPECT_FALSE(EQPicture(flat).shapes());
    flat.mustard = DigicoEQ{true, {{0, 1, 1000, 1, 3}}};
    EXPECT_TRUE(EQPicture(flat).shapes());
    EXPECT_EQ(EQPicture(flat).stages().back().name, "Mustard EQ");
}

TEST(EQWords, BandsShapesAndNumbers) {
    auto band = [](int64_t index, int64_t shape = 1) { return DigicoBand{index, shape, 0, 0, 0}; };
    EXPECT_EQ(EQWords::band(band(0)), "HF");
    EXPECT_EQ(EQWords::band(band(3)), "LF");
    EXPECT_EQ(EQWords::band(band(4)), "pre-insert HF");
    EXPECT_EQ(EQWords::band(band(7)), "pre-insert LF");
    // Index 9 gives the name of the second band, in keeping with a count that wraps by four: 9 % 4
    // = 1.
    EXPECT_EQ(EQWords::band(band(9)), "pre-insert HMF");
    EXPECT_EQ(EQWords::shape(band(0, 2)), "filter (not drawn)");
    EXPECT_EQ(EQWords::shape(band(0, 4)), "high shelf");
    EXPECT_EQ(EQWords::shape(band(0, 0)), "shape 0 (not drawn)");
    // The form is chosen before rounding. 999.6 is below 1000 and stays in Hz, so it prints as
    // 1000 Hz; 9999 is below 10000 and keeps two decimals, so it prints as 10.00 kHz.
    struct Hz {
        float f;
        const char* text;
    } hz[] = {{63, "63 Hz"},         {999.6f, "1000 Hz"},      {1000, "1.00 kHz"},    {2500, "2.50 kHz"},
              {9999, "10.00 kHz"},   {10000, "10.0 kHz"},      {16500, "16.5 kHz"}};
    for (const auto& c : hz) EXPECT_EQ(EQWords::hz(c.f), c.text);
    // The cut to a plain "0 dB" goes by the value before rounding: 0.004 falls under it, while
    // 0.04 keeps its sign even though it prints as 0.0.
    struct Gain {
        float g;
        const char* text;
    } gains[] = {{0.004f, "0 dB"}, {-0.004f, "0 dB"}, {0.04f, "+0.0 dB"}, {-3, "-3.0 dB"}, {4.5f, "+4.5 dB"}};
    for (const auto& c : gains) EXPECT_EQ(EQWords::gain(c.g), c.text);
    EXPECT_EQ(EQWords::colour(band(5)), (Colour{0.25, 0.7, 0.35}));
}
