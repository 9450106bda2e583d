/*
 * Shows the intercom channels as one painted table with a line edit laid over each row. The view
 * asks `pick_` for a model made from the index, the notes and the search, and `showRows` hands the
 * canvas a plain pointer to it. The canvas measures its rows once per width, and painting, hit
 * tests, tooltips and field placement read those same boxes. An edit runs the other way: field,
 * `noteEdited`, store, observer, `rebuild`, then `setModel`, which matches the existing fields to
 * the new rows by channel id.
 */
#include "windows/intercom/IntercomChannelsView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/DraftedField.h"
#include "windows/common/Faces.h"
#include "windows/common/FieldEscape.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/ToneLabel.h"

namespace rigmere {
namespace {

using Model = IntercomChannelsModel;

// A note as typed, for its field to edit.
QString typed(const std::string& s) { return QString::fromStdString(s); }

// `pad` is the margin around the table, while `rowPadX` only shifts the columns inside it, so
// backgrounds and lines start at 16 and the columns at 26.
constexpr double pad = 16, rowPadX = 10, rowPadY = 6, headPadY = 5, portGap = 1;
// A cell shows at most this many lines of any text, the rest cut with "…"
// and shown whole in the cell's tooltip: a label of thousands of characters
// would otherwise make one row taller than the whole list.
constexpr int cellLines = 4;

QFont numberFont() { return Faces::mono(12); }
QFont nameFont() { return Faces::sans(13.5, Faces::Weight::semibold); }
QFont noteFont() { return Faces::sans(12.5); }
QFont portFont() { return Faces::sans(12); }
QFont holdersFont(bool held) { return Faces::sans(12, held ? Faces::Weight::regular : Faces::Weight::italic); }

LaidText nameText(const Model::Row& row, double width) {
    return LaidText(shownText(row.name.text), nameFont(), width, cellLines, row.name.highlight);
}

// A row is never laid out lower than this. Rounded up because `setGeometry` takes whole numbers: a
// font 15.2 high gives 22.2, so 23.
double fieldHeight() { return std::ceil(QFontMetricsF(noteFont()).height() + 7); }

}  // namespace

// The size that decides how `pick_` works is read through `index_`, since the parameter has been
// moved from by then; `index_` must stay declared before `pick_`.
IntercomChannelsView::IntercomChannelsView(std::shared_ptr<const IntercomIndex> index, std::shared_ptr<NotesStore> notes,
                                           Query query, std::function<void(const IntercomItem&)> open, QWidget* parent)
    : QWidget(parent),
      index_(std::move(index)),
      notes_(std::move(notes)),
      query_(std::move(query)),
      open_(std::move(open)),
      pick_(this, index_->roles().size() > Model::madeAtOnceUpTo) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(16, 14, 16, 10);
    row->addWidget(new ToneLabel(Model::title, Faces::sans(22, Faces::Weight::semibold), Tone::ink), 0,
                   Qt::AlignBaseline);
    row->addWidget(new ToneLabel(Model::subtitle, Faces::sans(12.5), Tone::inkContext), 0,
                   Qt::AlignBaseline);
    row->addStretch(1);
    // Empty until the first list comes. The fixed width keeps the heading still when the count
    // grows or shrinks.
    count_ = new ToneLabel(ShownText(), Faces::mono(11), Tone::inkFaint);
    count_->setFixedWidth(110);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(count_, 0, Qt::AlignBaseline);
    column->addWidget(heading);
    column->addWidget(new Divider(this));

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    canvas_ = new IntercomChannelsCanvas;
    scroll_->setWidget(canvas_);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    // `setWidget` switches the canvas's background filling on, so this has to come after it.
    canvas_->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);

    canvas_->openChannel = [this](int64_t channel) {
        if (open_) open_(IntercomItem::channel(channel));
    };
    // The notes are copied, changed and handed back whole, then read again to see what was kept.
    // The field may be missing by now, when the edit took its row out of the list. Equal text is
    // left alone because `setText` would move the cursor to the end.
    canvas_->noteEdited = [this](int64_t channel, const QString& text) {
        FileNotes changed = notes_->notes();
        changed.set("channel", channel, text.toStdString());
        notes_->setNotes(std::move(changed));
        // Blanks alone are no note: the field reads back what the store keeps.
        const QString kept = typed(notes_->notes().channel(channel));
        if (QLineEdit* field = canvas_->field(channel); field && field->text() != kept) field->setText(kept);
    };
    observer_ = notes_->addObserver([this] { rebuild(); });
    rebuild();
}

// The observer captures `this`, so it goes first. The canvas is a child widget and is deleted only
// after this class's members, `pick_` and its model among them, so its pointer is cleared here.
IntercomChannelsView::~IntercomChannelsView() {
    notes_->removeObserver(observer_);
    canvas_->setModel(nullptr);
}

