#pragma once
#include <functional>
#include <memory>

#include "windows/sheet/ZoomedPane.h"

class QPushButton;
class QStackedLayout;

namespace rigmere {

class EngageDrawingRuns;
class EngageDrawingSheet;
class EmptyState;
class SwitchTopologyModel;
class ToneLabel;
class ZoomBar;

// The Topology page: Engage's drawing on the zoomable sheet under a row of
// zoom controls and the drawing's caption, fitted to the window when it is
// first shown. Without a drawing it offers to load Engage's tech-support
// file, and publishes no zoom commands.
class SwitchTopologyView : public ZoomedPane {
    Q_OBJECT
public:
    // `prepared` gives the model's drawing as the window parses it (none:
    // the sheet parses it itself).
    SwitchTopologyView(SwitchTopologyModel& model, std::function<void()> chooseFile,
                       std::function<std::shared_ptr<EngageDrawingRuns>()> prepared = nullptr,
                       QWidget* parent = nullptr);
    ~SwitchTopologyView() override;

    // Fit selection does nothing here: the drawing has nothing to select.
    std::optional<ZoomActions> zoomActions() override;

    // The model's drawing may have changed.
    void modelChanged();

    bool showsEmptyState() const;
    EngageDrawingSheet* sheet() const { return sheet_; }
    ZoomBar* header() const { return header_; }
    EmptyState* emptyState() const { return empty_; }
    QPushButton* chooseButton() const { return choose_; }
    // The line shown over the sheet when the drawing cannot be drawn.
    ToneLabel* notice() const { return notice_; }

protected:
    void updateSheet() override;

private:
    void showNotice();

    SwitchTopologyModel& model_;
    std::function<std::shared_ptr<EngageDrawingRuns>()> prepared_;
    QStackedLayout* stack_;
    QWidget* emptyPage_;
    EmptyState* empty_;
    QPushButton* choose_;
    QWidget* content_;
    ZoomBar* header_;
    ToneLabel* notice_;
    EngageDrawingSheet* sheet_;
    bool showedDrawing_ = false;
};

}  // namespace rigmere
