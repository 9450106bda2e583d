#pragma once
#include <QWidget>
#include <functional>

#include "windows/console/model/EQPanelModel.h"

class QPushButton;

namespace rigmere {

class ConsoleEQPlot;

// One strip's EQ at full size: title and note, the large plot, the legend,
// a row per filter pair and a box per EQ stage. Without a close action it
// has no "Done" button (the render mode's picture).
class ConsoleEQPanel : public QWidget {
public:
    ConsoleEQPanel(const ShownText& title, const DigicoEQSet& eq, std::function<void()> close = {},
                   QWidget* parent = nullptr);

    const EQPanelModel& model() const { return model_; }
    ConsoleEQPlot* plot() const { return plot_; }
    QPushButton* doneButton() const { return done_; }

    static constexpr double width = 900, plotHeight = 280;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    EQPanelModel model_;
    ConsoleEQPlot* plot_ = nullptr;
    QPushButton* done_ = nullptr;
};

}  // namespace rigmere
