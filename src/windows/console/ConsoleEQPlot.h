#pragma once
#include <QWidget>

#include "windows/console/model/EQPlotModel.h"

namespace rigmere {

// The full response plot of one strip's EQ: grid, stage curves, the
// combined curve and the band dots. The responses are worked out once, when
// the plot is made; painting only maps them onto the present size.
class ConsoleEQPlot : public QWidget {
public:
    explicit ConsoleEQPlot(const DigicoEQSet& eq, QWidget* parent = nullptr);

    const EQPlotModel& model() const { return model_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    EQPlotModel model_;
};

}  // namespace rigmere
