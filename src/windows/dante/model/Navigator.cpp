/*
 * Keeps the visited pages in one list with a cursor on the current one. back and forward move the
 * cursor and leave the page they return in echo_, which the next call of visited uses up, so that
 * the step does not cut off the pages ahead.
 */
#include "windows/dante/model/Navigator.h"

#include <algorithm>
#include <set>
#include <utility>

namespace rigmere {

void Navigator::visited(const SidebarItem& item) {
    if (echo_) {
        const bool isEcho = *echo_ == item;
        echo_.reset();
        if (isEcho) return;
    }
    if (item.kind == SidebarItem::Case::search) return;
    if (current() == item) return;
    // A new visit drops the pages ahead of the cursor: with five pages and the cursor at 2, three
    // stay and the new one lands at index 3.
    history_.resize(size_t(std::min<int64_t>(cursor_ + 1, int64_t(history_.size()))));
    history_.push_back(item);
    if (history_.size() > maxHistory) history_.erase(history_.begin(), history_.end() - maxHistory);
    cursor_ = int64_t(history_.size()) - 1;
}

std::optional<SidebarItem> Navigator::back() {
    if (!canGoBack()) return std::nullopt;
    --cursor_;
    echo_ = history_[size_t(cursor_)];
    return history_[size_t(cursor_)];
}

std::optional<SidebarItem> Navigator::forward() {
    if (!canGoForward()) return std::nullopt;
    ++cursor_;
    echo_ = history_[size_t(cursor_)];
    return history_[size_t(cursor_)];
}

std::optional<SidebarItem> Navigator::current() const {
    if (cursor_ < 0 || cursor_ >= int64_t(history_.size())) return std::nullopt;
    return history_[size_t(cursor_)];
}

std::vector<SidebarItem> Navigator::trail() const {
    std::vector<SidebarItem> devices;
    std::set<std::pair<std::string, size_t>> taken;
    // Walking from the newest page makes the limit keep the latest devices, each at its last
    // visit.
    for (auto it = history_.rbegin(); it != history_.rend() && devices.size() < maxTrail; ++it) {
        if (!it->isDevice() || !taken.emplace(it->name, it->ordinal).second) continue;
        devices.push_back(*it);
    }
    std::reverse(devices.begin(), devices.end());
    return devices;
}

std::optional<Navigator::Focus> Navigator::takeFocus(const std::string& device) {
    if (!focus || focus->device != device) return std::nullopt;
    auto taken = std::move(focus);
    // Moving from an optional leaves it engaged, so the reset is what makes the hint one-shot.
    focus.reset();
    return taken;
}

}  // namespace rigmere
