#pragma once
#include <QFrame>
#include <functional>
#include <memory>
#include <string>

#include "preset/PresetIndex.h"
#include "windows/dante/model/AttentionListModel.h"
#include "windows/dante/model/Navigator.h"

namespace rigmere {

class VirtualList;

// The subscriptions that need attention, grouped by receiver and then
// transmitter, with what the live network saw of them. Every receiver and
// transmitter name jumps to that device: a receiver on its Receive view.
// One painted list, since a broken rig can list thousands.
class AttentionList : public QWidget {
public:
    using Open = std::function<void(const std::string& device)>;

    AttentionList(const RefList<Subscription>& problems, const PresetIndex& index, Navigator& nav, Open open,
                  QWidget* parent = nullptr);
    ~AttentionList() override;

    const AttentionListModel& model() const { return model_; }

    // One line of the list.
    struct Line {
        enum class Kind { receiver, transmitter, row, rule };
        Kind kind = Kind::rule;
        size_t group = 0;  // the receiver's place
        size_t tx = 0;     // the transmitter's place in its receiver
        size_t row = 0;    // the subscription's place in its transmitter
    };
    const std::vector<Line>& lines() const { return lines_; }
    VirtualList* list() const { return list_; }

    // The click on a receiver or transmitter name of a line, as the mouse would.
    void clickName(int line);
    // Where a line's name button lies, in the line's own coordinates; empty for other lines.
    QRectF nameRect(int line) const;
    ShownText toolTip(int line) const;

    // Called after a click has sent the user away (the pop-over closes).
    std::function<void()> left;
    // Opens the page of the device a name button stands for: a receiver's
    // own, a transmitter's the first of its name (the one a subscription
    // means). Without it a name opens by the name alone.
    std::function<void(const SidebarItem& device)> openItem;

private:
    class Rows;
    class Lines;

    AttentionListModel model_;
    Navigator& nav_;
    Open open_;
    std::vector<Line> lines_;
    std::unique_ptr<Rows> rows_;
    VirtualList* list_ = nullptr;
};

// The pop-over that holds an attention list, anchored below a widget; it
// closes when the user clicks elsewhere or jumps to a device.
class AttentionPopover : public QFrame {
public:
    AttentionPopover(const RefList<Subscription>& problems, const PresetIndex& index, Navigator& nav,
                     AttentionList::Open open, QWidget* anchor);
    AttentionList* list() const { return list_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttentionList* list_;
};

// Opens the attention list of `problems` below `anchor` (the overview's tile,
// or a device page's button for that device's own problems) and returns the
// pop-over, which deletes itself when closed.
AttentionPopover* showAttentionList(QWidget* anchor, const RefList<Subscription>& problems, const PresetIndex& index,
                                    Navigator& nav, AttentionList::Open open,
                                    std::function<void(const SidebarItem&)> openItem = {});

}  // namespace rigmere
