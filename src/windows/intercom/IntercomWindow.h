#pragma once
#include <memory>
#include <optional>
#include <string>

#include "intercom/IntercomFile.h"
#include "intercom/NotesStore.h"
#include "windows/intercom/model/IntercomCompareModel.h"
#include "windows/intercom/model/IntercomItem.h"
#include "windows/intercom/model/IntercomWindowModel.h"
#include "windows/shell/DocumentPage.h"
#include "windows/shell/model/Dispatch.h"

class QLineEdit;
class QMenu;
class QToolButton;

namespace rigmere {

class IntercomExporter;
class IntercomSidebar;
class PageGround;

// The window of one opened intercom file: the sidebar of views,
// departments, channels and unit logs with the search field, the page of
// the selection, and the Export menu. The window owns what its pages share:
// the selection, the search, the notes store of the file's system, the
// comparison and the exporter. It never changes the file.
class IntercomWindow : public shell::DocumentPage {
public:
    // Without `notes` the window takes the shared store of the file's system
    // (one per system id, shared by every window of that system), or a store
    // kept in memory when the save names no system. `compareWith` is taken
    // as the older save from the start.
    IntercomWindow(std::shared_ptr<const IntercomFile> file, shell::Dispatch dispatch,
                   std::shared_ptr<NotesStore> notes = nullptr, std::optional<IntercomItem> initialSelection = std::nullopt,
                   std::shared_ptr<const IntercomIndex> compareWith = nullptr, QWidget* parent = nullptr);
    // Writes pending notes at once.
    ~IntercomWindow() override;

    const IntercomFile& file() const { return *file_; }
    const std::shared_ptr<NotesStore>& notes() const { return notes_; }
    IntercomCompareModel& compare() { return *compare_; }
    IntercomExporter& exporter() { return *exporter_; }

    const std::optional<IntercomItem>& selection() const { return selection_; }
    // The open action every page is given.
    void setSelection(std::optional<IntercomItem> item);
    Query query() const;
    // The render mode's search text, applied when the window is shown.
    void setRenderSearch(std::string text) { renderSearch_ = std::move(text); }

    IntercomSidebar* sidebar() const { return sidebar_; }
    QLineEdit* searchField() const { return search_; }
    QToolButton* exportButton() const { return exportButton_; }
    QMenu* exportMenu() const { return exportMenu_; }
    QWidget* page() const { return page_; }
    const IntercomWindowModel::Route& route() const { return route_; }

    shell::PageMenuState menuState() const override;
    void perform(const shell::Command& command) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildExportMenu();
    void updateExportItems();
    void refreshSidebar();
    void showPage(bool rebuild);
    QWidget* makePage();
    void showFailure();
    std::shared_ptr<const IntercomIndex> index() const;

    std::shared_ptr<const IntercomFile> file_;
    std::shared_ptr<NotesStore> notes_;
    NotesStore::ObserverId notesObserver_ = 0;
    std::unique_ptr<IntercomCompareModel> compare_;
    std::unique_ptr<IntercomExporter> exporter_;
    std::optional<IntercomItem> selection_;
    IntercomWindowModel::Route route_;
    std::string renderSearch_;

    IntercomSidebar* sidebar_ = nullptr;
    QLineEdit* search_ = nullptr;
    PageGround* detail_ = nullptr;
    QWidget* page_ = nullptr;
    QToolButton* exportButton_ = nullptr;
    QMenu* exportMenu_ = nullptr;
};

}  // namespace rigmere
