#pragma once
#include <memory>
#include <optional>

#include "console/ConsoleFile.h"
#include "console/ConsoleIndex.h"
#include "preset/Query.h"
#include "windows/console/ConsoleExporter.h"
#include "windows/console/model/ConsoleItem.h"
#include "windows/console/model/ConsoleLoadsModel.h"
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
    // Walks the log's loads for the Session loads page, once, away from the window.
    void walkLoads();

    std::shared_ptr<const ConsoleFile> file_;
    std::unique_ptr<ConsoleIndex> index_;
    std::unique_ptr<ConsoleExporter> exporter_;
    std::optional<ConsoleItem> selection_;
    std::string renderSearch_;
    // The Session loads page's walk of the log: made at its first visit,
    // kept for the next ones.
    std::shared_ptr<const ConsoleLoadsModel::Loads> loads_;
    bool loadsAsked_ = false;

    ConsoleSidebar* sidebar_ = nullptr;
    QLineEdit* search_ = nullptr;
    DetailPane* detail_ = nullptr;
    QToolButton* exportButton_ = nullptr;
    QMenu* exportMenu_ = nullptr;
};

}  // namespace rigmere
