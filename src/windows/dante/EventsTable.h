#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "windows/dante/model/DanteItem.h"
#include "windows/dante/model/EventsPageModel.h"

namespace rigmere {

class VirtualList;

// The events page's table of log lines: a header of five columns over one
// painted list, so a log of a hundred thousand lines costs only the rows in
// view. Selection, the context menu and the double-click work on the line's
// id through the page's model.
class EventsTable : public QWidget {
public:
    struct Column {
        double x = 0, width = 0;
    };
    static constexpr double rowHeight = 24, headerHeight = 26, cellPad = 8;

    // `open` opens a line's device by the name it gives; `openItem` the
    // device a menu item names, one of the devices of that name.
    EventsTable(EventsPageModel& model, std::function<void(const std::string&)> open,
                std::function<void(const SidebarItem&)> openItem, QWidget* parent = nullptr);
    ~EventsTable() override;

    // The model's lines changed: shown again, the selection kept when its line is still there.
    void rowsChanged();
    // The columns across a width: each at its ideal width while the message
    // keeps room, shrinking toward its least width when it does not. The
    // time column never gets less than `timeWidth`: what the model's stamps
    // need to show whole. A column whose `content` (when above 0) needs less
    // than its ideal width takes only that, down to its least, and leaves
    // the rest to the message.
    static std::array<Column, 5> columns(double width, double timeWidth, const std::array<double, 5>& content = {});
    static double timeWidth(const EventsPageModel& model);
    // What the kind and device columns' texts need: the kinds and devices
    // the log holds, each measured once.
    static std::array<double, 5> contentWidths(const EventsPageModel& model);

    VirtualList* list() const { return list_; }
    // Runs a double-click on the row, as the mouse would.
    void activate(int row);
    // The context menu's items for a row, as it would open.
    std::vector<EventsPageModel::MenuItem> menuFor(int row) const;
    std::function<void()> onFilterChanged;  // "Only <device>" changed the device filter

private:
    class Header;
    class Rows;

    EventsPageModel& model_;
    std::function<void(const std::string&)> open_;
    std::function<void(const SidebarItem&)> openItem_;
    std::unique_ptr<Rows> rows_;
    Header* header_ = nullptr;
    VirtualList* list_ = nullptr;
    std::array<double, 5> content_{};
};

}  // namespace rigmere
