/*
 * Lays out the window of a switch rig and turns changes of selection, search, loaded files and
 * finished background builds into the page shown. The selection gives a route, and showPage makes
 * a new page for it and hands it to the detail pane. Rows that take long are asked for by the
 * first page that needs them, built on a read queue and kept in rows_ for later pages. Menu
 * commands and the Export button share one exporter, whose callbacks come back here to refresh or
 * turn the page.
 */
#include "windows/switches/SwitchWindow.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "switches/SwitchTitles.h"
#include "windows/common/MenuItems.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/EmptyState.h"
#include "windows/common/Exports.h"
#include "windows/common/FreedAway.h"
#include "windows/common/FieldEscape.h"
#include "windows/common/Icons.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/DetailPane.h"
#include "windows/common/ShownSentence.h"
#include "windows/sheet/model/ZoomActions.h"
#include "windows/switches/SwitchAVView.h"
#include "windows/switches/SwitchChecksView.h"
#include "windows/switches/SwitchCompareView.h"
#include "windows/switches/SwitchLinksMaker.h"
#include "windows/switches/SwitchLinksPage.h"
#include "windows/switches/SwitchManagementView.h"
#include "windows/switches/SwitchMulticastView.h"
#include "windows/switches/SwitchOverview.h"
#include "windows/switches/SwitchPageView.h"
#include "windows/switches/SwitchSidebar.h"
#include "windows/switches/EngageDrawingRuns.h"
#include "windows/switches/SwitchTopologyView.h"
#include "windows/switches/SwitchVLANsView.h"
#include "windows/switches/model/RigClaim.h"

namespace rigmere {
namespace {

using Page = SwitchWindowModel::Route::Page;

QWidget* emptyDetail() {
    return new EmptyState(QStringLiteral("sidebar.left"), "Choose a view", "Pick one in the sidebar.");
}


// Pages whose rows follow the search; the topology drawing does not.
bool filters(Page page) { return page != Page::empty && page != Page::topology; }

// The sidebar column lies on the ground tone of the appearance it is painted in.
class GroundColumn : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Tone::ground());
    }
};

}  // namespace

// The models, exporter and links maker are made before the widgets, which read them: buildTopRow
// fills the Export menu from compare_ and topology_, and the closing showPage needs links_,
// selection_ and detail_.
SwitchWindow::SwitchWindow(std::shared_ptr<const SwitchRig> rig, std::optional<SwitchItem> initialSelection,
                           std::shared_ptr<const SwitchRig> compareWith, SwitchOpener open, QWidget* parent)
    : DocumentPage(parent), rig_(std::move(rig)), rows_(std::make_unique<SwitchRigRows>(*rig_)) {
    compare_ = std::make_unique<SwitchCompareModel>(rig_);
    if (compareWith) compare_->set(std::move(compareWith), true);
    topology_ = std::make_unique<SwitchTopologyModel>(rig_);
    // The rig given at opening is compared at once; the files the user
    // chooses later are read and compared away from the window.
    compare_->setWorker(ReadQueue::workerFor(this));
    compare_->setLetGo(FreedAway::letGo);
    topology_->setWorker(ReadQueue::workerFor(this));
    exporter_ = std::make_unique<SwitchExporter>(rig_, *compare_, *topology_, std::move(open));
    exporter_->failed = [this] { exportFailed(); };
    // A result turns the page only for a user still on the page where they
    // asked for it; a page opened meanwhile stays, and the result waits on its own.
    exporter_->onCompareAsked = [this] { compareAsked_ = turns_.asked(); };
    exporter_->onTopologyAsked = [this] { topologyAsked_ = turns_.asked(); };
    exporter_->onCompareChosen = [this] {
        const auto next = SwitchWindowModel::afterCompareChosen();
        // With the compare page already selected, setSelection would return early and leave the
        // old page up, so the page is made again directly.
        if (next == selection_)
            showPage();
        else if (turns_.stayedSince(compareAsked_))
            setSelection(next);
        Q_EMIT menuStateChanged();
    };
    exporter_->onTopologyChosen = [this] {
        (void)preparedDrawing();
        // drawing_ already matches the new file here, whichever branch follows, even when the user
        // has moved on and no page is turned.
        const auto next = SwitchWindowModel::afterTopologyChosen(selection_);
        // The Topology page stays and shows the new drawing, keeping its zoom.
        if (auto* drawing = dynamic_cast<SwitchTopologyView*>(page()); drawing && next == selection_)
            drawing->modelChanged();
        else if (next == selection_)
            showPage();
        else if (turns_.stayedSince(topologyAsked_))
            setSelection(next);
        // Sent even when the page stays, because a loaded topology changes which exports the menus
        // enable.
        Q_EMIT menuStateChanged();
    };
    (void)preparedDrawing();
    // A large Links page is made away from the window and shown when it comes.
    links_ = std::make_unique<SwitchLinksMaker>(this, [this] {
        // Any other page is left alone; the Links page asks links_ for its model when it is
        // opened.
        if (route().page == Page::links) showPage();
    });
    // Set directly, not through setSelection, which uses sidebar_ and detail_ before they exist.
    selection_ = SwitchWindowModel::initialSelection(*rig_, initialSelection);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopRow());
    column->addWidget(new Divider(this));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    auto* sideColumn = new GroundColumn;
    auto* sideLayout = new QVBoxLayout(sideColumn);
    sideLayout->setContentsMargins(8, 8, 0, 0);
    search_ = new QLineEdit;
    search_->setPlaceholderText(shownText(ShownText(SwitchWindowModel::searchPrompt)));
    search_->setClearButtonEnabled(true);
    FieldEscape::install(search_, FieldEscape::Text::cleared);
    sideLayout->addWidget(search_);
    sidebar_ = new SwitchSidebar(rig_);
    sideLayout->addWidget(sidebar_, 1);
    sideColumn->setMinimumWidth(220);
    sideColumn->setMaximumWidth(360);
    split->addWidget(sideColumn);
    detail_ = new DetailPane;
    split->addWidget(detail_);
    split->setStretchFactor(1, 1);
    // The sidebar's 260 lies within its limits of 220 and 360; the stretch factor above gives
    // extra width to the page when the window grows.
    split->setSizes({260, 1180});
    column->addWidget(split, 1);

    sidebar_->setSelection(selection_);
    // Hooked up after the first selection is passed on, so that call cannot lead back into
    // setSelection before the first page exists.
    sidebar_->chosen = [this](const SwitchItem& item) { setSelection(item); };
    connect(search_, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    showPage();
}

