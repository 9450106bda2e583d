/*
 * Builds the two-pane window of an opened intercom file and keeps its sidebar, page and Export
 * menu in step with the selection, the search text and the comparison. A new selection passes
 * through setSelection to showPage(true), which makes a fresh page. Typing goes to
 * showPage(false), which hands the query to the standing page unless the route has changed. A
 * changed comparison comes back through compare_->changed, which refreshes the sidebar's count,
 * the menu items and an open compare page. Pages receive the window's shared objects and a
 * callback that leads back to setSelection.
 */
#include "windows/intercom/IntercomWindow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "windows/common/MenuItems.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/EmptyState.h"
#include "windows/common/FieldEscape.h"
#include "windows/common/Icons.h"
#include "windows/common/PageGround.h"
#include "windows/common/Panels.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/Tone.h"
#include "windows/intercom/IntercomChannelView.h"
#include "windows/intercom/IntercomChannelsView.h"
#include "windows/intercom/IntercomCompareView.h"
#include "windows/intercom/IntercomEventLogView.h"
#include "windows/intercom/IntercomExporter.h"
#include "windows/intercom/IntercomHardwareView.h"
#include "windows/intercom/IntercomLogView.h"
#include "windows/intercom/IntercomLogicView.h"
#include "windows/intercom/IntercomOverview.h"
#include "windows/intercom/IntercomProgramsView.h"
#include "windows/intercom/IntercomRoleView.h"
#include "windows/intercom/IntercomRolesView.h"
#include "windows/intercom/IntercomSidebar.h"

namespace rigmere {
namespace {

using Page = IntercomWindowModel::Route::Page;

// A column on the plain ground, without the drafting grid.
class GroundColumn final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Tone::ground());
    }
};

// A store given by the caller wins, then the shared one of the system. A configuration with an
// empty system id counts like none, so files without an id are not filed together under one key.
std::shared_ptr<NotesStore> chooseNotes(const IntercomFile& file, std::shared_ptr<NotesStore> given) {
    if (given) return given;
    if (const IntercomIndex* index = file.index(); index && !index->system().systemId.empty())
        return NotesStore::shared("intercom", index->system().systemId, index->system().name);
    // No system to file the notes under: they live as long as the window.
    return std::make_shared<NotesStore>(std::nullopt, "intercom", "", file.systemName(), FileNotes{}, nullptr);
}

}  // namespace

