#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windows/dante/model/DanteItem.h"

namespace rigmere {

// The page history of one Dante window, for Back, Forward and the trail of
// devices visited, with a one-shot hint for the next device page shown.
// The window reports every page it shows; the Back and Forward steps it takes
// come back to it as such a report too, and are not recorded again.
class Navigator {
public:
    static constexpr size_t maxHistory = 200;
    static constexpr size_t maxTrail = 8;

    struct Focus {
        std::string device;
        DeviceMode mode = DeviceMode::flow;
        std::optional<int64_t> txId;
        bool operator==(const Focus&) const = default;
    };

    void visited(const SidebarItem& item);
    std::optional<SidebarItem> back();
    std::optional<SidebarItem> forward();

    bool canGoBack() const { return cursor_ > 0; }
    bool canGoForward() const { return cursor_ + 1 < int64_t(history_.size()); }
    std::optional<SidebarItem> current() const;
    // Up to eight distinct device pages of the whole history, oldest first.
    std::vector<SidebarItem> trail() const;

    const std::vector<SidebarItem>& history() const { return history_; }
    int64_t cursor() const { return cursor_; }
    // 1 while the echo of a Back or Forward step is awaited, else 0.
    int64_t suppress() const { return echo_ ? 1 : 0; }

    // Set by a page just before it opens a device; taken by that device's page.
    std::optional<Focus> focus;
    // The focus when it names `device`, clearing it; a focus for another device stays.
    std::optional<Focus> takeFocus(const std::string& device);

private:
    std::vector<SidebarItem> history_;
    int64_t cursor_ = -1;
    // The page a Back or Forward step handed the window, whose report is not
    // recorded again. Only the very next report can be that echo: when the
    // window was showing that page already no report comes, and the next
    // report is a real visit.
    std::optional<SidebarItem> echo_;
};

}  // namespace rigmere
