/*
 * Runs the window of one preset: toolbar, search field and sidebar beside a single page. Sidebar
 * clicks, links, history steps and searches all end in setSelection, which records the turn and
 * has showPage build a new page from the route of the selection. Pages are thrown away at each
 * turn, so what must outlast them, such as the history, column widths, map layouts and search
 * table, is kept in the window. An import replaces the index under all of this and builds the page
 * again.
 */
#include "windows/dante/DanteWindow.h"

#include <QActionGroup>
#include <QLineEdit>
#include <QPainter>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "windows/common/MenuItems.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/EmptyState.h"
#include "windows/common/Exports.h"
#include "windows/common/FieldEscape.h"
#include "windows/common/Icons.h"
#include "windows/common/PageGround.h"
#include "windows/common/Panels.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/Tone.h"
#include "windows/common/ToneLabel.h"
#include "windows/dante/ComparePage.h"
#include "windows/dante/TableWidths.h"
#include "windows/dante/DanteSidebar.h"
#include "windows/dante/EventsPage.h"
#include "windows/dante/PatchPage.h"
#include "windows/dante/OverviewPage.h"
#include "windows/dante/DevicePage.h"
#include "windows/dante/panes/DeviceFlowView.h"
#include "windows/dante/SearchPage.h"
#include "windows/dante/SourcesPage.h"
#include "windows/dante/TrailStrip.h"
#include "windows/dante/model/DanteExportModel.h"
#include "windows/dante/model/TrailStripModel.h"
#include "windows/dante/panes/MapView.h"
#include "windows/dante/panes/NetworkMapView.h"
#include "windows/sheet/ZoomedPane.h"

namespace rigmere {

namespace {

using Case = SidebarItem::Case;
using Page = DanteWindowModel::Route::Page;

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The sidebar's column on the ground of the appearance painted now.
class GroundColumn : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Tone::ground()); }
};


// A text from the file in a menu or button: "&" would read as a shortcut mark.

}  // namespace

// The index must not be null, as it is dereferenced throughout. The initial selection gets its
// page here but enters the history only when the window is first shown.
DanteWindow::DanteWindow(std::shared_ptr<const PresetIndex> index, std::optional<SidebarItem> initialSelection,
                         std::shared_ptr<const PresetIndex> compareWith, QWidget* parent)
    : DocumentPage(parent), index_(std::move(index)), selection_(std::move(initialSelection)) {
    compare_ = std::make_unique<CompareModel>(index_);
    if (compareWith) compare_->setOther(std::move(compareWith));
    // The file given at opening is compared at once; the user's later
    // choices are read and compared away from the window.
    compare_->setWorker(ReadQueue::workerFor(this));
    // The widths belong to the window because the compare and patch pages that use them are made
    // anew at each turn.
    compareWidths_ = std::make_unique<TableWidths>(this);
    patchWidths_ = std::make_unique<TableWidths>(this);
    // Made after compare_, which it is handed.
    exporter_ = std::make_unique<DanteExporter>(index_, *compare_);
    exporter_->failed = [this] {
        if (!exporter_->errorMessage()) return;
        showExportFailure(this, *exporter_->errorMessage(), [this] { exporter_->clearError(); });
    };

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The toolbar needs index_ and compare_ already, since its export menu is filled at once. The
    // sidebar does not exist yet; the toolbar's handlers reach it only when an item is picked.
    root->addWidget(buildToolbar());

    auto* split = new QSplitter(Qt::Horizontal);
    split->setChildrenCollapsible(false);
    auto* sideColumn = new GroundColumn;
    auto* sideLayout = new QVBoxLayout(sideColumn);
    sideLayout->setContentsMargins(8, 8, 0, 0);
    search_ = new QLineEdit;
    search_->setPlaceholderText(QString::fromUtf8(DanteWindowModel::searchPrompt));
    search_->setClearButtonEnabled(true);
    FieldEscape::install(search_, FieldEscape::Text::cleared);
    sideLayout->addWidget(search_);
    // The sidebar refers to the index without owning it, so importNetwork must hand it the new one
    // whenever index_ changes.
    sidebar_ = new DanteSidebar(*index_);
    sideLayout->addWidget(sidebar_, 1);
    sideColumn->setMinimumWidth(240);
    sideColumn->setMaximumWidth(420);
    split->addWidget(sideColumn);

    auto* ground = new PageGround;
    // Holds, from the top, the trail, its rule and the page; showPage keeps this order.
    detail_ = new QVBoxLayout(ground);
    detail_->setContentsMargins(0, 0, 0, 0);
    detail_->setSpacing(0);
    // With the side column's least width of 240, the two parts need at least 1200 and the
    // splitter's handle.
    ground->setMinimumSize(960, 640);
    split->addWidget(ground);
    // Only the page side has a stretch factor, so a wider window gives its extra room to the page.
    split->setStretchFactor(1, 1);
    split->setSizes({290, 1230});
    root->addWidget(split, 1);

    sidebar_->setSelection(selection_);
    sidebar_->chosen = [this](const SidebarItem& item) { setSelection(item); };
    connect(search_, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { searchSubmitted(); });
    // Comes last, because showPage reads the search field and fills detail_.
    showPage();
}