// Defined here because the header only declares SwitchLinksMaker, and a unique_ptr needs the whole
// type to delete it.
SwitchWindow::~SwitchWindow() = default;

std::shared_ptr<EngageDrawingRuns> SwitchWindow::preparedDrawing() {
    auto engage = topology_->sharedEngage();
    if (!engage) {
        drawing_.reset();
        return nullptr;
    }
    // Runs already made are kept while the model holds the same topology object, or another whose
    // svg compares equal, so loading the same drawing again does not start over. The pointers are
    // compared first, which spares comparing the svg in the usual case.
    if (!drawing_ || !(drawing_->topology() == engage || drawing_->topology()->svg == engage->svg))
        drawing_ = std::make_shared<EngageDrawingRuns>(std::move(engage));
    return drawing_;
}

QWidget* SwitchWindow::buildTopRow() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 6, 12, 6);
    row->addStretch(1);
    exportMenu_ = new QMenu(this);
    connect(exportMenu_, &QMenu::aboutToShow, this, [this] { fillExportMenu(); });
    // Filled now as well as on aboutToShow, so exportMenu() has its items before the menu is first
    // opened. This needs compare_ and topology_ to be set.
    fillExportMenu();
    exportButton_ = new QToolButton(bar);
    exportButton_->setText(QStringLiteral("Export"));
    exportButton_->setIcon(Icons::icon(QStringLiteral("square.and.arrow.up")));
    exportButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    CutTextTip::set(exportButton_, SwitchWindowModel::exportHelp(*rig_));
    exportButton_->setPopupMode(QToolButton::InstantPopup);
    exportButton_->setMenu(exportMenu_);
    row->addWidget(exportButton_);
    return bar;
}

// Rebuilds the menu from nothing each time, so its items and their enabled states follow the
// comparison and topology held at that moment.
void SwitchWindow::fillExportMenu() {
    using Action = SwitchWindowModel::ExportItem::Action;
    exportMenu_->clear();
    for (const auto& item : SwitchWindowModel::exportItems(*rig_, compare_->changes().has_value(),
                                                           topology_->engage() != nullptr)) {
        if (item.action == Action::divider) {
            exportMenu_->addSeparator();
            continue;
        }
        QAction* action = addMenuItem(*exportMenu_, Sentence::worded(item.title));
        action->setEnabled(item.enabled);
        // Copied for the lambda below: `item` refers into the loop's list, while the action is
        // triggered after this function has returned.
        const SwitchCSVKind kind = item.kind;
        switch (item.action) {
        case Action::csv:
            connect(action, &QAction::triggered, this, [this, kind] { exporter_->exportCSV(kind, this); });
            break;
        case Action::changes:
            connect(action, &QAction::triggered, this, [this] { exporter_->exportChangesCSV(this); });
            break;
        case Action::topology:
            connect(action, &QAction::triggered, this, [this] { exporter_->exportTopologyCSV(this); });
            break;
        case Action::divider: break;
        }
    }
}