// Only `query_` changes at once; `shownQuery_` follows in `showRows`, so the two differ while a
// list is under way.
void IntercomChannelsView::setQuery(Query query) {
    if (query == query_) return;
    query_ = std::move(query);
    rebuild();
}

// The first function may run away from the window, so it works on its own copies of the index
// pointer, notes and search and touches no member. The second carries the search the list was made
// for, because `query_` may have moved on by the time it runs.
void IntercomChannelsView::rebuild() {
    pick_.ask(
        [index = index_, notes = notes_->notes(), query = query_](const auto& overtaken) {
            return std::make_shared<const IntercomChannelsModel>(*index, notes, query, overtaken);
        },
        [this, query = query_](const std::shared_ptr<const IntercomChannelsModel>& model) { showRows(*model, query); });
}

void IntercomChannelsView::showRows(const IntercomChannelsModel& model, const Query& query) {
    canvas_->setModel(&model);
    model_ = &model;
    shownQuery_ = query;
    count_->setText(model_->count);
}

QLineEdit* IntercomChannelsView::noteField(int64_t channel) const { return canvas_->field(channel); }
QString IntercomChannelsView::countText() const { return count_->text(); }

IntercomChannelsCanvas::IntercomChannelsCanvas(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change over a name.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Takes null to empty the list. The old model is not read here, only the fields kept from it, so
// it may already be gone.
void IntercomChannelsCanvas::setModel(const IntercomChannelsModel* model) {
    model_ = model;
    // Fields are kept by channel: the one being typed in stays the same
    // widget and keeps its text, cursor and focus.
    std::unordered_map<int64_t, QLineEdit*> kept;
    if (model_) {
        for (const Model::Row& row : model_->rows) {
            QLineEdit* field = nullptr;
            // Matched fields move from `fields_` to `kept`, so what is left afterwards has lost
            // its row. With fields for 3 and 7 and rows 7 and 9, 7 is carried over, 9 is made and
            // 3 is removed.
            if (auto it = fields_.find(row.id); it != fields_.end()) {
                field = it->second;
                fields_.erase(it);
            } else {
                field = new QLineEdit(this);
                field->setFont(noteFont());
                field->setPlaceholderText(QString::fromUtf8(Model::notePlaceholder));
                draftedField(field);
                FieldEscape::install(field, FieldEscape::Text::kept);
                // Captured by value: the field outlives the model this row belongs to.
                const int64_t id = row.id;
                // `textEdited` comes only from the user's typing, so the `setText` calls here and
                // in the view do not write to the store again.
                connect(field, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                    if (noteEdited) noteEdited(id, text);
                });
                field->show();
            }
            const QString note = typed(row.note);
            if (field->text() != note) field->setText(note);
            kept.emplace(row.id, field);
        }
    }
    // A field whose row is gone may be the one whose edit removed it: it
    // goes once its signal has returned.
    for (auto& [id, field] : fields_) {
        // Hidden at once, since the deletion waits for the event loop and the field would lie over
        // the new rows until then.
        field->hide();
        field->deleteLater();
    }
    fields_ = std::move(kept);
    // No width equals -1, so the next `layOut` measures again even though only the rows changed.
    laidWidth_ = -1;
    updateGeometry();
    placeFields();
    update();
}

QLineEdit* IntercomChannelsCanvas::field(int64_t channel) const {
    const auto it = fields_.find(channel);
    return it == fields_.end() ? nullptr : it->second;
}

// Columns with a width of 0 take what the fixed ones leave. At a width of 1000 with 600 fixed,
// that is 1000 - 32 - 20 - 600 = 348. It stops shrinking at 80, after which the columns run past
// the right edge.
IntercomChannelsCanvas::Columns IntercomChannelsCanvas::columns(double width) const {
    Columns c{};
    double x = pad + rowPadX;
    double fixed = 0;
    for (const auto& column : Model::columns) fixed += column.width + column.before;
    const double flexible = std::max(80.0, width - 2 * pad - 2 * rowPadX - fixed);
    for (size_t i = 0; i < 6; ++i) {
        x += Model::columns[i].before;
        c.x[i] = x;
        c.w[i] = Model::columns[i].width > 0 ? Model::columns[i].width : flexible;
        x += c.w[i];
    }
    return c;
}