IntercomWindow::IntercomWindow(std::shared_ptr<const IntercomFile> file, shell::Dispatch dispatch,
                               std::shared_ptr<NotesStore> notes, std::optional<IntercomItem> initialSelection,
                               std::shared_ptr<const IntercomIndex> compareWith, QWidget* parent)
    : shell::DocumentPage(parent), file_(std::move(file)) {
    // The parameter `file` has been moved from by now, so the body reads file_ from here on.
    notes_ = chooseNotes(*file_, std::move(notes));
    compare_ = std::make_unique<IntercomCompareModel>(index());
    // compare_->changed is not set yet, so nothing done here can call into widgets that are still
    // null; the refreshSidebar at the end picks up the count.
    if (compareWith) compare_->set(std::move(compareWith), true);
    // The file given at opening is compared at once; the user's later
    // choices are read and compared away from the window.
    compare_->setWorker(ReadQueue::workerFor(this));
    // The exporter is given the comparison by reference. It is declared after compare_ in the
    // class, so it is destroyed first and the reference holds for its whole life.
    exporter_ = std::make_unique<IntercomExporter>(file_, notes_, *compare_, std::move(dispatch), this);
    selection_ = IntercomWindowModel::initialSelection(*file_, initialSelection);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    auto* side = new GroundColumn;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(8, 8, 0, 0);
    sideLayout->setSpacing(6);
    search_ = new QLineEdit;
    search_->setPlaceholderText(QString::fromUtf8(IntercomWindowModel::searchPrompt));
    search_->setClearButtonEnabled(true);
    FieldEscape::install(search_, FieldEscape::Text::cleared);
    sideLayout->addWidget(search_);
    sidebar_ = new IntercomSidebar;
    sideLayout->addWidget(sidebar_, 1);
    side->setMinimumWidth(220);
    side->setMaximumWidth(380);
    split->addWidget(side);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto* toolbar = new GroundColumn;
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(8, 4, 12, 4);
    toolbarLayout->addStretch(1);
    buildExportMenu();
    toolbarLayout->addWidget(exportButton_);
    rightLayout->addWidget(toolbar);
    detail_ = new PageGround;
    auto* detailLayout = new QVBoxLayout(detail_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    // With the sidebar's least width of 220 and the handle's 1, the splitter asks for at least 960
    // + 220 + 1 = 1181 across.
    detail_->setMinimumSize(960, 640);
    rightLayout->addWidget(detail_, 1);
    split->addWidget(right);
    // Width gained when the window grows goes to the page, while the sidebar keeps what it has
    // within its 220 to 380.
    split->setStretchFactor(1, 1);
    split->setSizes({260, 1180});
    column->addWidget(split);

    sidebar_->chosen = [this](const IntercomItem& item) { setSelection(item); };
    connect(search_, &QLineEdit::textChanged, this, [this] {
        refreshSidebar();
        showPage(false);
    });
    exporter_->failed = [this] { showFailure(); };
    // If the compare page is already open this changes nothing, and the page is brought up to date
    // by compare_->changed instead.
    exporter_->compareWasChosen = [this] { setSelection(IntercomItem::of(IntercomItem::Case::compare)); };
    compare_->changed = [this] {
        // An open compare page is updated in place. For another page the cast gives null, and
        // makePage hands the model over when the compare page is next opened.
        if (auto* page = dynamic_cast<IntercomCompareView*>(page_)) page->modelChanged();
        refreshSidebar();
        updateExportItems();
        Q_EMIT menuStateChanged();
    };
    notesObserver_ = notes_->addObserver([this] { Q_EMIT menuStateChanged(); });

    // Both are called directly: selection_ already holds the starting item, so setSelection would
    // return at its equality check and no page would be made.
    refreshSidebar();
    showPage(true);
}

// The store may be shared and outlive this window, so the observer has to go or it would later
// call a destroyed object. It goes before the flush, so that nothing reported during the write
// reaches a window being torn down.
IntercomWindow::~IntercomWindow() {
    notes_->removeObserver(notesObserver_);
    compare_->changed = nullptr;
    notes_->flush();
}

// The result counts as an owner of the file but points at the index inside it, so a page can hold
// the index alone without it dangling. Null when the file has no configuration.
std::shared_ptr<const IntercomIndex> IntercomWindow::index() const {
    if (!file_->index()) return nullptr;
    // The window's configuration shares the life of the opened file.
    return std::shared_ptr<const IntercomIndex>(file_, file_->index());
}

void IntercomWindow::buildExportMenu() {
    exportMenu_ = new QMenu(this);
    // The entries and titles are made once, as for a window without a comparison; later only their
    // enabled state changes, in updateExportItems.
    for (const auto& item : IntercomWindowModel::exportMenu(false)) {
        using Action = IntercomWindowModel::ExportItem::Action;
        if (item.action == Action::separator) {
            // A separator is an action of the menu too, so it keeps its place in actions() and the
            // positions still match the model's list.
            exportMenu_->addSeparator();
            continue;
        }
        QAction* action = addMenuItem(*exportMenu_, Sentence::worded(item.title));
        // The item is captured by value, because the list it comes from is gone by the time the
        // action is triggered.
        connect(action, &QAction::triggered, this, [this, item] {
            switch (item.action) {
            case Action::pdf: exporter_->exportPDF(); break;
            case Action::csv: exporter_->exportCSV(item.kind); break;
            case Action::changesPDF: exporter_->exportChangesPDF(); break;
            case Action::changesCSV: exporter_->exportChangesCSV(); break;
            case Action::notes: exporter_->exportNotes(); break;
            case Action::separator: break;
            }
        });
    }
    connect(exportMenu_, &QMenu::aboutToShow, this, [this] { updateExportItems(); });
    // Made without a parent; the toolbar layout in the constructor takes it over right after this
    // method returns.
    exportButton_ = new QToolButton;
    exportButton_->setText(QStringLiteral("Export"));
    exportButton_->setIcon(Icons::icon(QStringLiteral("square.and.arrow.up")));
    exportButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    exportButton_->setPopupMode(QToolButton::InstantPopup);
    exportButton_->setMenu(exportMenu_);
    // Set once, since the window keeps the same file for its whole life.
    const bool configured = file_->index() != nullptr;
    exportButton_->setEnabled(configured);
    CutTextTip::set(exportButton_, IntercomWindowModel::exportTooltip(configured));
    updateExportItems();
}

// Pairs model entries with menu actions by position, so exportMenu has to give the same entries in
// the same order with and without a comparison. The loop stops at the shorter list.
void IntercomWindow::updateExportItems() {
    const auto items = IntercomWindowModel::exportMenu(compare_->diff().has_value());
    const auto actions = exportMenu_->actions();
    for (size_t i = 0; i < items.size() && i < size_t(actions.size()); ++i)
        actions[qsizetype(i)]->setEnabled(items[i].enabled);
}

void IntercomWindow::refreshSidebar() {
    // No count means that there is no comparison, while 0 means a comparison that found no
    // changes.
    std::optional<int64_t> count;
    if (compare_->diff()) count = int64_t(compare_->diff()->changes.size());
    sidebar_->setModel(IntercomSidebarModel(*file_, query(), count));
    sidebar_->setSelection(selection_);
}

// Read from the field on every call, so there is no second copy to keep in step. The field must
// exist before the first refreshSidebar.
Query IntercomWindow::query() const { return Query(search_->text().toStdString()); }

void IntercomWindow::setSelection(std::optional<IntercomItem> item) {
    // Also ends the round trip if the sidebar reports the item it has just been given, and spares
    // the page a rebuild that would lose its state.
    if (item == selection_) return;
    selection_ = std::move(item);
    sidebar_->setSelection(selection_);
    showPage(true);
}

// With `rebuild` false the page survives only while its route is unchanged. The search alone then
// costs no new widgets, and scroll positions or open fields in the page are not thrown away.
void IntercomWindow::showPage(bool rebuild) {
    const auto where = IntercomWindowModel::route(selection_, *file_);
    // A role or a log has a page of its own; another page keeps its state
    // while its route stays.
    if (!rebuild && page_ && where == route_) {
        // A page that fits none of these casts is left as it is.
        if (auto* roles = dynamic_cast<IntercomRolesView*>(page_)) roles->setQuery(query());
        if (auto* channels = dynamic_cast<IntercomChannelsView*>(page_)) channels->setQuery(query());
        if (auto* events = dynamic_cast<IntercomEventLogView*>(page_)) events->setQuery(query());
        if (auto* log = dynamic_cast<IntercomLogView*>(page_)) log->setQuery(query());
        if (auto* searchable = dynamic_cast<IntercomSearchable*>(page_)) searchable->setQuery(query());
        return;
    }
    // Stored before makePage, which reads the page kind and its targets from route_.
    route_ = where;
    QWidget* page = makePage();
    if (page_) {
        detail_->layout()->removeWidget(page_);
        page_->hide();
        // The call may come from the old page's own click handler through its `open` callback, so
        // deleting it at once would destroy an object whose code is still running. It is hidden
        // until the event loop deletes it.
        page_->deleteLater();
    }
    page_ = page;
    detail_->layout()->addWidget(page_);
}

// Makes the page for route_ without a parent; adding it to the layout of detail_ gives it one. The
// department, channel, role and log cases dereference what the route carries, so route_ must be
// filled for its page kind.
QWidget* IntercomWindow::makePage() {
    const auto open = [this](const IntercomItem& item) { setSelection(item); };
    switch (route_.page) {
    case Page::empty:
        return new EmptyState(QStringLiteral("sidebar.left"), "Choose a view", "Pick one in the sidebar.");
    // Needs a file with a configuration, as the index is dereferenced here unchecked. The pointers
    // lead into the index, which the page keeps alive through index().
    case Page::roles: {
        std::vector<const IntercomDepartment*> all;
        for (const auto& department : file_->index()->departments()) all.push_back(&department);
        return new IntercomRolesView(index(), std::move(all), file_->stations(), open, query());
    }
    case Page::department: return new IntercomRolesView(index(), {route_.department}, file_->stations(), open, query());
    case Page::overview: return new IntercomOverview(file_, notes_, *exporter_, open);
    case Page::channels: return new IntercomChannelsView(index(), notes_, query(), open);
    case Page::channel: return new IntercomChannelView(index(), *route_.channel, notes_, open);
    case Page::role: return new IntercomRoleView(index(), *route_.role, query(), file_->stations(), open);
    case Page::hardware: return new IntercomHardwareView(index(), query(), file_->stations());
    case Page::programs: return new IntercomProgramsView(index(), query(), file_->stations());
    case Page::logic: return new IntercomLogicView(index(), query());
    case Page::compare:
        return new IntercomCompareView(*compare_, [this] { exporter_->chooseCompareFile(); }, index(), query(), open);
    case Page::eventLog:
        // The log shares the life of the opened file.
        return new IntercomEventLogView(std::shared_ptr<const IntercomEventLog>(file_, file_->eventLog()), query());
    case Page::log:
        // The snapshot lives as long as the file that holds it.
        return new IntercomLogView(std::shared_ptr<const IntercomSnapshot>(file_, &*file_->snapshot()), *route_.log,
                                   query());
    }
    return nullptr;
}

void IntercomWindow::showFailure() {
    if (!exporter_->errorMessage()) return;
    AlertRequest alert{exporter_->errorTitle(), *exporter_->errorMessage(), AlertRequest::Style::warning, {"OK"}};
    // The alert may be answered after the window has closed, so the answer goes through a guarded
    // pointer. The error stays set until then.
    QPointer<IntercomWindow> self(this);
    panels().alert(this, std::move(alert), [self](int) {
        if (self) self->exporter_->clearError();
    });
}

// Worked out afresh on each call, so emitting menuStateChanged is enough to announce a new
// comparison or changed notes.
shell::PageMenuState IntercomWindow::menuState() const {
    shell::PageMenuState state;
    state.exporter = shell::IntercomExportState{file_->index() != nullptr, compare_->diff().has_value(),
                                                exporter_->keepsNotes()};
    return state;
}

void IntercomWindow::perform(const shell::Command& command) {
    using shell::MenuCommand;
    switch (command.id) {
    case MenuCommand::intercomCompareWith: exporter_->chooseCompareFile(); return;
    case MenuCommand::intercomExportPDF: exporter_->exportPDF(); return;
    case MenuCommand::intercomExportChangesPDF: exporter_->exportChangesPDF(); return;
    case MenuCommand::intercomExportCSV:
        // The kind arrives as a plain number. It is matched against the known kinds rather than
        // cast, so an unknown number exports nothing.
        for (IntercomCSVKind kind : allIntercomCSVKinds)
            if (int(kind) == command.argument) exporter_->exportCSV(kind);
        return;
    case MenuCommand::intercomExportChangesCSV: exporter_->exportChangesCSV(); return;
    case MenuCommand::intercomExportNotes: exporter_->exportNotes(); return;
    case MenuCommand::intercomImportNotes: exporter_->importNotes(); return;
    default: return;
    }
}

void IntercomWindow::showEvent(QShowEvent* event) {
    shell::DocumentPage::showEvent(event);
    // Setting the text fires textChanged, so this search reaches the sidebar and the page by the
    // same path as typing. Setting the text already there fires nothing.
    if (auto text = IntercomWindowModel::searchFromRender(renderSearch_)) search_->setText(QString::fromStdString(*text));
}

}  // namespace rigmere
