/*
 * Keeps a list of the panes on screen for each window and answers with the actions of the last one
 * shown. The static calls reach the lists through one shared registry, which the constructor and
 * destructor keep current.
 */
#include "windows/sheet/ZoomCommands.h"

#include <QWidget>
#include <algorithm>

namespace rigmere {

namespace {

// The commands of every window, so that a pane finds its window's.
std::vector<ZoomCommands*>& everyWindow() {
    static std::vector<ZoomCommands*> all;
    return all;
}

}  // namespace

ZoomCommands::ZoomCommands(QWidget* window) : QObject(window), window_(window) { everyWindow().push_back(this); }

ZoomCommands::~ZoomCommands() { std::erase(everyWindow(), this); }

std::optional<ZoomActions> ZoomCommands::target() const {
    // The guarded pointer is tested first, because `source` is a plain pointer that does not
    // notice its pane's destruction.
    if (shown_.empty() || !shown_.back().widget) return std::nullopt;
    return shown_.back().source->zoomActions();
}

void ZoomCommands::paneShown(QWidget* pane, ZoomActionsSource& source) {
    QWidget* window = pane->window();
    // Other windows are walked too, so that a pane moved to a new window leaves its former
    // window's list.
    for (ZoomCommands* commands : everyWindow()) {
        auto& shown = commands->shown_;
        const auto before = shown.size();
        // Erasing before the push keeps a pane listed once and moves it to the end.
        std::erase_if(shown, [pane](const Pane& p) { return !p.widget || p.widget == pane; });
        if (commands->window_ == window) shown.push_back({pane, &source});
        if (commands->window_ == window || shown.size() != before) Q_EMIT commands->targetChanged();
    }
}

void ZoomCommands::paneHidden(QWidget* pane) {
    for (ZoomCommands* commands : everyWindow()) {
        auto& shown = commands->shown_;
        const auto before = shown.size();
        std::erase_if(shown, [pane](const Pane& p) { return !p.widget || p.widget == pane; });
        if (shown.size() != before) Q_EMIT commands->targetChanged();
    }
}

}  // namespace rigmere