// Defaulted here, where the includes give the full types that the unique_ptr members need for
// deletion.
DanteWindow::~DanteWindow() = default;

QWidget* DanteWindow::buildToolbar() {
    auto* toolbar = new QToolBar;
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Makes an icon-only button and leaves it to the toolbar to own; the callers that want the
    // words beside the icon set that style afterwards.
    auto button = [&](const char* text, const char* symbol, const ShownText& help) {
        auto* b = new QToolButton;
        b->setText(QString::fromUtf8(text));
        b->setIcon(Icons::icon(QString::fromUtf8(symbol)));
        CutTextTip::set(b, help);
        b->setAutoRaise(true);
        toolbar->addWidget(b);
        return b;
    };

    groupingMenu_ = new QMenu(this);
    groupingMenu_->addSection(QStringLiteral("Group devices"));
    auto* group = new QActionGroup(groupingMenu_);
    for (SidebarGrouping grouping : allSidebarGroupings) {
        QAction* action = addMenuItem(*groupingMenu_, Sentence::worded(rawValue(grouping)));
        action->setCheckable(true);
        // Must name the same grouping the sidebar starts with, as nothing is sent to the sidebar
        // until the user picks an item.
        action->setChecked(grouping == SidebarGrouping::role);
        // A QActionGroup is exclusive by default, so picking one grouping unchecks the last.
        group->addAction(action);
        // triggered comes from the user's pick alone; toggled would also fire for the item being
        // unchecked and set its grouping.
        connect(action, &QAction::triggered, this, [this, grouping] { sidebar_->setGrouping(grouping); });
    }
    auto* view = button("View", "line.3.horizontal.decrease.circle", "View");
    view->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    view->setPopupMode(QToolButton::InstantPopup);
    view->setMenu(groupingMenu_);

    backButton_ = button("Back", "chevron.backward", "Back (Ctrl+[)");
    // A disabled button does not answer its shortcut, so updateButtons switches the key together
    // with the button.
    backButton_->setShortcut(QKeySequence(QStringLiteral("Ctrl+[")));
    forwardButton_ = button("Forward", "chevron.forward", "Forward (Ctrl+])");
    forwardButton_->setShortcut(QKeySequence(QStringLiteral("Ctrl+]")));
    connect(backButton_, &QToolButton::clicked, this, [this] { back(); });
    connect(forwardButton_, &QToolButton::clicked, this, [this] { forward(); });

    auto* spacer = new QWidget;
    // The expanding spacer pushes Compare and Export to the far end of the toolbar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);

    auto* compareButton = button("Compare…", "arrow.triangle.branch", DanteExportModel::compareTooltip);
    compareButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(compareButton, &QToolButton::clicked, this, [this] { chooseCompare(); });

    exportMenu_ = new QMenu(this);
    // Filled again at each opening, because a comparison may have finished or an import replaced
    // the index since the last one.
    connect(exportMenu_, &QMenu::aboutToShow, this, [this] { fillExportMenu(); });
    fillExportMenu();
    auto* exportButton = button("Export", "square.and.arrow.up", "Export");
    exportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportButton->setMenu(exportMenu_);
    updateButtons();
    return toolbar;
}

