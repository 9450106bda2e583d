#pragma once
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "windows/common/ToneLabel.h"
#include "windows/dante/TimelineStrip.h"
#include "windows/dante/model/DanteItem.h"
#include "windows/dante/model/EventsPageModel.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace rigmere {

class DraftLabel;
class TileFlowLayout;
class EpisodeList;
class EventsTable;

// The events page of a support-data snapshot: what the export says about
// the capture, the log on a time strip with its episodes, the episodes in a
// column and the log's lines in a table under the page's filters. The page's
// choices are its own (a new page starts afresh); the render mode's cue is
// read each time the page comes on screen.
class EventsPage : public QWidget {
public:
    using Open = std::function<void(const std::string& device)>;
    using OpenItem = std::function<void(const SidebarItem& device)>;
    using CueSource = std::function<RenderCue()>;

    EventsPage(const PresetIndex& index, const Query& query, Open open, OpenItem openItem, CueSource cue = {},
               TimelineStrip::Clock clock = {}, QWidget* parent = nullptr);
    ~EventsPage() override;

    void setQuery(Query query);

    EventsPageModel& model() { return model_; }
    TimelineStrip* strip() const { return strip_; }
    EpisodeList* episodeList() const { return episodes_; }
    EventsTable* table() const { return table_; }
    QLabel* captureLabel() const { return capture_; }
    QButtonGroup* sourcePicker() const { return sourcePicker_; }
    QLineEdit* filterField() const { return filter_; }
    QToolButton* deviceButton() const { return deviceButton_; }
    QMenu* deviceMenu() const { return deviceMenu_; }
    QCheckBox* alarmsOnlyBox() const { return alarmsOnly_; }
    QCheckBox* newestFirstBox() const { return newestFirst_; }
    QLabel* countLabel() const { return count_; }
    // The kind toggles shown, in the order of the kinds.
    const std::vector<QAbstractButton*>& kindButtons() const { return kindButtons_; }
    QAbstractButton* allKindsButton() const { return allKinds_; }
    QAbstractButton* noKindButton() const { return noKind_; }
    std::vector<QString> captions() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildStrip(TimelineStrip::Clock clock);
    QWidget* buildFilters();
    void fillDeviceMenu();
    void rebuildKinds();
    // After any change of the model's state: the parts that follow it.
    void sync();

    EventsPageModel model_;
    Open open_;
    OpenItem openItem_;
    CueSource cue_;
    std::string shownSource_;
    std::optional<int64_t> shownEpisode_;

    ToneLabel* capture_ = nullptr;
    QButtonGroup* sourcePicker_ = nullptr;
    std::vector<DraftLabel*> captionLabels_;
    QHBoxLayout* captionRow_ = nullptr;
    TimelineStrip* strip_ = nullptr;
    EpisodeList* episodes_ = nullptr;
    EventsTable* table_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QToolButton* deviceButton_ = nullptr;
    QMenu* deviceMenu_ = nullptr;
    QCheckBox* alarmsOnly_ = nullptr;
    QCheckBox* newestFirst_ = nullptr;
    ToneLabel* count_ = nullptr;
    TileFlowLayout* kindRow_ = nullptr;
    std::vector<QAbstractButton*> kindButtons_;
    QAbstractButton* allKinds_ = nullptr;
    QAbstractButton* noKind_ = nullptr;
    bool quiet_ = false;
    bool built_ = false;
};

}  // namespace rigmere
