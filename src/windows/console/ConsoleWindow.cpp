/*
 * Shows one opened file as a window page: a search field and sidebar on the left, the chosen view
 * on the right and an export menu above. A choice in the sidebar goes through setSelection to
 * showPage, which asks the model for a route and builds a new page for it. A changed search goes
 * straight to the page already shown, if it can search. Results that need the log walked are made
 * through ReadQueue, kept in the window and reused by later pages. The file and index are shared,
 * so queued work can hold on to them.
 */
#include "windows/console/ConsoleWindow.h"

#include <QLineEdit>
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
#include "windows/common/ReadQueue.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/console/ConsoleChannelsView.h"
#include "windows/console/ConsoleCuesView.h"
#include "windows/common/DetailPane.h"
#include "windows/console/ConsoleEngineView.h"
#include "windows/console/ConsoleIOView.h"
#include "windows/console/ConsoleLoadsView.h"
#include "windows/console/ConsoleMacrosView.h"
#include "windows/console/ConsoleLogView.h"
#include "windows/console/ConsoleOutputsView.h"
#include "windows/console/ConsoleSearchable.h"
#include "windows/console/ConsoleOverview.h"
#include "windows/console/ConsoleSidebar.h"
#include "windows/console/model/ConsoleExportModel.h"

namespace rigmere {
namespace {

using Page = ConsoleWindowModel::Route::Page;

QWidget* emptyDetail() {
    return new EmptyState(QStringLiteral("sidebar.left"), "Choose a view", "Pick one in the sidebar.");
}

}  // namespace

ConsoleWindow::ConsoleWindow(std::shared_ptr<const ConsoleFile> file, std::optional<ConsoleItem> initialSelection,
                             QWidget* parent)
    : shell::DocumentPage(parent), file_(std::move(file)) {
    // Stays null for a file without a session. showPage dereferences it for the channels, outputs,
    // sockets, cues and macros pages, so a route may name those only when there is a session.
    if (file_->session()) index_ = std::make_shared<const ConsoleIndex>(*file_->session());
    exporter_ = std::make_unique<ConsoleExporter>(file_);
    exporter_->failed = [this] { exportFailed(); };
    // Set directly, not through setSelection, which needs the sidebar and the detail pane that are
    // made further down.
    selection_ = ConsoleWindowModel::initialSelection(*file_, initialSelection);
    setWindowTitle(shownText(ShownText::fileName(file_->fileName())));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    auto* sideColumn = new QWidget;
    auto* sideLayout = new QVBoxLayout(sideColumn);
    sideLayout->setContentsMargins(8, 8, 0, 0);
    search_ = new QLineEdit;
    search_->setPlaceholderText(shownText(ConsoleWindowModel::searchPrompt(*file_)));
    search_->setClearButtonEnabled(true);
    FieldEscape::install(search_, FieldEscape::Text::cleared);
    sideLayout->addWidget(search_);
    sidebar_ = new ConsoleSidebar(ConsoleSidebarModel(*file_, index_.get()));
    sideLayout->addWidget(sidebar_, 1);
    sideColumn->setMinimumWidth(220);
    sideColumn->setMaximumWidth(360);
    split->addWidget(sideColumn);
    detail_ = new DetailPane;
    split->addWidget(detail_);
    // The detail pane alone takes up extra width: a window widened from 1440 to 1640 leaves the
    // sidebar at 250 and grows the pane from 1190 to 1390.
    split->setStretchFactor(1, 1);
    split->setSizes({250, 1190});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());
    column->addWidget(split, 1);

    sidebar_->setSelection(selection_);
    sidebar_->chosen = [this](std::optional<ConsoleItem> item) { setSelection(item); };
    connect(search_, &QLineEdit::textChanged, this, [this] {
        // A page keeps its own controls while the search changes; the
        // overview and the engine page do not search.
        if (auto* searchable = dynamic_cast<ConsoleSearchable*>(page())) searchable->setQuery(currentQuery());
    });
    // Comes last because it reads the selection and the search text and puts the page into the
    // detail pane.
    showPage();
}