// clear() deletes the old actions with their connections, so refilling leaves no second handler
// behind.
void DanteWindow::fillExportMenu() {
    exportMenu_->clear();
    using Action = DanteExportModel::MenuItem::Action;
    // Two facts shape the menu: whether the index is a snapshot, and whether a comparison has its
    // result yet.
    for (const auto& item : DanteExportModel::menu(index_->isSnapshot(), compare_->diff().has_value())) {
        if (item.action == Action::divider) {
            exportMenu_->addSeparator();
            continue;
        }
        QAction* action = addMenuItem(*exportMenu_, Sentence::worded(item.title));
        action->setEnabled(item.enabled);
        // The item is captured by value; the list it comes from is gone once the loop ends, long
        // before a click.
        connect(action, &QAction::triggered, this, [this, item] {
            switch (item.action) {
                case Action::pdf: exporter_->exportPDF(this); break;
                case Action::changesPDF: exporter_->exportComparePDF(this); break;
                case Action::csv: exporter_->exportCSV(item.kind, this); break;
                case Action::divider: break;
            }
        });
    }
}

// Tells the application's menus what this page offers now. It draws on the same two facts as
// fillExportMenu, but DanteExportState takes the comparison first and the snapshot second.
shell::PageMenuState DanteWindow::menuState() const {
    shell::PageMenuState state;
    state.exporter = shell::DanteExportState{compare_->diff().has_value(), index_->isSnapshot()};
    state.zoom = zoomedPane() != nullptr;
    return state;
}

void DanteWindow::perform(const shell::Command& command) {
    using shell::MenuCommand;
    // Looked up for each command, because the page may have been replaced since the last. It is
    // null on pages without zoom, where the zoom commands do nothing.
    auto* pane = zoomedPane();
    switch (command.id) {
        case MenuCommand::danteCompareWith: chooseCompare(); break;
        case MenuCommand::danteImportNetwork: importNetwork(); break;
        case MenuCommand::danteExportPDF: exporter_->exportPDF(this); break;
        case MenuCommand::danteExportChangesPDF: exporter_->exportComparePDF(this); break;
        case MenuCommand::danteExportCSV:
            // The argument is a position in allCSVKinds. With four kinds, 0 to 3 would export,
            // while -1 and 4 are ignored.
            if (command.argument >= 0 && size_t(command.argument) < allCSVKinds.size())
                exporter_->exportCSV(allCSVKinds[size_t(command.argument)], this);
            break;
        case MenuCommand::zoomIn:
            if (pane) pane->zoomIn();
            break;
        case MenuCommand::zoomOut:
            if (pane) pane->zoomOut();
            break;
        case MenuCommand::zoomActual:
            if (pane) pane->actualSize();
            break;
        case MenuCommand::zoomToFit:
            if (pane) pane->fit();
            break;
        case MenuCommand::zoomToSelection:
            if (pane) pane->fitSelection();
            break;
        default: break;
    }
}

// The one way to change the selection. It takes an empty one too, which showPage turns into
// whatever page the route gives.
void DanteWindow::setSelection(std::optional<SidebarItem> item) {
    // An unchanged item stops here: no page is rebuilt, no turn counted and nothing added to the
    // history.
    if (item == selection_) return;
    selection_ = std::move(item);
    // Marks the turn that stayedSince in chooseCompare looks for, so a comparison chosen earlier
    // does not pull the user off this page.
    turns_.turned();
    sidebar_->setSelection(selection_);
    // Comes before showPage, which draws the trail and the buttons from the history. back() and
    // forward() pass through here too, so visited() also sees the item the history has just
    // stepped to.
    if (selection_) nav_.visited(*selection_);
    showPage();
}

