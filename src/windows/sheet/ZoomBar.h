#pragma once
#include <QWidget>
#include <functional>

#include "util/ShownText.h"

class QLabel;
class QPushButton;
class QSlider;

namespace rigmere {

// The header row of a diagram pane: "Zoom", a slider over the zoom range,
// the zoom in whole percent, the buttons "Fit", "Selection" and "100%", and
// at the right the diagram's counts.
class ZoomBar : public QWidget {
    Q_OBJECT
public:
    // `summaryWidth`: the width kept for the counts, in points: the least
    // they ask for (a summary in two parts goes below it in a short row),
    // more when their text is wider and the row has room.
    explicit ZoomBar(int summaryWidth, QWidget* parent = nullptr);

    // Shows a scale without reporting it back.
    void showScale(double scale);
    // The counts; empty hides them. A long summary is cut at its end, and
    // one given in two parts only in its lead: the kept part stays whole.
    void showSummary(const ShownText& summary);
    void showSummary(const ShownText& lead, const ShownText& kept);
    // The summary as drawn at its present width.
    QString shownSummary() const;

    std::function<void(double)> onScale;  // the user moved the slider
    std::function<void()> onFit;
    std::function<void()> onFitSelection;
    std::function<void()> onActualSize;

    QSlider* slider() const { return slider_; }
    QLabel* percent() const { return percent_; }
    QLabel* summary() const { return summary_; }
    QPushButton* fitButton() const { return fit_; }
    QPushButton* selectionButton() const { return selection_; }
    QPushButton* actualSizeButton() const { return actual_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* caption_;
    QSlider* slider_;
    QLabel* percent_;
    QPushButton* fit_;
    QPushButton* selection_;
    QPushButton* actual_;
    QLabel* summary_;
};

}  // namespace rigmere
