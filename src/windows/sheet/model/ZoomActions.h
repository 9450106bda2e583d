#pragma once
#include <functional>
#include <optional>

namespace rigmere {

// The five zoom commands a diagram pane offers the window's menu. A pane
// without a selection leaves `fitSelection` as it is: it does nothing.
struct ZoomActions {
    std::function<void()> zoomIn;
    std::function<void()> zoomOut;
    std::function<void()> actual;
    std::function<void()> fit;
    std::function<void()> fitSelection = [] {};
};

// A pane that publishes zoom commands; the window's zoom menu asks the one it
// shows. No actions while the pane shows no diagram.
class ZoomActionsSource {
public:
    virtual ~ZoomActionsSource() = default;
    virtual std::optional<ZoomActions> zoomActions() = 0;
};

}  // namespace rigmere