void DanteWindow::open(const std::string& name) {
    // The selection goes along with the name to help settle which device is meant. A name that
    // gives no device leaves the page as it is.
    if (auto item = DanteWindowModel::openDevice(*index_, name, selection_)) openPage(*item);
}

void DanteWindow::openPage(const SidebarItem& item) {
    // A link on a device's own page (its attention list) leaves a focus for
    // the page already shown, which no new page would take up.
    if (item == selection_)
        if (auto* device = dynamic_cast<DevicePage*>(page_)) device->takeFocus();
    // Returns at once when the item is already shown, which is why the focus is handed over above.
    setSelection(item);
}

void DanteWindow::back() {
    if (auto item = nav_.back()) setSelection(*item);
    // Needed besides showPage's own call: setSelection returns early when the step lands on the
    // item already shown, though the history has moved.
    updateButtons();
}

void DanteWindow::forward() {
    if (auto item = nav_.forward()) setSelection(*item);
    updateButtons();
}

// Four outcomes are told apart in order: a file that failed to read, a compare page to refresh in
// place, a compare route without its page, and a user elsewhere who is taken to the comparison
// only if no page turned since asking.
void DanteWindow::chooseCompare() {
    // The panel holds the window until it is answered: no page turns between.
    exporter_->chooseCompareFile(this, [this, asked = turns_.asked()] {
        // A file that could not be read changes nothing: the user stays on
        // the page they were on, with the alert.
        if (compare_->errorMessage()) {
            showCompareError();
            return;
        }
        // The compare page keeps its category and sort order over another file.
        if (auto* comparePage = dynamic_cast<ComparePage*>(page_)) comparePage->comparisonChanged();
        else if (route().page == Page::compare) showPage();
        // The compare page opens once a file is chosen, for a user still on
        // the page they asked from; a page they opened meanwhile stays, and
        // the comparison waits on its own. A cancelled panel leaves the user
        // on the page they were on.
        else if (turns_.stayedSince(asked)) setSelection(SidebarItem::of(Case::compare));
        // Some of these branches turn no page, so the signal that showPage sends cannot be counted
        // on to refresh the menus.
        Q_EMIT menuStateChanged();
    });
}

void DanteWindow::importNetwork() {
    exporter_->importNetwork(this, [this](std::shared_ptr<const PresetIndex> index) {
        // The sidebar and the present page still refer to the old index, and the page is deleted
        // only on a later turn of the event loop. Holding on to the index keeps those references
        // valid.
        retired_.push_back(index_);
        index_ = std::move(index);
        // The page is looked up when the callback runs, as another may be on screen by then.
        compare_->setSelf(index_, [this] {
            if (auto* comparePage = dynamic_cast<ComparePage*>(page_)) comparePage->comparisonChanged();
        });
        sidebar_->setIndex(*index_);
        // Every page is made again with the new network data.
        showPage();
    });
}

// Call only with an error set, as chooseCompare does: the message is dereferenced. Any answer to
// the alert clears it.
void DanteWindow::showCompareError() {
    panels().alert(this,
                   {"Could not read that file", *compare_->errorMessage(), AlertRequest::Style::warning, {"OK"}},
                   [this](int) { compare_->clearError(); });
}

ZoomedPane* DanteWindow::zoomedPane() const {
    // A device page is not a zoomed pane itself but contains one, so it must be asked before the
    // plain cast. The result is null when the page has nothing to zoom.
    if (auto* device = dynamic_cast<DevicePage*>(page_)) return device->flowView();
    return dynamic_cast<ZoomedPane*>(page_);
}