// Keeps the boxes of one width only. `sizeHint` may ask for another width than the widget has and
// replace them, so whatever reads `rows_` calls this with `width()` first.
void IntercomChannelsCanvas::layOut(double width) const {
    if (width == laidWidth_) return;
    laidWidth_ = width;
    rows_.clear();
    const double head = DraftLabel::height() + 2 * headPadY;
    height_ = pad + head;
    if (!model_) return;
    const Columns c = columns(width);
    rows_.reserve(model_->rows.size());
    const double portLine = QFontMetricsF(portFont()).height();
    for (const Model::Row& row : model_->rows) {
        RowBox box;
        box.top = height_;
        box.nameText.emplace(nameText(row, c.w[1] - 6));
        // A row without ports still needs one line, for the dash painted in their place.
        double ports = portLine;
        bool portsCut = false;
        if (!row.ports.empty()) {
            ports = 0;
            box.portTexts.reserve(row.ports.size());
            for (size_t i = 0; i < row.ports.size(); ++i) {
                const LaidText& port = box.portTexts.emplace_back(shownText(row.ports[i].text), portFont(), c.w[3] - 6,
                                                                  cellLines, row.ports[i].highlight);
                // The gap goes before each port but the first: three ports of 15 take 15 + 1 + 15
                // + 1 + 15 = 47.
                ports += (i ? portGap : 0) + port.height();
                portsCut = portsCut || port.isCut();
            }
        }
        const LaidText& holders =
            box.holdersText.emplace(shownText(row.holders), holdersFont(row.held), c.w[4] - 8, cellLines);
        // The tallest cell sets the row: name 18, field 23, ports 47 and holders 15 give 47 + 12 =
        // 59.
        const double inner = std::max({box.nameText->height(), fieldHeight(), ports, holders.height()});
        box.height = std::ceil(inner + 2 * rowPadY);
        // Only as wide as the text itself, so the blank space after a short name does not open the
        // page.
        box.name = QRectF(c.x[1], height_ + rowPadY, box.nameText->usedWidth(), box.nameText->height());
        // The whole cell, so the tooltip comes anywhere in it. When nothing is cut the rectangle
        // stays null and contains no point.
        if (portsCut) box.cutPorts = QRectF(c.x[3], height_, c.w[3], box.height);
        if (holders.isCut()) box.cutHolders = QRectF(c.x[4], height_, c.w[4], box.height);
        height_ += box.height;
        rows_.push_back(std::move(box));
    }
    height_ += pad;
}

// Sets each field so that its text shares the baseline of the name. With a row top of 100, a name
// ascent of 14 and a note ascent of 12, the field starts at 100 + 6 + 14 - 16 = 104.
void IntercomChannelsCanvas::placeFields() {
    if (!model_) return;
    layOut(width());
    const Columns c = columns(width());
    const double nameAscent = QFontMetricsF(nameFont()).ascent();
    const double fieldAscent = QFontMetricsF(noteFont()).ascent() + 4;
    for (size_t i = 0; i < model_->rows.size() && i < rows_.size(); ++i) {
        // `setModel` stores a field for each row before calling this, so the lookup does not
        // insert a null one.
        QLineEdit* field = fields_[model_->rows[i].id];
        const double top = rows_[i].top + rowPadY + nameAscent - fieldAscent;
        field->setGeometry(QRect(int(c.x[2]), int(std::round(top)), int(c.w[2]) - 4, int(fieldHeight())));
    }
}

int IntercomChannelsCanvas::heightForWidth(int width) const {
    layOut(width);
    return int(std::ceil(height_));
}

QSize IntercomChannelsCanvas::sizeHint() const { return {960, heightForWidth(std::max(width(), 960))}; }

void IntercomChannelsCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The note column moves and changes width with the canvas, and the fields are not in a layout
    // that would follow it.
    placeFields();
}

QRectF IntercomChannelsCanvas::nameRect(int64_t channel) const {
    layOut(width());
    if (!model_) return {};
    for (size_t i = 0; i < model_->rows.size() && i < rows_.size(); ++i)
        if (model_->rows[i].id == channel) return rows_[i].name;
    return {};
}

// Rows lie one under another in rising order. With tops 60, 90 and 130, y = 95 finds 130 as the
// first top beyond it and steps back to 90. A point on a border belongs to the lower row; the
// header and the space under the last row give none.
std::optional<size_t> IntercomChannelsCanvas::rowAt(const QPointF& point) const {
    layOut(width());
    auto it = std::upper_bound(rows_.begin(), rows_.end(), point.y(), [](double y, const RowBox& row) { return y < row.top; });
    if (it == rows_.begin()) return std::nullopt;
    --it;
    if (point.y() >= it->top + it->height) return std::nullopt;
    return size_t(it - rows_.begin());
}

