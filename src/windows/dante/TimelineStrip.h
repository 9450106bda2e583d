#pragma once
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "windows/dante/model/TimelineStripModel.h"

namespace rigmere {

// The whole event log on one time axis: a tick per event over a band per
// episode, and the two ends' stamps below. It keeps no state of its own: the
// events, episodes and selection are the page's, asked for when painting,
// and a click only hands the page the selection it should take.
class TimelineStrip : public QWidget {
public:
    using Clock = std::function<Instant()>;
    struct Source {
        const std::vector<const LogEvent*>* events = nullptr;
        const std::vector<Episode>* episodes = nullptr;
        std::function<std::optional<int64_t>()> selected;
    };

    TimelineStrip(Source source, Clock clock, QWidget* parent = nullptr);

    // The page's log or episode choice changed: the picture is made again.
    void changed();
    // The picture at the strip's size (points), kept until a change or a resize.
    const TimelineStripModel::Picture& picture() const;
    // Runs a click at a horizontal position, as the mouse would.
    void clickAt(double x);

    std::function<void(std::optional<int64_t>)> onSelect;

    QSize sizeHint() const override { return {600, 64}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TimelineStripModel::Picture makePicture() const;

    Source source_;
    Clock clock_;
    mutable std::optional<TimelineStripModel::Picture> cached_;
    mutable QSize cachedSize_;
};

}  // namespace rigmere