// Worked out afresh from selection and index each time, so an import can change the page of an
// unchanged selection.
DanteWindowModel::Route DanteWindow::route() const { return DanteWindowModel::route(selection_, *index_); }

// Runs at each change of the field. The model decides from the selection, the remembered returnTo_
// and the text whether the page changes. If it does not, the page shown takes the query in place,
// except the search page, which is built again.
void DanteWindow::searchChanged() {
    const std::string text = search_->text().toStdString();
    sidebar_->setQuery(Query(text));
    const auto next = DanteWindowModel::searchChanged({selection_, returnTo_}, text);
    // Stored before setSelection, so the state is complete when the page turns.
    returnTo_ = next.returnTo;
    if (next.selection != selection_) {
        setSelection(next.selection);
        // The new page has read the query from the field in showPage and needs no setQuery.
        return;
    }
    // The page shown filters itself by the query.
    if (auto* map = dynamic_cast<MapView*>(page_)) map->setQuery(Query(text));
    else if (auto* network = dynamic_cast<NetworkMapView*>(page_)) network->setQuery(Query(text));
    else if (auto* events = dynamic_cast<EventsPage*>(page_)) events->setQuery(Query(text));
    else if (auto* patch = dynamic_cast<PatchPage*>(page_)) patch->setQuery(Query(text));
    else if (auto* comparePage = dynamic_cast<ComparePage*>(page_)) comparePage->setQuery(Query(text));
    else if (auto* overview = dynamic_cast<OverviewPage*>(page_)) overview->setQuery(Query(text));
    else if (auto* device = dynamic_cast<DevicePage*>(page_)) device->setQuery(Query(text));
    else if (auto* sources = dynamic_cast<SourcesPage*>(page_)) sources->setQuery(Query(text));
    else if (route().page == Page::search) showPage();
}

// Enter may choose another page than typing did. When the model keeps the selection, setSelection
// does nothing.
void DanteWindow::searchSubmitted() {
    const auto next = DanteWindowModel::searchSubmitted({selection_, returnTo_}, search_->text().toStdString());
    returnTo_ = next.returnTo;
    setSelection(next.selection);
}

