/*
 * Builds the welcome window and connects its parts to the document controller and the welcome
 * model. Drops and clicks on recent rows go through open() to the controller, while the buttons
 * call the controller's choosers. Failures come back through tell() into the model, and
 * messageChanged() copies them from there to the list. Each showing refreshes the model's recent
 * files before the rows are rebuilt from it. Closing is deferred: dismiss() marks the window as
 * going at once, and the close itself follows later.
 */
#include "windows/shell/WelcomeWindow.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "reports/ReportStamps.h"
#include "windows/common/CloseLater.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/DraftingGrid.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/Tone.h"
#include "windows/common/ToneLabel.h"
#include "windows/shell/AppCommands.h"
#include "windows/shell/DocumentController.h"
#include "windows/shell/FolderPanel.h"
#include "windows/shell/RecentDocumentsStore.h"
#include "windows/shell/WelcomeDropZone.h"
#include "windows/shell/WelcomeFailureList.h"
#include "windows/shell/WelcomeRecentRow.h"

namespace rigmere::shell {

namespace {

// Paths go to the controller and the model as bytes in the file system's encoding, not as QString.
std::string toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The error_code overload does not throw on a file system error: a path that cannot be checked
// counts as absent.
bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

QWidget* header(QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    auto* icon = new QLabel(header);
    icon->setFixedSize(64, 64);
    icon->setPixmap(Icons::applicationIcon().pixmap(QSize(64, 64)));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(new ToneLabel("Rigmere", Faces::sans(30, Faces::Weight::semibold), Tone::ink, 1.0, header));
    auto* reads = new ToneLabel("Reads Dante Controller presets and support data, Clear-Com Arcadia saves and logs, and "
                                "DiGiCo sessions and console reports. It never writes to them.",
                                Faces::sans(13), Tone::inkContext, 1.0, header);
    reads->setWordWrap(true);
    titles->addWidget(reads);
    row->addLayout(titles, 1);

    auto* version =
        new DraftLabel(WelcomeModel::versionCaption(Reports::appVersion()), Tone::inkFaint, DraftLabel::defaultSize, header);
    version->setObjectName(QStringLiteral("version"));
    row->addWidget(version, 0, Qt::AlignVCenter | Qt::AlignRight);
    return header;
}

}  // namespace

WelcomeWindow::WelcomeWindow(DocumentController& controller, std::optional<std::vector<std::string>> recents,
                             QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      model_(controller.dispatch(), std::move(recents), toPath(QDir::homePath())) {
    // Closing deletes the window, so it has to be created with new, and callbacks that may outlive
    // it need a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Welcome to Rigmere"));
    setFixedSize(contentSize);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(18);
    column->addWidget(header(this));

    dropZone_ = new WelcomeDropZone(this);
    // The table of file kinds keeps its lines whole: the recent list below
    // scrolls instead when the window runs short of height.
    dropZone_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(dropZone_);
    // A drop without local files arrives here too and is handed on as an empty list.
    connect(dropZone_, &WelcomeDropZone::dropped, this, [this](const QStringList& paths) {
        std::vector<std::string> list;
        for (const QString& path : paths) list.push_back(toPath(path));
        open(list);
    });
    connect(dropZone_->openButton(), &QPushButton::clicked, this, [this] { controller_.chooseDocument(this); });
    connect(dropZone_->openFolderButton(), &QPushButton::clicked, this, [this] {
        // The guarded pointer turns null when the window is deleted. It is checked in both
        // callbacks, since the window may be closed while the panel is up or while the folder is
        // being opened.
        QPointer<WelcomeWindow> self(this);
        chooseSwitchFolder(this, [self](const QString& folder) {
            if (!self) return;
            // The window goes once the folder's window shows: it may be the
            // last one until then.
            self->controller_.openFolderThen(toPath(folder), [self](DocumentOpening) {
                if (self) self->dismiss();
            });
        });
    });

    // What failed takes the room it needs up to a bound and scrolls beyond,
    // so the drop zone above keeps its height whatever the count.
    message_ = new WelcomeFailureList(this);
    column->addWidget(message_);

    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("recentScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->viewport()->setAutoFillBackground(false);
    recentBox_ = new QWidget;
    recentBox_->setAutoFillBackground(false);
    recentList_ = new QVBoxLayout(recentBox_);
    recentList_->setContentsMargins(0, 0, 0, 0);
    recentList_->setSpacing(6);
    // This stretch stays the last item and keeps a short list at the top; showRecents() inserts
    // its widgets ahead of it.
    recentList_->addStretch(1);
    scroller->setWidget(recentBox_);
    // The one part of the column with a stretch factor, so it takes the height the others leave.
    column->addWidget(scroller, 1);
}

// Runs before QWidget's destructor deletes the children, so the commands are gone before the focus
// moves. Without installMenus() the pointer is null and the delete does nothing.
WelcomeWindow::~WelcomeWindow() {
    // The menus follow the focus, which the window's widgets give up as they go.
    delete commands_;
}

void WelcomeWindow::installMenus() {
    // A second call would add another bar and grow the window again.
    if (menuBar_) return;
    menuBar_ = new QMenuBar(this);
    commands_ = new AppCommands(controller_, this, menuBar_, nullptr);
    layout()->setMenuBar(menuBar_);
    // The window grows by the bar's height, so a bar 22 high gives 662 in all and leaves the
    // content its 640. The hint is asked for after the commands were given the bar, so that what
    // they put in it counts.
    setFixedSize(contentSize.width(), contentSize.height() + menuBar_->sizeHint().height());
}

void WelcomeWindow::open(const std::vector<std::string>& paths) { controller_.openFromWelcome(paths, *this); }

void WelcomeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The model must have the current list before showRecents() reads its caption and rows.
    model_.appear(controller_.recents().list(), exists);
    showRecents();
    // The window is the timer's context object: if it is deleted within the half second, the check
    // is not run.
    if (model_.closesItself()) QTimer::singleShot(500, this, [this] { model_.selfClosingCheck(*this); });
}

void WelcomeWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Tone::ground());
    DraftingGrid::paint(painter, size(), DraftingGrid::defaultStep, Tone::grid());
}

