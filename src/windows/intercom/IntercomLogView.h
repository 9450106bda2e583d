#pragma once
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "windows/intercom/model/IntercomLogModel.h"

class QLabel;
class QMenu;
class QToolButton;

namespace rigmere {

class IntercomLogRows;
class ToneLabel;
class VirtualList;

// One unit log of a snapshot: read from the snapshot the first time the
// page is shown, away from the window (a log may unpack to tens of
// megabytes), then listed in four columns, its lines hidden by their level
// marks and narrowed by the search; the lines these keep are chosen away
// from the window, a walk of every line each time they change. Several lines can be selected (click,
// Ctrl-click, Shift-click); Copy and the context menu put them on the
// clipboard as plain text, hidden ones too.
class IntercomLogView : public QWidget {
public:
    IntercomLogView(std::shared_ptr<const IntercomSnapshot> snapshot, LogFile file, Query query,
                    QWidget* parent = nullptr);
    ~IntercomLogView() override;

    // Asks the lines when they have not been read yet; they show once read.
    void load();
    void setQuery(Query query);
    const IntercomLogModel& model() const { return model_; }
    // Hides or shows the lines of one level mark, as the menu's items do.
    void setLevelShown(const std::string& mark, bool shown);
    void showEveryLevel();
    // Selects the lines with these ids, as clicks would.
    void select(std::set<int64_t> ids);

    // The context menu's rows and item for a point in the list's viewport.
    std::set<int64_t> menuRows(const QPoint& viewportPoint) const;
    // Puts the lines with these ids on the clipboard; nothing for none.
    void copy(const std::set<int64_t>& ids) const;

    VirtualList* list() const { return list_; }
    QToolButton* levelsButton() const { return levels_; }
    QMenu* levelsMenu() const { return levelsMenu_; }
    QLabel* countLabel() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    void buildLevelsMenu();
    // Asks the lines the level marks and the search keep; they show once chosen.
    void refilter();
    void showLines(Query query, std::vector<size_t> shown);
    void press(int row, Qt::KeyboardModifiers modifiers);
    void openMenu(const QPoint& at);

    // Its logs are unpacked on the reading thread alone, one at a time.
    std::shared_ptr<const IntercomSnapshot> snapshot_;
    bool asked_ = false;
    // The last choice of lines asked: an earlier one still under way gives
    // up, and what it gives is dropped.
    std::shared_ptr<std::atomic<uint64_t>> picked_ = std::make_shared<std::atomic<uint64_t>>(0);
    IntercomLogModel model_;
    Query query_;
    std::optional<int64_t> anchor_;  // the line a Shift-click extends from
    std::unique_ptr<IntercomLogRows> rows_;
    VirtualList* list_ = nullptr;
    QToolButton* levels_ = nullptr;
    QMenu* levelsMenu_ = nullptr;
    ToneLabel* count_ = nullptr;
};

}  // namespace rigmere