// Builds a new page each time, also for an unchanged selection, so a page loses whatever it does
// not keep in the window. The new page is made first and the old one taken out afterwards.
void DanteWindow::showPage() {
    // Taken from the field, so a search in progress carries over to the page being opened.
    const Query query(search_->text().toStdString());
    const auto where = route();
    auto openAction = [this](const std::string& name) { open(name); };
    // A device itself, where the page knows which of a name's devices it shows.
    auto openItem = [this](const SidebarItem& item) { openPage(item); };
    QWidget* page = nullptr;
    switch (where.page) {
        case Page::empty:
            page = new EmptyState(QStringLiteral("sidebar.left"), DanteWindowModel::emptyTitle, DanteWindowModel::emptyText);
            break;
        case Page::absent:
            page = new EmptyState(QStringLiteral("questionmark.square.dashed"),
                                  DanteWindowModel::absentTitle, DanteWindowModel::absentText(where.device));
            break;
        case Page::overview: page = new OverviewPage(*index_, query, nav_, openAction, openItem); break;
        case Page::map:
            // The layouts are passed by address from the window, so they remain when this view is
            // replaced.
            page = new MapView(*index_, query, openItem, renderSearch_ == std::string("\x01select"), &mapLayouts_);
            break;
        case Page::network: page = new NetworkMapView(*index_, query, openItem); break;
        case Page::sources: page = new SourcesPage(*index_, query, openItem, RenderCue(renderSearch_)); break;
        case Page::patch: page = new PatchPage(index_, query, openAction, openItem, patchWidths_.get()); break;
        case Page::compare:
            page = new ComparePage(*compare_, [this] { chooseCompare(); }, query, openItem, compareWidths_.get());
            break;
        case Page::search:
            // The table is built again only for another index. Comparing addresses is enough
            // because importNetwork holds on to the old index, so a new one cannot take over its
            // address.
            if (!searchTable_ || &searchTable_->index() != index_.get())
                searchTable_ = std::make_shared<const SearchTable>(*index_);
            // The table is shared, so a page still waiting for deletion keeps its own while a new
            // one is made.
            page = new SearchPage(searchTable_, query, nav_, openAction, openItem);
            break;
        case Page::events:
            // The page takes the render mode's cue each time it comes on screen.
            page = new EventsPage(*index_, query, openAction, openItem, [this] { return RenderCue(renderSearch_); });
            break;
        case Page::device:
            // Neither dereference is tested here. Both rest on the route giving the device page
            // only for a selected device that the index holds.
            page = new DevicePage(*index_, *DanteWindowModel::deviceOf(*index_, *selection_), query, nav_, openAction,
                                  openItem, RenderCue(renderSearch_));
            break;
    }

    // The trail above the page, from the history as it stands now.
    for (QWidget* old : {static_cast<QWidget*>(trail_), trailRule_}) {
        // Both are null on the first call and after a page that had no trail.
        if (!old) continue;
        detail_->removeWidget(old);
        // Hidden at once, since deletion waits for the event loop and the strip would stay painted
        // until then.
        old->hide();
        old->deleteLater();  // the strip may be running the click that got here
    }
    // Cleared because the new page may have no trail, and the next call must not touch the deleted
    // widgets.
    trail_ = nullptr;
    trailRule_ = nullptr;
    const auto trail = nav_.trail();
    if (TrailStripModel::isShown(trail)) {
        std::optional<SidebarItem> current;
        // Any other kind of page leaves the strip without a current item.
        if (selection_ && selection_->isDevice()) current = selection_;
        trail_ = new TrailStrip(trail, current, *index_, [this](const SidebarItem& item) { openPage(item); });
        trailRule_ = new Divider;
        // The old page is still in the layout, so the trail and its rule go in at 0 and 1 above
        // it; the new page is added at the end.
        detail_->insertWidget(0, trail_);
        detail_->insertWidget(1, trailRule_);
        // A layout shows a widget added to a visible parent only on a later
        // turn of the event loop; a picture taken at once must have it.
        trail_->show();
        trailRule_->show();
    }
    if (page_) {
        detail_->removeWidget(page_);
        page_->hide();
        // A link on the old page may have led here, with its handler still running, so the page
        // must outlive this call.
        page_->deleteLater();
    }
    // Set before the signal below, as a listener that asks for menuState reaches the zoomed pane
    // through page_.
    page_ = page;
    detail_->addWidget(page_, 1);
    page_->show();
    updateButtons();
    Q_EMIT menuStateChanged();
}

// Must follow each change of the history; back() and forward() also call it themselves for steps
// that turn no page.
void DanteWindow::updateButtons() {
    if (backButton_) backButton_->setEnabled(nav_.canGoBack());
    if (forwardButton_) forwardButton_->setEnabled(nav_.canGoForward());
}

void DanteWindow::showEvent(QShowEvent* event) {
    DocumentPage::showEvent(event);
    // The rest is for the first showing only; hiding the window and showing it again must not add
    // a visit or repeat the render cue.
    if (shown_) return;
    shown_ = true;
    // The constructor built the first page without recording it, so Back can return to it only
    // from here on.
    if (selection_) nav_.visited(*selection_);
    updateButtons();
    // A render cue arrives after the first page was made; the page takes it
    // up as it appears, so it is made again now.
    if (RenderCue(renderSearch_).searchText() == std::nullopt && !renderSearch_.empty()) showPage();
    // Setting the field fires textChanged, so the sidebar and the page follow through
    // searchChanged as if the user had typed the text.
    if (auto text = DanteWindowModel::searchFromRender(renderSearch_)) search_->setText(qs(*text));
}

}  // namespace rigmere