ConsoleWindow::~ConsoleWindow() = default;

QToolBar* ConsoleWindow::buildToolbar() {
    auto* toolbar = new QToolBar(QStringLiteral("Export"));
    toolbar->setMovable(false);
    exportMenu_ = new QMenu(this);
    for (ConsoleCSVKind kind : ConsoleCSVKinds::allCases) {
        QAction* action = addMenuItem(*exportMenu_, Sentence::worded(ConsoleExportModel::menuTitle(kind)));
        connect(action, &QAction::triggered, this, [this, kind] { exporter_->exportCSV(kind, window()); });
    }
    // What can be exported is asked again each time the menu opens, so the items don't go stale
    // while the window is up.
    connect(exportMenu_, &QMenu::aboutToShow, this, [this] { updateExportItems(); });
    updateExportItems();
    exportButton_ = new QToolButton;
    exportButton_->setText(QStringLiteral("Export"));
    exportButton_->setIcon(Icons::icon(QStringLiteral("square.and.arrow.up")));
    exportButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    CutTextTip::set(exportButton_, "The channels, the outputs, the sockets, the log or the session loads as CSV");
    exportButton_->setPopupMode(QToolButton::InstantPopup);
    exportButton_->setMenu(exportMenu_);
    // The expanding spacer takes the free width and so pushes the button to the far end of the
    // toolbar.
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    toolbar->addWidget(exportButton_);
    return toolbar;
}

// Pairs actions with kinds by position, so the menu must hold just the kind items, added in the
// order of allCases. The first action gets the state of allCases[0], and the loop ends at the
// shorter of the two lists.
void ConsoleWindow::updateExportItems() {
    const auto actions = exportMenu_->actions();
    for (size_t i = 0; i < ConsoleCSVKinds::allCases.size() && i < size_t(actions.size()); ++i)
        actions[qsizetype(i)]->setEnabled(exporter_->available(ConsoleCSVKinds::allCases[i]));
}

// Here the slot is the kind's own numeric value, not its place in allCases; perform matches a
// command's argument against the same number.
shell::PageMenuState ConsoleWindow::menuState() const {
    shell::ConsoleExportState state;
    for (ConsoleCSVKind kind : ConsoleCSVKinds::allCases)
        state.available[static_cast<size_t>(kind)] = exporter_->available(kind);
    return {state, false};
}

void ConsoleWindow::perform(const shell::Command& command) {
    if (command.id != shell::MenuCommand::consoleExportCSV) return;
    // The argument is compared with the known kinds rather than cast to one, so a number that fits
    // none exports nothing.
    for (ConsoleCSVKind kind : ConsoleCSVKinds::allCases)
        if (static_cast<int>(kind) == command.argument) exporter_->exportCSV(kind, window());
}

void ConsoleWindow::exportFailed() {
    if (!exporter_->errorMessage()) return;
    showExportFailure(this, *exporter_->errorMessage(), [this] { exporter_->clearError(); });
}

void ConsoleWindow::setSelection(std::optional<ConsoleItem> item) {
    if (item == selection_) return;
    // Stored before the sidebar is told: should the sidebar report the change back through chosen,
    // the call ends at the comparison above.
    selection_ = item;
    sidebar_->setSelection(selection_);
    showPage();
}

QString ConsoleWindow::query() const { return search_->text(); }

Query ConsoleWindow::currentQuery() const { return Query(search_->text().toStdString()); }

QWidget* ConsoleWindow::page() const { return detail_->page(); }

ConsoleWindowModel::Route ConsoleWindow::route() const {
    return ConsoleWindowModel::route(selection_, *file_, index_.get());
}

// Gives the one device the route names, or all of them when it names none. With three devices, a
// route naming index 1 gives one pointer, to the second. These point into the session's own list,
// so they hold only as long as the index does.
std::vector<const DigicoDevice*> ConsoleWindow::ioDevices(const ConsoleWindowModel::Route& where) const {
    const auto& devices = index_->session().devices;
    if (where.device) return {&devices[*where.device]};
    std::vector<const DigicoDevice*> all;
    all.reserve(devices.size());
    for (const auto& device : devices) all.push_back(&device);
    return all;
}

