#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/shell/DocumentPage.h"
#include "windows/switches/SwitchExporter.h"
#include "windows/switches/model/SwitchCompareModel.h"
#include "windows/switches/model/SwitchItem.h"
#include "windows/switches/model/SwitchOpener.h"
#include "windows/switches/model/SwitchRigRows.h"
#include "windows/switches/model/SwitchTopologyModel.h"
#include "windows/switches/model/SwitchWindowModel.h"
#include "windows/common/model/PageTurns.h"

class QLineEdit;
class QMenu;
class QToolButton;

namespace rigmere {

class DetailPane;
class SwitchLinksMaker;
class SwitchSidebar;

// The window of a switch rig: the sidebar of views and switches with the
// search field, the page of the selection, and the Export menu. It owns the
// compare and topology models and the exporter, which its pages, its
// toolbar and the application's menus share; it only reads the rig.
class EngageDrawingRuns;

class SwitchWindow : public shell::DocumentPage {
    Q_OBJECT
public:
    // `compareWith` is taken as the older side of a comparison made at
    // once; `open` reads the second files the user chooses.
    SwitchWindow(std::shared_ptr<const SwitchRig> rig, std::optional<SwitchItem> initialSelection,
                 std::shared_ptr<const SwitchRig> compareWith, SwitchOpener open, QWidget* parent = nullptr);
    ~SwitchWindow() override;

    const SwitchRig& rig() const { return *rig_; }
    SwitchExporter& exporter() { return *exporter_; }
    SwitchCompareModel& compareModel() { return *compare_; }
    SwitchTopologyModel& topologyModel() { return *topology_; }
    // The topology model's drawing, parsed away from the window from the
    // moment the window has it, so the Topology page need not wait for it
    // and a second visit finds it parsed. None without a drawing.
    std::shared_ptr<EngageDrawingRuns> preparedDrawing();

    const std::optional<SwitchItem>& selection() const { return selection_; }
    void setSelection(std::optional<SwitchItem> item);
    Query query() const;
    // The render mode's search text, applied when the window comes on screen.
    void setRenderSearch(std::string text) { renderSearch_ = std::move(text); }

    SwitchSidebar* sidebar() const { return sidebar_; }
    QLineEdit* searchField() const { return search_; }
    QToolButton* exportButton() const { return exportButton_; }
    QMenu* exportMenu() const { return exportMenu_; }
    // The page the detail column shows now.
    QWidget* page() const;
    SwitchWindowModel::Route route() const;

    shell::PageMenuState menuState() const override;
    void perform(const shell::Command& command) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTopRow();
    void fillExportMenu();
    void showPage();
    QWidget* vlansPage();
    QWidget* multicastPage();
    std::shared_ptr<const SwitchRigRows::Findings> findings();
    // What a large rig takes long to make (`build` gives the step that
    // keeps it) is made away from the window, once: `asked` says it has
    // been. The pages `shownOn` wait for it.
    void buildAway(bool& asked, std::function<std::function<void(SwitchRigRows&)>()> build,
                   std::vector<SwitchWindowModel::Route::Page> shownOn);
    void exportFailed();
    void searchChanged();

    std::shared_ptr<const SwitchRig> rig_;
    // Built once per rig; a search keystroke only filters them.
    std::unique_ptr<SwitchRigRows> rows_;
    bool vlansAsked_ = false;
    std::unique_ptr<SwitchCompareModel> compare_;
    std::unique_ptr<SwitchTopologyModel> topology_;
    std::shared_ptr<EngageDrawingRuns> drawing_;
    std::unique_ptr<SwitchLinksMaker> links_;
    bool multicastAsked_ = false;
    bool findingsAsked_ = false;
    std::unique_ptr<SwitchExporter> exporter_;
    std::optional<SwitchItem> selection_;
    PageTurns turns_;
    PageTurns::Asked compareAsked_, topologyAsked_;
    std::string renderSearch_;
    Query query_;

    SwitchSidebar* sidebar_ = nullptr;
    QLineEdit* search_ = nullptr;
    DetailPane* detail_ = nullptr;
    QToolButton* exportButton_ = nullptr;
    QMenu* exportMenu_ = nullptr;
};

}  // namespace rigmere
