#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "windows/dante/model/EventsPageModel.h"

namespace rigmere {

class VirtualList;

// The events page's column of episodes: a caption with "All" while one is
// chosen, and one painted entry per episode (its colour bar, start, length,
// summary and devices). Pressing an entry chooses it or, when chosen, clears it.
class EpisodeList : public QWidget {
public:
    static constexpr double width = 360;

    EpisodeList(EventsPageModel& model, QWidget* parent = nullptr);
    ~EpisodeList() override;

    // The episodes changed (another source): measured again.
    void episodesChanged();
    // Only the choice changed: painted again.
    void choiceChanged();
    // Presses an entry, as a click would.
    void press(int entry);

    VirtualList* list() const { return list_; }
    QWidget* allButton() const { return all_; }
    std::function<void()> onChoice;

private:
    class Rows;

    EventsPageModel& model_;
    std::unique_ptr<Rows> rows_;
    VirtualList* list_ = nullptr;
    QWidget* all_ = nullptr;
};

}  // namespace rigmere
