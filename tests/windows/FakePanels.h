#pragma once
#include <deque>
#include <optional>
#include <vector>

#include "windows/common/Panels.h"

namespace rigmere::test {

// Panels that answer at once with scripted replies and remember what was
// asked. Install with PanelsScope for the length of a test.
class FakePanels final : public Panels {
public:
    // Replies in order; an unscripted panel is cancelled, an unscripted
    // alert answers its first button.
    std::deque<std::optional<QString>> pathReplies;
    std::deque<int> buttonReplies;

    std::vector<SavePanelRequest> saves;
    std::vector<OpenPanelRequest> opens;
    std::vector<AlertRequest> alerts;

    void save(QWidget*, SavePanelRequest request, PathChosen done) override {
        delete request.accessory;
        request.accessory = nullptr;
        saves.push_back(std::move(request));
        done(nextPath());
    }
    void open(QWidget*, OpenPanelRequest request, PathChosen done) override {
        opens.push_back(std::move(request));
        done(nextPath());
    }
    void alert(QWidget*, AlertRequest request, ButtonChosen done) override {
        alerts.push_back(std::move(request));
        int button = 0;
        if (!buttonReplies.empty()) {
            button = buttonReplies.front();
            buttonReplies.pop_front();
        }
        if (done) done(button);
    }

private:
    std::optional<QString> nextPath() {
        if (pathReplies.empty()) return std::nullopt;
        auto path = pathReplies.front();
        pathReplies.pop_front();
        return path;
    }
};

class PanelsScope {
public:
    explicit PanelsScope(Panels& panels) { setPanels(&panels); }
    ~PanelsScope() { setPanels(nullptr); }
    PanelsScope(const PanelsScope&) = delete;
    PanelsScope& operator=(const PanelsScope&) = delete;
};

}  // namespace rigmere::test