void SwitchWindow::exportFailed() {
    if (!exporter_->errorMessage()) return;
    // The error is cleared by this callback and not here, so errorMessage stays set until
    // showExportFailure runs it.
    showExportFailure(this, *exporter_->errorMessage(), [this] { exporter_->clearError(); });
}

// selection_ changes first because showPage reads it through route(). A sidebar that reports the
// same item back is stopped by the comparison at the top, which also keeps the current page when
// its own item is picked again. turns_ is told so that pending results know the user has moved: a
// compare file asked for on VLANs and read after a turn to Checks leaves Checks on show.
void SwitchWindow::setSelection(std::optional<SwitchItem> item) {
    if (item == selection_) return;
    selection_ = std::move(item);
    turns_.turned();
    sidebar_->setSelection(selection_);
    showPage();
    Q_EMIT menuStateChanged();
}

Query SwitchWindow::query() const { return query_; }

void SwitchWindow::searchChanged() {
    const Query query(search_->text().toStdString());
    if (query == query_) return;
    // Stored before any page is touched, since showPage makes pages with query_. Typing on the
    // Multicast page, which is not among the types tried below, ends in showPage and a new page;
    // typing on Topology changes only the sidebar and leaves the drawing as it is.
    query_ = query;
    sidebar_->setQuery(query_);
    // Pages whose rows are worded once take the new query themselves.
    if (auto* links = dynamic_cast<SwitchLinksPage*>(page()))
        links->setQuery(query_);
    else if (auto* device = dynamic_cast<SwitchPageView*>(page()))
        device->setQuery(query_);
    else if (auto* compare = dynamic_cast<SwitchCompareView*>(page()))
        compare->setQuery(query_);
    else if (auto* vlans = dynamic_cast<SwitchVLANsView*>(page()))
        vlans->setQuery(query_);
    else if (filters(route().page))
        showPage();
}

QWidget* SwitchWindow::page() const { return detail_->page(); }

// Worked out from the selection at each call and not stored, so a build that finishes late is
// checked against the page the user is on now.
SwitchWindowModel::Route SwitchWindow::route() const { return SwitchWindowModel::route(selection_, *rig_); }

QWidget* SwitchWindow::multicastPage() {
    if (auto rows = rows_->multicast()) return new SwitchMulticastView(rows.get(), query_);
    // The task holds its own share of the rig, so the rig stays alive while the rows are built,
    // even if the window closes.
    buildAway(multicastAsked_, [rig = rig_] {
        auto rows = std::make_shared<const SwitchMulticastRows>(*rig);
        return [rows](SwitchRigRows& kept) { kept.keepMulticast(rows); };
    }, {Page::multicast});
    return new SwitchMulticastView(nullptr, query_);
}

// The findings are the Overview's and the Checks page's both.
std::shared_ptr<const SwitchRigRows::Findings> SwitchWindow::findings() {
    if (auto findings = rows_->findings()) return findings;
    // One flag serves both pages. If the user opens Overview and then Checks before the build
    // ends, the second call starts nothing and returns null; when the findings come, the route is
    // Checks and that page is made again with them.
    buildAway(findingsAsked_, [rig = rig_] {
        auto findings = SwitchRigRows::findingsOf(*rig);
        return [findings](SwitchRigRows& kept) { kept.keepFindings(findings); };
    }, {Page::overview, Page::checks});
    return nullptr;
}

// `build` runs on the queue and must not touch the window's members; the step it returns runs back
// with the window and may change rows_. `asked` is used only before the task is queued and is not
// set back to false here, so each flag allows one build per window.
void SwitchWindow::buildAway(bool& asked, std::function<std::function<void(SwitchRigRows&)>()> build,
                             std::vector<Page> shownOn) {
    if (asked) return;
    asked = true;
    ReadQueue::runFor(
        this,
        [this, build = std::move(build), shownOn = std::move(shownOn)]() -> ReadQueue::Then {
            auto keep = build();
            return [this, keep, shownOn] {
                // Must come before showPage, which looks in rows_ first. The other way round, the
                // page would find nothing, and with `asked` already set no second build would
                // bring it up to date.
                keep(*rows_);
                // A page that waits for them shows them if the user is still
                // on it; any other takes them when it is opened.
                if (std::find(shownOn.begin(), shownOn.end(), route().page) != shownOn.end()) showPage();
            };
        },
        ReadQueue::Lane::pages);
}

