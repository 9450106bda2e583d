/*
 * Lays out the welcome window's drop target and tracks whether a drag is over it. The drag
 * handlers set one flag through setTargeted(), and both the zone and its glyph read that flag when
 * they paint. A drop clears the flag, reduces the URLs to local paths and emits them; opening them
 * is left to whoever is connected. The two buttons are made here but connected elsewhere, through
 * their accessors.
 */
#include "windows/shell/WelcomeDropZone.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/Tone.h"
#include "windows/common/ToneLabel.h"
#include "windows/shell/model/WelcomeModel.h"

namespace rigmere::shell {

namespace {

// The document-with-arrow symbol, 30 points, in the selection tone while a
// drag is over the zone.
class DropGlyph : public QWidget {
public:
    static constexpr double side = 30;

    explicit DropGlyph(const WelcomeDropZone* zone, QWidget* parent) : QWidget(parent), zone_(zone) {
        setFixedSize(int(side), int(side));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor tone = zone_->targeted() ? Tone::selection() : Tone::inkFaint();
        painter.drawPixmap(QPointF(0, 0), Icons::pixmap(QStringLiteral("arrow.down.doc"), side, tone, devicePixelRatioF()));
    }

private:
    // Not owned: the zone is also the glyph's parent and deletes it.
    const WelcomeDropZone* zone_;
};

QWidget* sourceEntry(const ReadableKind& kind, QWidget* parent) {
    auto* entry = new QWidget(parent);
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new DraftLabel(kind.caption, Tone::inkFaint, DraftLabel::defaultSize, entry), 0, Qt::AlignHCenter);
    auto* source = new ToneLabel(kind.source, Faces::sans(11.5), Tone::inkContext, 1.0, entry);
    source->setAlignment(Qt::AlignHCenter);
    column->addWidget(source, 0, Qt::AlignHCenter);
    return entry;
}

// The sizes are minimums, so a longer title can still widen the button.
QPushButton* largeButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFont(Faces::sans(13));
    button->setMinimumHeight(30);
    button->setMinimumWidth(120);
    return button;
}

}  // namespace

WelcomeDropZone::WelcomeDropZone(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 22, 0, 22);
    column->setSpacing(10);

    glyph_ = new DropGlyph(this, this);
    column->addWidget(glyph_, 0, Qt::AlignHCenter);
    auto* title =
        new ToneLabel("Drop a file here", Faces::sans(16, Faces::Weight::medium), Tone::ink, 1.0, this);
    column->addWidget(title, 0, Qt::AlignHCenter);

    // Each inner list becomes one line, centred by the equal stretches at both ends. Entries are
    // aligned at the top, so their captions stay level when one entry is taller.
    for (const auto& row : readableKinds()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(18);
        line->addStretch(1);
        for (const ReadableKind& kind : row) line->addWidget(sourceEntry(kind, this), 0, Qt::AlignTop);
        line->addStretch(1);
        column->addLayout(line);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->setSpacing(10);
    buttons->addStretch(1);
    openButton_ = largeButton(QStringLiteral("Open\u2026"), this);
    openFolderButton_ = largeButton(QStringLiteral("Open Folder\u2026"), this);
    buttons->addWidget(openButton_);
    buttons->addWidget(openFolderButton_);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

// A repeated value schedules no repaint. The glyph keeps no copy of the flag, so it is repainted
// along with the zone.
void WelcomeDropZone::setTargeted(bool targeted) {
    if (targeted_ == targeted) return;
    targeted_ = targeted;
    update();
    glyph_->update();
}

// Skips what is not a local file and local URLs with an empty path. A file, a web link and a
// folder give two paths, the file's first; a web link alone gives an empty list.
QStringList WelcomeDropZone::localPaths(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
    return paths;
}

void WelcomeDropZone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF zone = rect();
    painter.fillRect(zone, targeted_ ? Tone::faded(Tone::selection(), 0.1) : Tone::cell());
    // The dash is 7 points drawn and 5 blank whatever the line's width; Qt
    // counts dashes in widths.
    const double width = targeted_ ? 2.0 : 1.0;
    QPen pen(targeted_ ? Tone::selection() : Tone::faded(Tone::frameLine(), 0.7), width, Qt::CustomDashLine, Qt::FlatCap);
    // At width 2 the pattern is 3.5 and 2.5 widths, at width 1 it is 7 and 5: the same lengths on
    // screen.
    pen.setDashPattern({7.0 / width, 5.0 / width});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width, because a stroke is centred on its path and its outer half
    // would otherwise be cut off at the widget's edge.
    painter.drawRect(zone.adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

// URLs of any kind light the zone; whether they are local is sorted out at the drop. Qt sends no
// move or drop to a widget that ignored the enter, so those handlers need no check of their own.
void WelcomeDropZone::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) return event->ignore();
    event->acceptProposedAction();
    setTargeted(true);
}

void WelcomeDropZone::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void WelcomeDropZone::dragLeaveEvent(QDragLeaveEvent*) { setTargeted(false); }

void WelcomeDropZone::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight has to be cleared here.
    setTargeted(false);
    event->acceptProposedAction();
    Q_EMIT dropped(localPaths(event->mimeData()->urls()));
}

}  // namespace rigmere::shell