void IntercomChannelsCanvas::mouseMoveEvent(QMouseEvent* event) {
    const auto row = rowAt(event->position());
    setCursor(row && rows_[*row].name.contains(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void IntercomChannelsCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !openChannel || !model_) return;
    const auto row = rowAt(event->position());
    // `rowAt` has just laid out the current model, so a row's index is the same in `rows_` and in
    // the model.
    if (row && rows_[*row].name.contains(event->position())) openChannel(model_->rows[*row].id);
}

// A name shows its row's own tooltip whether cut or not; ports and holders show theirs only when
// cut, worded in full from the model. Elsewhere no text is passed on.
bool IntercomChannelsCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && model_) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto row = rowAt(help->pos());
        ShownText tip;
        if (row) {
            const RowBox& box = rows_[*row];
            const Model::Row& shown = model_->rows[*row];
            if (box.name.contains(help->pos())) {
                tip = shown.toolTip;
            } else if (box.cutPorts.contains(help->pos())) {
                std::vector<ShownText> ports;
                for (const auto& use : shown.ports) ports.push_back(use.text);
                tip = ShownText::joined(ports, "\n");
            } else if (box.cutHolders.contains(help->pos())) {
                tip = shown.holders;
            }
        }
        return CutTextTip::show(*help, this, tip.empty() ? std::nullopt : std::optional<ShownText>(tip));
    }
    return QWidget::event(event);
}

void IntercomChannelsCanvas::paintEvent(QPaintEvent* event) {
    layOut(width());
    QPainter painter(this);
    if (!model_) return;
    const double left = pad, listWidth = width() - 2 * pad;
    const Columns c = columns(width());
    const double head = DraftLabel::height() + 2 * headPadY;
    painter.fillRect(QRectF(left, pad, listWidth, head), Tone::cell());
    for (size_t i = 0; i < 6; ++i) {
        const QString caption = DraftLabel::caption(Model::columns[i].caption);
        double x = c.x[i];
        if (Model::columns[i].right)
            x = c.x[i] + c.w[i] - QFontMetricsF(DraftLabel::font()).horizontalAdvance(caption) - 1;
        // A right-aligned caption is moved by its own width: a column at 400, 60 wide, with a
        // caption of 42 starts it at 400 + 60 - 42 - 1 = 417.
        DraftLabel::paint(painter, QRectF(x, pad + headPadY, c.w[i], DraftLabel::height()), caption, Tone::inkFaint());
    }

    const QRectF visible = event->rect();
    const QFont name = nameFont(), number = numberFont(), port = portFont();
    const double nameAscent = QFontMetricsF(name).ascent();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const RowBox& box = rows_[i];
        // Rows outside the area to repaint are skipped, but `i` still counts them, so the striping
        // does not change while scrolling.
        if (box.top > visible.bottom() || box.top + box.height < visible.top()) continue;
        const Model::Row& row = model_->rows[i];
        const QRectF area(left, box.top, listWidth, box.height);
        if (i % 2 == 1) painter.fillRect(area, Tone::faded(Tone::cell(), 0.55));
        painter.fillRect(QRectF(left, area.bottom() - 1, listWidth, 1), Tone::faded(Tone::frameLine(), 0.16));
        // The texts of a row use different fonts but stand on this one line, each starting its own
        // ascent above it. `placeFields` works out the same line for the note, so the two must
        // change together.
        const double baseline = box.top + rowPadY + nameAscent;
        const auto topFor = [&](const QFont& font) { return baseline - QFontMetricsF(font).ascent(); };

        const QString id = shownText(row.number);
        painter.setFont(number);
        painter.setPen(Tone::inkFaint());
        painter.drawText(QPointF(c.x[0] + c.w[0] - QFontMetricsF(number).horizontalAdvance(id), baseline), id);
        box.nameText->paint(painter, QPointF(c.x[1], box.top + rowPadY), Tone::ink());

        double y = topFor(port);
        if (row.ports.empty()) {
            LaidText(QStringLiteral("\u2014"), Faces::sans(13), c.w[3], 1)
                .paint(painter, QPointF(c.x[3], topFor(Faces::sans(13))), Tone::faded(Tone::inkFaint(), 0.6));
        }
        for (const LaidText& text : box.portTexts) {
            text.paint(painter, QPointF(c.x[3], y), Tone::inkContext());
            // The same steps as in `layOut`, or the last port would run out of the height measured
            // for it.
            y += text.height() + portGap;
        }
        box.holdersText->paint(painter, QPointF(c.x[4], topFor(holdersFont(row.held))),
                               row.held ? Tone::ink() : Tone::inkFaint());
        const QString roles = shownText(row.roles);
        painter.setFont(number);
        painter.setPen(row.held ? Tone::ink() : Tone::inkFaint());
        painter.drawText(QPointF(c.x[5] + c.w[5] - QFontMetricsF(number).horizontalAdvance(roles), baseline), roles);
    }
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn last, over the row fills. `height_` counts the margin twice, above and below, and the
    // half-unit inset keeps the line inside the table.
    painter.drawRect(QRectF(left, pad, listWidth, height_ - 2 * pad).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace rigmere