// Makes a new page even when the route is unchanged, so whatever the old page held, such as its
// zoom, is lost. Callers that can update a page in place do that instead.
void SwitchWindow::showPage() {
    const auto where = route();
    QWidget* page = nullptr;
    switch (where.page) {
    case Page::empty: page = emptyDetail(); break;
    // The findings are null while they are being built; buildAway makes this page again when they
    // arrive.
    case Page::overview: page = new SwitchOverview(*rig_, findings().get(), query_); break;
    case Page::vlans: page = vlansPage(); break;
    case Page::multicast: page = multicastPage(); break;
    case Page::av: page = new SwitchAVView(*rig_, query_); break;
    case Page::management: page = new SwitchManagementView(*rig_, query_); break;
    case Page::links:
        page = new SwitchLinksPage(links_->modelFor(SwitchLinksSides::of(rig_, *topology_)),
                                   [this] { exporter_->chooseTopologyFile(this); }, query_);
        break;
    case Page::topology:
        // The page gets functions and not the drawing itself, so it can ask for the current one
        // after modelChanged without being made again.
        page = new SwitchTopologyView(*topology_, [this] { exporter_->chooseTopologyFile(this); },
                                      [this] { return preparedDrawing(); });
        break;
    case Page::checks: page = new SwitchChecksView(findings().get(), query_); break;
    case Page::compare:
        page = new SwitchCompareView(*compare_, [this] { exporter_->chooseCompareFile(this); }, query_);
        break;
    case Page::device:
        // Only this case reads where.sw, so route() must set it whenever it gives Page::device.
        page = new SwitchPageView(*where.sw, SwitchTitles(*rig_).shownText(*where.sw), query_);
        break;
    }
    detail_->setPage(page);
}

QWidget* SwitchWindow::vlansPage() {
    // The page takes a share of the rows, because its own filtering may still be reading them on
    // the queue.
    if (auto rows = rows_->vlans()) return new SwitchVLANsView(std::move(rows), query_);
    buildAway(vlansAsked_, [rig = rig_] {
        auto rows = std::make_shared<const SwitchVLANRows>(*rig);
        return [rows](SwitchRigRows& kept) { kept.keepVLANs(rows); };
    }, {Page::vlans});
    return new SwitchVLANsView(nullptr, query_);
}


shell::PageMenuState SwitchWindow::menuState() const {
    shell::PageMenuState state;
    // The same three facts fillExportMenu works from, so the application's menus and the Export
    // button agree.
    state.exporter = shell::SwitchExportState{!rig_->switches().empty(), compare_->changes().has_value(),
                                              topology_->engage() != nullptr};
    // A page that is no ZoomActionsSource leaves state.zoom at its default; one that is sets it to
    // false while it publishes no actions.
    if (auto* zoomed = dynamic_cast<ZoomActionsSource*>(page())) state.zoom = zoomed->zoomActions().has_value();
    return state;
}

void SwitchWindow::perform(const shell::Command& command) {
    using shell::MenuCommand;
    // Takes a pointer to the ZoomActions member to run, so the five zoom commands share one check.
    // A page without zoom, or with no actions just now, ignores the command.
    auto zoom = [this](std::function<void()> ZoomActions::*action) {
        if (auto* zoomed = dynamic_cast<ZoomActionsSource*>(page()))
            if (auto actions = zoomed->zoomActions()) ((*actions).*action)();
    };
    switch (command.id) {
    case MenuCommand::switchCompareWith: exporter_->chooseCompareFile(this); return;
    // The argument carries a SwitchCSVKind as a number, so whoever makes the command must put the
    // value of a real kind there.
    case MenuCommand::switchExportCSV: exporter_->exportCSV(static_cast<SwitchCSVKind>(command.argument), this); return;
    case MenuCommand::switchExportChangesCSV: exporter_->exportChangesCSV(this); return;
    case MenuCommand::switchExportTopologyCSV: exporter_->exportTopologyCSV(this); return;
    case MenuCommand::zoomIn: zoom(&ZoomActions::zoomIn); return;
    case MenuCommand::zoomOut: zoom(&ZoomActions::zoomOut); return;
    case MenuCommand::zoomActual: zoom(&ZoomActions::actual); return;
    case MenuCommand::zoomToFit: zoom(&ZoomActions::fit); return;
    case MenuCommand::zoomToSelection: zoom(&ZoomActions::fitSelection); return;
    default: return;
    }
}

void SwitchWindow::showEvent(QShowEvent* event) {
    DocumentPage::showEvent(event);
    // Setting the text fires textChanged, so the search takes the same path as typing. The stored
    // text is then cleared, so that showing the window again does not overwrite what the user has
    // typed since.
    if (auto text = SwitchWindowModel::searchFromRender(renderSearch_)) search_->setText(QString::fromStdString(*text));
    renderSearch_.clear();
}

}  // namespace rigmere
