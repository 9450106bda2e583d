#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "console/ConsoleFile.h"
#include "console/ConsoleIndex.h"
#include "preset/Query.h"
#include "windows/console/ConsoleExporter.h"
#include "windows/console/model/ConsoleItem.h"
#include "windows/console/model/ConsoleLoadsModel.h"
#include "windows/console/model/ConsoleLogPageModel.h"
#include "windows/console/model/ConsoleOverviewModel.h"
#include "windows/console/model/ConsoleWindowModel.h"
#include "windows/shell/DocumentPage.h"

class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

namespace rigmere {

class ConsoleSidebar;
class DetailPane;

// The content of the window of one opened console file: the sidebar of
// pages and devices with the search field, the page of the selection, and
// the Export menu. The index of the file's session is built once, here, and
// shared by every page; the window writes nothing but the lists the user
// exports. The document window around it carries the application's menus,
// whose Export CSV items reach the same exporter.
class ConsoleWindow : public shell::DocumentPage {
public:
    explicit ConsoleWindow(std::shared_ptr<const ConsoleFile> file,
                           std::optional<ConsoleItem> initialSelection = std::nullopt, QWidget* parent = nullptr);
    ~ConsoleWindow() override;

    const ConsoleFile& file() const { return *file_; }
    const ConsoleIndex* index() const { return index_.get(); }
    ConsoleExporter& exporter() { return *exporter_; }

    const std::optional<ConsoleItem>& selection() const { return selection_; }
    void setSelection(std::optional<ConsoleItem> item);
    QString query() const;
    Query currentQuery() const;
    // The render mode's search text, applied when the window comes on screen.
    void setRenderSearch(std::string text) { renderSearch_ = std::move(text); }

    ConsoleSidebar* sidebar() const { return sidebar_; }
    QLineEdit* searchField() const { return search_; }
    QMenu* exportMenu() const { return exportMenu_; }
    // The page the detail column shows now.
    QWidget* page() const;
    ConsoleWindowModel::Route route() const;

    shell::PageMenuState menuState() const override;
    void perform(const shell::Command& command) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolBar* buildToolbar();
    void updateExportItems();
    void showPage();
    std::vector<const DigicoDevice*> ioDevices(const ConsoleWindowModel::Route& where) const;
    void exportFailed();
    // A page's walk of the whole log, whose result never changes: asked at
    // the page's first visit, made away from the window, kept for the next
    // visits; `landed` runs once it is kept.
    template <typename Made>
    void walkOnce(std::shared_ptr<const Made>& kept, std::function<Made()> make, std::function<void()> landed);
    // The page that stands while its walk is made.
    QWidget* walkingPage();

    std::shared_ptr<const ConsoleFile> file_;
    // Shared with the walks of the pages, which may outlast the window.
    std::shared_ptr<const ConsoleIndex> index_;
    std::unique_ptr<ConsoleExporter> exporter_;
    std::optional<ConsoleItem> selection_;
    std::string renderSearch_;
    // The pages' walks of the log.
    std::shared_ptr<const ConsoleOverviewModel> overview_;
    std::shared_ptr<const ConsoleLogPageModel::Facts> logFacts_;
    std::shared_ptr<const std::vector<float>> logAdvances_;  // the Log page's list estimates read them
    std::shared_ptr<const ConsoleLoadsModel::Loads> loads_;
    std::set<const void*> walksAsked_;

    ConsoleSidebar* sidebar_ = nullptr;
    QLineEdit* search_ = nullptr;
    DetailPane* detail_ = nullptr;
    QToolButton* exportButton_ = nullptr;
    QMenu* exportMenu_ = nullptr;
};

}  // namespace rigmere
