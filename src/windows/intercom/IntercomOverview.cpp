/*
 * Lays out the overview page: a heading above a scrolling body with the tiles, the notes card
 * beside the facts, and the departments table. The tiles, facts and departments come from a model
 * made once in the constructor, so they stay as they were for the life of the page. Only the
 * heading is worded again, since it draws on the notes and follows their store. A click on a tile
 * that opens something, or on a department's row, ends in the same open_ callback with an item
 * that names the page wanted.
 */
#include "windows/intercom/IntercomOverview.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/LaidText.h"
#include "windows/common/StatTile.h"
#include "windows/common/TileFlowLayout.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/ToneLabel.h"
#include "windows/intercom/IntercomExporter.h"
#include "windows/intercom/IntercomNotesCard.h"

namespace rigmere {
namespace {

using Model = IntercomOverviewModel;


// A tile that opens a page: the whole tile is the button.
class TileButton final : public StatTile {
public:
    TileButton(const Model::Tile& tile, std::function<void()> pressed)
        : StatTile(tile.value, tile.caption, tile.warn, false), pressed_(std::move(pressed)) {
        setCursor(Qt::PointingHandCursor);
        if (!tile.toolTip.empty()) CutTextTip::set(this, tile.toolTip);
    }

protected:
    // The release counts only inside the tile, so a press dragged off and let go outside opens
    // nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && pressed_) pressed_();
    }

private:
    std::function<void()> pressed_;
};

// The facts box: its caption over one wrapping sentence per fact.
class FactsBox final : public QWidget {
public:
    explicit FactsBox(const std::vector<ShownText>& facts) {
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(14, 14, 14, 14);
        stack->setSpacing(8);
        stack->addWidget(new DraftLabel(Model::factsCaption, Tone::inkFaint, 9.5));
        for (const ShownText& fact : facts) {
            auto* line = new ToneLabel(fact, Faces::sans(12.5), Tone::ink);
            line->setFit(ToneLabel::Fit::wrapAnywhere);
            // A fact quotes names from the file; one very long name must not
            // push the others out of the card.
            line->setMaxLines(Model::factLines);
            stack->addWidget(line);
        }
        // Takes up spare height, so that the facts stay together at the top.
        stack->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Tone::cell());
        painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// The departments table, painted: a header band and one row per
// department, each row a button that opens the department.
class DepartmentsTable final : public QWidget {
public:
    DepartmentsTable(const std::vector<Model::Department>& rows, std::function<void(const std::string&)> open)
        : rows_(rows), open_(std::move(open)) {
        // Without tracking, moves arrive only while a button is held, and the cursor would not
        // change as the pointer passes over the rows.
        setMouseTracking(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The page scrolls and the table does not, so its height has to hold the header and all
        // rows. With a header of 24 and five rows of 30 that is 174.
        setFixedHeight(int(std::ceil(headerHeight() + rows_.size() * rowHeight())));
    }

    QSize sizeHint() const override { return {600, height()}; }

    // This and rowHeight serve the fixed height, the hit test and the painting alike; a change
    // made in only one of those places would put clicks on the wrong row.
    static double headerHeight() { return DraftLabel::height() + 10; }
    static double rowHeight() {
        // The tallest of the three fonts plus 12, of which paintEvent leaves 6 above the text. A
        // tallest font of 17.2 gives 29.2, rounded up to 30, so rows start on whole steps.
        return std::ceil(std::max({QFontMetricsF(titleFont()).height(), QFontMetricsF(Faces::mono(13)).height(),
                                   QFontMetricsF(Faces::sans(12.5)).height()}) + 12);
    }
    std::optional<size_t> rowAt(const QPointF& point) const {
        const double y = point.y() - headerHeight();
        // Tested before the cast, which cuts towards zero: a point 5 above the first row would
        // otherwise come out as row 0.
        if (y < 0) return std::nullopt;
        // With a header of 24 and rows of 30, a point at 90 gives 66 / 30, which is row 2. A point
        // below the last row gives an index past the end, and so no row.
        const size_t row = size_t(y / rowHeight());
        return row < rows_.size() ? std::optional<size_t>(row) : std::nullopt;
    }

protected:
    static QFont titleFont() { return Faces::sans(13.5, Faces::Weight::semibold); }

    void mouseMoveEvent(QMouseEvent* event) override {
        setCursor(rowAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // The row is looked up where the button is let go; over the header band or below the last
        // row nothing opens.
        if (const auto row = rowAt(event->position()); row && open_) open_(rows_[*row].code);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const double w = width();
        const double head = headerHeight();
        painter.fillRect(QRectF(0, 0, w, head), Tone::cell());
        const double labelTop = 5;
        const auto caption = [&](const ShownText& text, double x, double width, bool right) {
            const QString shown = DraftLabel::caption(text);
            double left = x;
            // Right alignment is done by measuring the caption: in a column at 200 that is 60
            // wide, a caption of 35 starts at 224, one pixel short of flush.
            if (right) left = x + width - QFontMetricsF(DraftLabel::font()).horizontalAdvance(shown) - 1;
            DraftLabel::paint(painter, QRectF(left, labelTop, width, DraftLabel::height()), shown, Tone::inkFaint());
        };
        // Left edges of the three columns. The first two have the model's widths, and the last
        // takes what remains of the window's width, which can come to nothing; hence the floors at
        // 0 where it is used.
        const double x0 = 10, x1 = x0 + Model::departmentWidth, x2 = x1 + Model::rolesWidth + Model::whatGap;
        caption("Department", x0, Model::departmentWidth, false);
        caption("Roles", x1, Model::rolesWidth, true);
        caption("What they are", x2, std::max(0.0, w - x2 - 10), false);

        const QFont title = titleFont(), words = Faces::sans(12), count = Faces::mono(13), what = Faces::sans(12.5);
        // Made once for all rows, at the screen's pixel ratio so that it stays sharp.
        const QPixmap chevron = Icons::pixmap(QStringLiteral("chevron.right"), 10, Tone::inkFaint(), devicePixelRatioF());
        for (size_t i = 0; i < rows_.size(); ++i) {
            const Model::Department& row = rows_[i];
            const double top = head + i * rowHeight();
            // The dividing line lies in the row's own last pixel, so it adds nothing to the
            // height.
            painter.fillRect(QRectF(0, top + rowHeight() - 1, w, 1), Tone::faded(Tone::frameLine(), 0.16));
            // Every text in the row shares the title's baseline, so that the different fonts and
            // sizes sit on one line.
            const double baseline = top + 6 + QFontMetricsF(title).ascent();
            const auto text = [&](const QString& s, const QFont& font, const QColor& colour, double x, double width) {
                painter.setFont(font);
                painter.setPen(colour);
                painter.drawText(QPointF(x, baseline), elidedLine(s, font, width));
                // Gives the width taken up, never more than the room allowed even when the text
                // was cut, so that the next text can be placed after it.
                return std::min(width, QFontMetricsF(font).horizontalAdvance(s));
            };
            // The words follow the title by 8 and end where the title's own room ends. If the
            // column were 220 wide and the title took 90, the words would start at 108 with 118 to
            // fill, ending at 226, which is 10 + 216. A title that fills its room leaves them a
            // width of 0.
            const double used = text(shownText(row.title), title, Tone::ink(), x0, Model::departmentWidth - 4);
            if (row.words)
                text(shownText(*row.words), words, Tone::inkContext(), x0 + used + 8,
                     std::max(0.0, Model::departmentWidth - used - 12));
            // Measured first, because the number is set against the column's right edge.
            const QString roles = shownText(row.roles);
            text(roles, count, Tone::ink(), x1 + Model::rolesWidth - QFontMetricsF(count).horizontalAdvance(roles),
                 Model::rolesWidth);
            // The 30 kept free on the right holds the chevron, the margin of 10 beyond it and a
            // gap before it.
            text(shownText(row.what), what, Tone::inkContext(), x2, std::max(0.0, w - x2 - 30));
            // The pixmap's width is in device pixels: 20 at a ratio of 2 is 10 in the painter's
            // units.
            const double side = chevron.width() / chevron.devicePixelRatio();
            painter.drawPixmap(QPointF(w - 10 - side, top + (rowHeight() - side) / 2), chevron);
        }
        // Drawn last, so that the frame lies over the header's fill and the ends of the row lines.
        painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    std::vector<Model::Department> rows_;
    std::function<void(const std::string&)> open_;
};

}  // namespace

// The exporter is held only by reference, in the card's two callbacks, so it must outlive the
// page. The initialisers read file_, since the file argument has been moved from by then.
IntercomOverview::IntercomOverview(std::shared_ptr<const IntercomFile> file, std::shared_ptr<NotesStore> notes,
                                   IntercomExporter& exporter, std::function<void(const IntercomItem&)> open,
                                   QWidget* parent)
    : QWidget(parent),
      file_(std::move(file)),
      notes_(std::move(notes)),
      model_(*file_->index(), file_->stations()),
      open_(std::move(open)) {
    const IntercomSystem& system = file_->index()->system();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QWidget;
    auto* headingStack = new QVBoxLayout(heading);
    headingStack->setContentsMargins(16, 14, 16, 10);
    headingStack->setSpacing(2);
    title_ = new ToneLabel(ShownText(), Faces::sans(24, Faces::Weight::semibold), Tone::ink);
    title_->setFit(ToneLabel::Fit::elide);
    subtitle_ = new ToneLabel(ShownText(), Faces::sans(13), Tone::inkContext);
    subtitle_->setFit(ToneLabel::Fit::wrapAnywhere);
    headingStack->addWidget(title_);
    headingStack->addWidget(subtitle_);
    column->addWidget(heading);
    column->addWidget(new Divider(this));

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(16);

    auto* tiles = new QWidget;
    auto* flow = new TileFlowLayout(tiles, 10, 10);
    for (const auto& tile : model_.tiles) {
        QWidget* widget = nullptr;
        if (tile.opens) {
            // The callback takes its own copy of the item, so it does not depend on the model's
            // tile.
            const IntercomItem item = *tile.opens;
            widget = new TileButton(tile, [this, item] {
                if (open_) open_(item);
            });
        } else {
            widget = new StatTile(tile.value, tile.caption, tile.warn, false);
        }
        flow->addWidget(widget);
        tiles_.push_back(widget);
    }
    stack->addWidget(tiles);

    auto* notesRow = new QHBoxLayout;
    notesRow->setSpacing(16);
    // A system without an id gets a card that has no Import and Export links.
    card_ = new IntercomNotesCard(notes_, system.name, !system.systemId.empty(), [&exporter] { exporter.exportNotes(); },
                                  [&exporter] { exporter.importNotes(); });
    notesRow->addWidget(card_, 1);
    notesRow->addWidget(new FactsBox(model_.facts), 1);
    notesRow->setAlignment(Qt::AlignTop);
    stack->addLayout(notesRow);

    // The table hands back only the department's code; the item to open is made from it here.
    departments_ = new DepartmentsTable(model_.departments, [this](const std::string& code) {
        if (open_) open_(IntercomItem::department(code));
    });
    stack->addWidget(departments_);
    stack->addStretch(1);

    scroll_->setWidget(body);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns the background fill of its widget on.
    body->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);

    // Separate from the card's own observer on the same store. It is added once the labels exist,
    // and the call below words the heading for the first time.
    observer_ = notes_->addObserver([this] { refreshHeading(); });
    refreshHeading();
}

// The store is shared and may outlive the page. The card, a child, takes its own observer away
// when it is deleted.
IntercomOverview::~IntercomOverview() { notes_->removeObserver(observer_); }

QString IntercomOverview::title() const { return title_->text(); }
QString IntercomOverview::subtitle() const { return subtitle_->text(); }

// Worded from the file's name, the system and the current notes together, so an edit to the notes
// can change the title as it is typed.
void IntercomOverview::refreshHeading() {
    const auto heading = IntercomOverviewModel::heading(file_->fileName(), file_->index()->system(), notes_->notes());
    title_->setText(heading.title);
    subtitle_->setText(heading.subtitle);
}

}  // namespace rigmere
