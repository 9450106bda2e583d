#include "windows/console/ConsoleWindow.h"

#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "windows/common/EmptyState.h"
#include "windows/common/Exports.h"
#include "windows/common/Icons.h"
#include "windows/common/Tone.h"
#include "windows/console/ConsoleDetail.h"
#include "windows/console/ConsoleOverview.h"
#include "windows/console/ConsoleSidebar.h"
#include "windows/console/model/ConsoleExportModel.h"

namespace rigmere {
namespace {

using Page = ConsoleWindowModel::Route::Page;

QWidget* emptyDetail() {
    return new EmptyState(QStringLiteral("sidebar.left"), QStringLiteral("Choose a view"),
                          QStringLiteral("Pick one in the sidebar."));
}

// The pages that arrive with a later build stand as a notice of their name.
QWidget* pageToCome(const char* symbol, const char* title) {
    return new EmptyState(QString::fromUtf8(symbol), QString::fromUtf8(title), QStringLiteral("Not in this build yet."));
}

}  // namespace

ConsoleWindow::ConsoleWindow(std::shared_ptr<const ConsoleFile> file, std::optional<ConsoleItem> initialSelection,
                             QWidget* parent)
    : QMainWindow(parent), file_(std::move(file)) {
    if (file_->session()) index_ = std::make_unique<ConsoleIndex>(*file_->session());
    exporter_ = std::make_unique<ConsoleExporter>(file_);
    exporter_->failed = [this] { exportFailed(); };
    selection_ = ConsoleWindowModel::initialSelection(*file_, initialSelection);
    setWindowTitle(QString::fromStdString(file_->fileName()));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    auto* sideColumn = new QWidget;
    auto* sideLayout = new QVBoxLayout(sideColumn);
    sideLayout->setContentsMargins(8, 8, 0, 0);
    search_ = new QLineEdit;
    search_->setPlaceholderText(QString::fromStdString(ConsoleWindowModel::searchPrompt(*file_)));
    search_->setClearButtonEnabled(true);
    sideLayout->addWidget(search_);
    sidebar_ = new ConsoleSidebar(ConsoleSidebarModel(*file_, index_.get()));
    sideLayout->addWidget(sidebar_, 1);
    sideColumn->setMinimumWidth(220);
    sideColumn->setMaximumWidth(360);
    split->addWidget(sideColumn);
    detail_ = new ConsoleDetail;
    split->addWidget(detail_);
    split->setStretchFactor(1, 1);
    split->setSizes({250, 1190});
    setCentralWidget(split);

    buildToolbar();
    sidebar_->setSelection(selection_);
    sidebar_->chosen = [this](std::optional<ConsoleItem> item) { setSelection(item); };
    connect(search_, &QLineEdit::textChanged, this, [this] {
        // Only the pages that filter by the search are made again.
        const Page page = route().page;
        if (page != Page::empty && page != Page::overview && page != Page::engine) showPage();
    });
    showPage();
}

ConsoleWindow::~ConsoleWindow() = default;

void ConsoleWindow::buildToolbar() {
    auto* toolbar = addToolBar(QStringLiteral("Export"));
    toolbar->setMovable(false);
    exportMenu_ = new QMenu(this);
    for (ConsoleCSVKind kind : ConsoleCSVKinds::allCases) {
        // A title never holds "&", but the menu reads one as a shortcut mark.
        QString title = QString::fromStdString(ConsoleExportModel::menuTitle(kind)).replace('&', "&&");
        QAction* action = exportMenu_->addAction(title);
        connect(action, &QAction::triggered, this, [this, kind] { exporter_->exportCSV(kind, this); });
    }
    connect(exportMenu_, &QMenu::aboutToShow, this, [this] { updateExportItems(); });
    updateExportItems();
    exportButton_ = new QToolButton;
    exportButton_->setText(QStringLiteral("Export"));
    exportButton_->setIcon(Icons::icon(QStringLiteral("square.and.arrow.up")));
    exportButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    exportButton_->setToolTip(QStringLiteral("The channels, the outputs, the sockets, the log or the session loads as CSV"));
    exportButton_->setPopupMode(QToolButton::InstantPopup);
    exportButton_->setMenu(exportMenu_);
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    toolbar->addWidget(exportButton_);
}

void ConsoleWindow::updateExportItems() {
    const auto actions = exportMenu_->actions();
    for (size_t i = 0; i < ConsoleCSVKinds::allCases.size() && i < size_t(actions.size()); ++i)
        actions[qsizetype(i)]->setEnabled(exporter_->available(ConsoleCSVKinds::allCases[i]));
}

void ConsoleWindow::exportFailed() {
    if (!exporter_->errorMessage()) return;
    showExportFailure(this, *exporter_->errorMessage(), [this] { exporter_->clearError(); });
}

void ConsoleWindow::setSelection(std::optional<ConsoleItem> item) {
    if (item == selection_) return;
    selection_ = item;
    sidebar_->setSelection(selection_);
    showPage();
}

QString ConsoleWindow::query() const { return search_->text(); }

QWidget* ConsoleWindow::page() const { return detail_->page(); }

ConsoleWindowModel::Route ConsoleWindow::route() const {
    return ConsoleWindowModel::route(selection_, *file_, index_.get());
}

void ConsoleWindow::showPage() {
    const auto where = route();
    QWidget* page = nullptr;
    switch (where.page) {
    case Page::empty: page = emptyDetail(); break;
    case Page::overview: page = new ConsoleOverview(*file_, index_.get()); break;
    case Page::channels: page = pageToCome("slider.vertical.3", "Channels"); break;
    case Page::outputs: page = pageToCome("speaker.wave.2", "Outputs"); break;
    case Page::io: page = pageToCome("cable.connector", "I/O"); break;
    case Page::cues: page = pageToCome("list.number", "Cues"); break;
    case Page::macros: page = pageToCome("square.grid.3x3", "Macros"); break;
    case Page::log: page = pageToCome("list.bullet.rectangle", "Log"); break;
    case Page::loads: page = pageToCome("arrow.down.doc", "Session loads"); break;
    case Page::engine: page = pageToCome("cpu", "Engine"); break;
    }
    detail_->setPage(page);
}

void ConsoleWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (auto text = ConsoleWindowModel::searchFromRender(renderSearch_)) search_->setText(QString::fromStdString(*text));
}

}  // namespace rigmere
