#pragma once
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "windows/intercom/model/IntercomEventLogModel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

namespace rigmere {

class ToneLabel;

class IntercomEventLogRows;
class VirtualList;

// The event log page: the title, the tiles and the filters at the top, then
// the events shown in one virtual list. The filters are page state: they
// start afresh each time the window makes the page. A clicked event stays
// selected while the filters keep it; Copy (its menu item or the keys) puts
// the selected event's whole text on the clipboard. In a long log the events
// the filters and the search keep are chosen away from the window, a walk
// of every event each time they change; the events shown stay until then.
// Its texts are read once there too, for the heights its rows are guessed at.
class IntercomEventLogView : public QWidget {
public:
    // `log` is shared with the work that walks it.
    IntercomEventLogView(std::shared_ptr<const IntercomEventLog> log, Query query, QWidget* parent = nullptr);
    ~IntercomEventLogView() override;

    void setQuery(Query query);
    const IntercomEventLogModel& model() const { return model_; }
    const IntercomEventLogModel::Filters& filters() const { return filters_; }
    void setFilters(const IntercomEventLogModel::Filters& filters);
    // The event selected, by its position in the export.
    std::optional<size_t> selectedEvent() const { return selectedEvent_; }

    VirtualList* list() const { return list_; }
    const IntercomEventLogRows& rows() const { return *rows_; }
    QButtonGroup* floorPicker() const { return floor_; }
    QComboBox* unitPicker() const { return unit_; }
    QCheckBox* newestFirstBox() const { return newestFirst_; }
    QLabel* countLabel() const;
    QWidget* noEventText() const { return noEvent_; }

private:
    QWidget* buildHeader();
    QWidget* buildControls();
    // Asks the events the filters and the search keep; they show once chosen.
    void refilter();
    void showChosen();

    std::shared_ptr<const IntercomEventLog> log_;
    // The last choice of events asked: an earlier one still under way gives
    // up, and what it gives is dropped.
    std::shared_ptr<std::atomic<uint64_t>> picked_ = std::make_shared<std::atomic<uint64_t>>(0);
    IntercomEventLogModel model_;
    IntercomEventLogModel::Filters filters_;
    Query query_;
    std::optional<size_t> selectedEvent_;
    std::unique_ptr<IntercomEventLogRows> rows_;
    VirtualList* list_ = nullptr;
    QButtonGroup* floor_ = nullptr;
    QComboBox* unit_ = nullptr;
    QCheckBox* newestFirst_ = nullptr;
    ToneLabel* count_ = nullptr;
    QWidget* noEvent_ = nullptr;
    bool quiet_ = false;
};

}  // namespace rigmere
