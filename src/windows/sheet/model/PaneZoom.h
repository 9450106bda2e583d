#pragma once
#include <string>

namespace rigmere {

// The zoom a diagram pane keeps as its own state: the scale its slider,
// percentage, buttons and menu commands share with the sheet, and two request
// counters, each new value of which asks the sheet for one fit (of the whole
// sheet, or of the selection).
struct PaneZoom {
    static constexpr double lowest = 0.2;
    static constexpr double highest = 4;
    static constexpr double step = 1.25;
    // The slider is whole-numbered: one step per thousandth of scale.
    static constexpr int sliderSteps = 1000;

    double scale = 1;
    int fitRequest = 0;
    int fitSelectionRequest = 0;

    void zoomIn();
    void zoomOut();
    void actual() { scale = 1; }
    void fit() { ++fitRequest; }
    void fitSelection() { ++fitSelectionRequest; }

    // The scale in whole percent, cut toward zero: 1.5625 reads "156%".
    static std::string percent(double scale);

    static int sliderMinimum();
    static int sliderMaximum();
    static int sliderValue(double scale);
    static double scaleAt(int sliderValue);
};

}  // namespace rigmere