// Rebuilds the whole list rather than comparing it with the old one. With three rows the caption
// takes place 0, the rows 1 to 3, and the stretch ends up at 4.
void WelcomeWindow::showRecents() {
    for (QWidget* widget : recentWidgets_) {
        recentList_->removeWidget(widget);
        // Hidden at once, because deleteLater() leaves the widget alive until the event loop runs.
        // Deleting it directly would be wrong if one of its own handlers were still on the stack.
        widget->hide();
        widget->deleteLater();
    }
    recentWidgets_.clear();
    auto* caption = new DraftLabel(model_.recentCaption(), Tone::inkFaint, DraftLabel::defaultSize, recentBox_);
    caption->setObjectName(QStringLiteral("recentCaption"));
    int at = 0;
    recentList_->insertWidget(at++, caption);
    recentWidgets_.push_back(caption);
    caption->show();
    for (const RecentRow& row : model_.recentRows()) {
        auto* button = new WelcomeRecentRow(row, recentBox_);
        // The path is copied into the handler, which may run long after the model has replaced the
        // row it came from.
        connect(button, &QAbstractButton::clicked, this, [this, path = row.path] { open({path}); });
        recentList_->insertWidget(at++, button);
        recentWidgets_.push_back(button);
        // A widget added to a parent that is already visible stays hidden until it is shown.
        button->show();
    }
    // Place the new rows now, so the window never shows them stacked at its corner.
    layout()->activate();
}

void WelcomeWindow::tell(std::vector<ShownText> failures) { model_.tell(std::move(failures), *this); }

// The flag is set before the close takes place, so stays() answers no from here on even while the
// window is still on screen. Nothing sets it back.
void WelcomeWindow::dismiss() {
    dismissed_ = true;
    closeLater(this);
}

bool WelcomeWindow::stays() const { return !dismissed_ && isVisible(); }

// Answers the model, which knows the window only as a WelcomeHost and has no access to the
// controller through it.
bool WelcomeWindow::documentsOpen() const { return controller_.hasDocuments(); }

void WelcomeWindow::messageChanged() {
    // The model's message replaces all items; an empty one hides the list and gives its room back
    // to the recent files.
    message_->setFailures(model_.message());
    // Placed now, so the list never shows at its old height for a frame.
    layout()->activate();
}

}  // namespace rigmere::shell