void ConsoleWindow::showPage() {
    const auto where = route();
    QWidget* page = nullptr;
    switch (where.page) {
    case Page::empty: page = emptyDetail(); break;
    case Page::overview:
        // A session alone is summed up at once; a log is walked.
        if (!file_->log()) {
            page = new ConsoleOverview(*file_, index_.get());
        } else if (overview_) {
            page = new ConsoleOverview(*overview_);
        } else {
            page = walkingPage();
            // The work captures the shared file and index, not the window, so both stay alive
            // until it has run.
            walkOnce<ConsoleOverviewModel>(
                overview_, [file = file_, index = index_] { return ConsoleOverviewModel(*file, index.get()); },
                [this] {
                    // By now another view may have been chosen. The result is kept either way, but
                    // the page is replaced only if the overview is still wanted; showPage then
                    // finds overview_ set and builds the real page.
                    if (route().page == Page::overview) showPage();
                });
        }
        break;
    case Page::channels: page = new ConsoleChannelsView(*index_, currentQuery()); break;
    case Page::outputs: page = new ConsoleOutputsView(*index_, currentQuery()); break;
    case Page::io: page = new ConsoleIOView(*index_, ioDevices(where), currentQuery()); break;
    case Page::cues: page = new ConsoleCuesView(*index_, currentQuery()); break;
    case Page::macros: page = new ConsoleMacrosView(*index_, currentQuery()); break;
    case Page::log:
        if (logFacts_) {
            auto* view = new ConsoleLogView(file_, logFacts_, logAdvances_, currentQuery());
            // The view is made anew on each visit, so the window keeps the advances it has walked
            // and hands them to the next one.
            view->advancesWalked = [this](std::shared_ptr<const std::vector<float>> advances) {
                logAdvances_ = std::move(advances);
            };
            page = view;
        } else {
            page = walkingPage();
            walkOnce<ConsoleLogPageModel::Facts>(
                logFacts_, [file = file_] { return ConsoleLogPageModel::factsOf(*file->log()); },
                [this] {
                    if (route().page == Page::log) showPage();
                });
        }
        break;
    case Page::loads:
        page = new ConsoleLoadsView(*file_, loads_, currentQuery());
        // Asked on each visit, but does nothing once the loads are kept or on their way. After
        // leaving and returning during the walk, the loads still reach the page then shown, since
        // it is looked up on landing.
        walkOnce<ConsoleLoadsModel::Loads>(
            loads_, [file = file_] { return ConsoleLoadsModel::Loads(*file->log()); },
            [this] {
                // The page keeps its title and note, and gains its table.
                if (auto* view = dynamic_cast<ConsoleLoadsView*>(this->page())) view->setLoads(loads_);
            });
        break;
    case Page::engine: page = new ConsoleEngineView(*file_, *file_->engine()); break;
    }
    detail_->setPage(page);
}

template <typename Made>
void ConsoleWindow::walkOnce(std::shared_ptr<const Made>& kept, std::function<Made()> make, std::function<void()> landed) {
    if (kept || !walksAsked_.insert(&kept).second) return;
    // The log is read already: the walk never waits behind another file's read.
    ReadQueue::runFor(
        this,
        [&kept, make = std::move(make), landed = std::move(landed)]() -> ReadQueue::Then {
            auto made = std::make_shared<const Made>(make());
            return [&kept, made, landed] {
                // Stored before landed runs, because landed reads the field: otherwise showPage
                // would put up the waiting page again, and no second walk would be started to
                // replace it.
                kept = made;
                landed();
            };
        },
        ReadQueue::Lane::pages);
}

QWidget* ConsoleWindow::walkingPage() { return new PageGround; }

void ConsoleWindow::showEvent(QShowEvent* event) {
    shell::DocumentPage::showEvent(event);
    // Goes through the search field, so textChanged passes the text on to the page the constructor
    // has already put up.
    if (auto text = ConsoleWindowModel::searchFromRender(renderSearch_)) search_->setText(QString::fromStdString(*text));
}

}  // namespace rigmere
