#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "windows/dante/DanteExporter.h"
#include "windows/dante/model/CompareModel.h"
#include "windows/dante/model/DanteItem.h"
#include "windows/dante/model/DanteSidebarModel.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/common/model/PageTurns.h"
#include "windows/dante/model/Navigator.h"
#include "windows/dante/panes/MapView.h"
#include "windows/shell/DocumentPage.h"

class QLineEdit;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace rigmere {

class TableWidths;
class DanteSidebar;
class SearchTable;
class TrailStrip;
class ZoomedPane;

// The root of the window of one Dante preset or support-data snapshot: the
// sidebar with the search field, the trail of devices visited above the page
// of the selection, Back and Forward, Compare and the Export menu. It owns the
// window's navigation history, comparison and exporter for its whole life.
class DanteWindow : public shell::DocumentPage {
public:
    explicit DanteWindow(std::shared_ptr<const PresetIndex> index,
                         std::optional<SidebarItem> initialSelection = SidebarItem::of(SidebarItem::Case::overview),
                         std::shared_ptr<const PresetIndex> compareWith = nullptr, QWidget* parent = nullptr);
    ~DanteWindow() override;

    shell::PageMenuState menuState() const override;
    void perform(const shell::Command& command) override;

    const PresetIndex& index() const { return *index_; }
    Navigator& navigator() { return nav_; }
    CompareModel& compare() { return *compare_; }
    DanteExporter& exporter() { return *exporter_; }

    const std::optional<SidebarItem>& selection() const { return selection_; }
    void setSelection(std::optional<SidebarItem> item);
    // The open action every page gets: a device's page, held or missing.
    void open(const std::string& name);
    // A device page by its item, as the trail opens one of two devices of a name.
    void openPage(const SidebarItem& item);
    void back();
    void forward();
    // "Compare…": the file panel, and the compare page at once.
    void chooseCompare();
    void importNetwork();

    const std::optional<SidebarItem>& returnTo() const { return returnTo_; }
    DanteWindowModel::Route route() const;
    void setRenderSearch(std::string text) { renderSearch_ = std::move(text); }

    DanteSidebar* sidebar() const { return sidebar_; }
    QLineEdit* searchField() const { return search_; }
    QMenu* exportMenu() const { return exportMenu_; }
    QToolButton* backButton() const { return backButton_; }
    QToolButton* forwardButton() const { return forwardButton_; }
    QMenu* groupingMenu() const { return groupingMenu_; }
    TrailStrip* trailStrip() const { return trail_; }
    QWidget* page() const { return page_; }
    // The zoomable pane shown: a map, or a device page's flow diagram.
    ZoomedPane* zoomedPane() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildToolbar();
    void fillExportMenu();
    void searchChanged();
    void searchSubmitted();
    void showPage();
    void updateButtons();
    void showCompareError();

    std::shared_ptr<const PresetIndex> index_;
    // Indexes replaced by a network import, kept while pages made from them
    // may still be waiting for deletion.
    std::vector<std::shared_ptr<const PresetIndex>> retired_;
    MapLayoutCache mapLayouts_;  // the signal-flow map of index_, kept across visits
    // What the search page looks through, made at the first search of
    // index_; a page keeps the table it was made with.
    std::shared_ptr<const SearchTable> searchTable_;
    std::unique_ptr<CompareModel> compare_;
    // What the compare and patch pages' columns need of each comparison and
    // of the index, kept across visits.
    std::unique_ptr<TableWidths> compareWidths_;
    std::unique_ptr<TableWidths> patchWidths_;
    std::unique_ptr<DanteExporter> exporter_;
    Navigator nav_;
    std::optional<SidebarItem> selection_;
    PageTurns turns_;
    std::optional<SidebarItem> returnTo_;
    std::string renderSearch_;
    bool shown_ = false;

    DanteSidebar* sidebar_ = nullptr;
    QLineEdit* search_ = nullptr;
    QVBoxLayout* detail_ = nullptr;
    TrailStrip* trail_ = nullptr;
    QWidget* trailRule_ = nullptr;
    QWidget* page_ = nullptr;
    QToolButton* backButton_ = nullptr;
    QToolButton* forwardButton_ = nullptr;
    QMenu* exportMenu_ = nullptr;
    QMenu* groupingMenu_ = nullptr;
};

}  // namespace rigmere
