/*
 * Shows one channel: a heading with its counts, a note that can be edited, and a table of
 * departments, roles and devices that paints itself. The note goes both ways through the shared
 * store: an edit is written there and read back, and an observer brings in changes made elsewhere
 * until the destructor removes it. The table finds in its constructor how wide its columns must
 * be. Its layOut then places columns and rows for one width, and the size, hit test and paint
 * methods share those boxes, so each calls it with its own width before reading them.
 */
#include "windows/intercom/IntercomChannelView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/FieldEscape.h"
#include "windows/common/GrowingTextField.h"
#include "windows/common/TextChip.h"
#include "windows/intercom/IntercomTally.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/ToneLabel.h"

namespace rigmere {
namespace {

using Model = IntercomChannelModel;

// A note as typed, for its field to edit.
QString typed(const std::string& s) { return QString::fromStdString(s); }

constexpr double padX = 10, padY = 5;

// These fonts are named once because the same texts are measured in one method and painted in
// another; with different fonts the text would not fit the room kept for it.
QFont departmentFont() { return Faces::sans(12.5, Faces::Weight::medium); }
QFont roleFont() { return Faces::sans(13, Faces::Weight::semibold); }
QFont smallFont() { return Faces::sans(12); }
QFont keyFont() { return Faces::mono(11.5); }
QFont dashFont() { return Faces::sans(13); }

// Room kept at the right of a column's text.
constexpr double gutter = 6;

// Both the top of the first row and the painted head band come from this, so they stay joined.
double headHeight() { return DraftLabel::height() + 2 * padY; }

}  // namespace

// The model is built from *index_, not from the parameter, which has been moved from by then. This
// relies on index_ being declared before model_ in the class, and on the index not being null.
IntercomChannelView::IntercomChannelView(std::shared_ptr<const IntercomIndex> index, const IntercomChannel& channel,
                                         std::shared_ptr<NotesStore> notes,
                                         std::function<void(const IntercomItem&)> open, QWidget* parent)
    : QWidget(parent), index_(std::move(index)), notes_(std::move(notes)), model_(*index_, channel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QWidget;
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(16, 14, 16, 10);
    auto* titles = new QWidget;
    auto* titleStack = new QVBoxLayout(titles);
    titleStack->setContentsMargins(0, 0, 0, 0);
    titleStack->setSpacing(2);
    auto* title = new ToneLabel(model_.title, Faces::sans(24, Faces::Weight::semibold), Tone::ink);
    title->setFit(ToneLabel::Fit::elide);
    titleStack->addWidget(title);
    auto* subtitle = new ToneLabel(model_.subtitle, Faces::sans(13), Tone::inkContext);
    subtitle->setFit(ToneLabel::Fit::wrapAnywhere);
    titleStack->addWidget(subtitle);
    // The titles take all the width that the fixed counts leave, so a long title is elided and
    // does not push the counts out.
    headingRow->addWidget(titles, 1);
    counts_ = new ToneLabel(model_.counts, Faces::mono(11), Tone::inkFaint);
    counts_->setFixedWidth(300);
    counts_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    headingRow->addWidget(counts_, 0, Qt::AlignTop);
    column->addWidget(heading);
    column->addWidget(new Divider(this));

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, which lets the table wrap to it. Once the table's
    // minimum width is greater than the viewport, the horizontal bar appears.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(14);

    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(10);
    auto* label = new QWidget;
    auto* labelColumn = new QVBoxLayout(label);
    labelColumn->setContentsMargins(0, 4, 0, 0);
    labelColumn->addWidget(new ToneLabel(Model::noteLabel, Faces::sans(12.5), Tone::inkContext));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    noteRow->addWidget(label, 0, Qt::AlignTop);
    note_ = new GrowingTextField(Faces::sans(13), 1, 4, Model::notePlaceholder);
    FieldEscape::install(note_, FieldEscape::Text::kept);
    note_->setMaximumWidth(620);
    note_->setText(typed(notes_->notes().channel(model_.id)));
    note_->edited = [this](const QString& text) {
        // The store takes the notes as a whole, so the edit is made on a copy that carries all the
        // other notes along.
        FileNotes changed = notes_->notes();
        changed.set("channel", model_.id, text.toStdString());
        notes_->setNotes(std::move(changed));
        // Blanks alone are no note: the field reads back what the store keeps.
        note_->setText(typed(notes_->notes().channel(model_.id)));
    };
    noteRow->addWidget(note_, 1, Qt::AlignTop);
    noteRow->addStretch(0);
    stack->addLayout(noteRow);

    // The handler is moved on to the table, so open must not be used after this line.
    table_ = new IntercomChannelHolders(model_, std::move(open));
    stack->addWidget(table_);
    // Takes up the height left over, so a short table stays under the note and is not spread down
    // the page.
    stack->addStretch(1);
    scroll->setWidget(body);
    // QScrollArea::setWidget turns on the filling of its widget's background, so these calls must
    // follow it or the body would be filled again.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // A note changed elsewhere (the channels page, an import) shows here;
    // the field's own edits come back equal and leave it untouched.
    observer_ = notes_->addObserver([this] { note_->setText(typed(notes_->notes().channel(model_.id))); });
}

// The observer captures this view, and the store is shared and may live longer. Left in place, it
// would write to a field that is gone.
IntercomChannelView::~IntercomChannelView() { notes_->removeObserver(observer_); }

QString IntercomChannelView::countsText() const { return counts_->text(); }

IntercomChannelHolders::IntercomChannelHolders(const IntercomChannelModel& model,
                                               std::function<void(const IntercomItem&)> open, QWidget* parent)
    : QWidget(parent), model_(model), open_(std::move(open)) {
    // Needed for the hand cursor: without tracking, moves are reported only while a button is
    // down.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Every caption whole; the texts of the wrapping columns (department,
    // role, device) may wrap, the others' keep to one line.
    for (const auto& column : Model::columns)
        needed_.push_back(DraftLabel::width(DraftLabel::caption(column.caption)) + gutter);
    // Starts from the caption widths and can only raise them. Columns 0 to 2 are left out because
    // their texts wrap; the others need their widest content plus the gutter.
    const auto widen = [&](size_t column, double width) { needed_[column] = std::max(needed_[column], width + gutter); };
    for (const Model::Row& row : model_.rows) {
        // A missing key is painted as a dash in another font, so the dash is what gets measured.
        widen(3, row.key ? textWidth(shownText(*row.key), keyFont()) : textWidth(QStringLiteral("\u2014"), dashFont()));
        if (row.talk == Model::Talk::chip) widen(4, TextChip::size(row.talkText).width());
        else widen(4, textWidth(row.hasKey ? shownText(row.talkText) : QStringLiteral("\u2014"), row.hasKey ? smallFont() : dashFont()));
        if (row.tally) widen(5, IntercomTally::size().width());
        if (row.program) widen(6, TextChip::size("Program").width());
        widen(7, textWidth(shownText(row.behaviour), smallFont()));
    }
    // Rounded up, since a minimum rounded down could cut a column by part of a pixel.
    setMinimumWidth(int(std::ceil(2 * padX + Model::leastInner(needed_))));
}

// Keeps the boxes of one width only. heightForWidth may be asked about another width and refill
// them, so a method that reads rows_ or columnX_ must first call this with the widget's real
// width. The width alone serves as the key because the rows are not changed after construction.
void IntercomChannelHolders::layOut(double width) const {
    if (laidWidth_ == width) return;
    laidWidth_ = width;
    columnWidth_ = Model::columnWidths(std::max(0.0, width - 2 * padX), needed_);
    columnX_.clear();
    // Each column starts where the last one ended: widths of 120 and 200 give starts of 10, 130
    // and 330.
    double x = padX;
    for (double w : columnWidth_) {
        columnX_.push_back(x);
        x += w;
    }
    rows_.clear();
    double y = headHeight();
    // The least inner height of a row: the tallest of the things that keep to one line. Only
    // wrapped texts make a row higher.
    const double line = std::max({QFontMetricsF(roleFont()).height(), QFontMetricsF(keyFont()).height(),
                                  TextChip::size("Program").height(), IntercomTally::size().height()});
    for (const Model::Row& row : model_.rows) {
        const LaidText department(shownText(row.department), departmentFont(), columnWidth_[0] - gutter, 0);
        const LaidText role(shownText(row.role), roleFont(), columnWidth_[1] - gutter, 0);
        const LaidText device(shownText(row.device), smallFont(), columnWidth_[2] - gutter, 0);
        const double inner = std::max({line, department.height(), role.height(), device.height()});
        const double h = std::ceil(inner + 2 * padY);
        // Centres the text in the row. With a role wrapped to 36 and a department of 18, inner is
        // 36 and the department starts at y + 5 + 9.
        const double top = y + padY + (inner - department.height()) / 2;
        const double roleTop = y + padY + (inner - role.height()) / 2;
        // The link areas are as wide as the text and not the column, so the blank space beside a
        // name is no link.
        rows_.push_back({y, h, QRectF(left(0), top, department.usedWidth(), department.height()),
                         QRectF(left(1), roleTop, role.usedWidth(), role.height())});
        y += h;
    }
    // Room for one line of the message with 12 above and below; paintEvent starts it at the same
    // 12.
    if (model_.rows.empty()) y += 12 + QFontMetricsF(Faces::sans(13, Faces::Weight::italic)).height() + 12;
    height_ = y;
}

int IntercomChannelHolders::heightForWidth(int width) const {
    // A narrower width is answered as if it were the minimum, because the widget will not be made
    // narrower than that.
    layOut(std::max(width, minimumWidth()));
    return int(std::ceil(height_));
}

QSize IntercomChannelHolders::sizeHint() const {
    // The wish is built from the columns' preset widths, not from the needed ones, which count in
    // the minimum width instead.
    double given = padX + 120;
    for (const auto& column : Model::columns) given += column.width;
    return {int(given), heightForWidth(int(given))};
}

void IntercomChannelHolders::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Wrapping changes the height with the width. Setting it as the minimum stops the body's
    // layout from pressing rows together, and the scroll area scrolls instead.
    setMinimumHeight(heightForWidth(width()));
}

QRectF IntercomChannelHolders::departmentRect(size_t row) const {
    layOut(width());
    // A row past the end gives an empty rectangle, which contains no point.
    return row < rows_.size() ? rows_[row].department : QRectF();
}

QRectF IntercomChannelHolders::roleRect(size_t row) const {
    layOut(width());
    return row < rows_.size() ? rows_[row].role : QRectF();
}

void IntercomChannelHolders::mouseMoveEvent(QMouseEvent* event) {
    layOut(width());
    bool onLink = false;
    // Goes through all rows and stays true once a link is hit, so the cursor depends on the point
    // and not on the order of rows.
    for (const RowBox& row : rows_) onLink = onLink || row.department.contains(event->position()) || row.role.contains(event->position());
    setCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void IntercomChannelHolders::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !open_) return;
    layOut(width());
    for (size_t i = 0; i < rows_.size(); ++i) {
        // rows_ holds one box per model row in the same order, so the index found here also picks
        // the row's codes.
        if (rows_[i].department.contains(event->position())) return open_(IntercomItem::department(model_.rows[i].departmentCode));
        if (rows_[i].role.contains(event->position()))
            return open_(IntercomItem::role(model_.rows[i].roleId, model_.rows[i].roleOrdinal));
    }
}

void IntercomChannelHolders::paintEvent(QPaintEvent*) {
    const double w = width();
    layOut(w);
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, w, headHeight()), Tone::cell());
    // The eight columns follow the order of Model::columns, and so do the numbers 0 to 7 used for
    // cells here and for widths in the constructor; moving a column means changing them all.
    for (size_t i = 0; i < 8; ++i) {
        DraftLabel::paint(painter, QRectF(left(i), padY, std::max(0.0, columnWidth_[i]), DraftLabel::height()),
                          DraftLabel::caption(Model::columns[i].caption), Tone::inkFaint());
    }
    const QColor dash = Tone::faded(Tone::inkFaint(), 0.6);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const RowBox& box = rows_[i];
        const Model::Row& row = model_.rows[i];
        if (i % 2 == 1) painter.fillRect(QRectF(0, box.top, w, box.height), Tone::faded(Tone::cell(), 0.55));
        painter.fillRect(QRectF(0, box.top + box.height - 1, w, 1), Tone::faded(Tone::frameLine(), 0.16));
        const double middle = box.top + box.height / 2;
        // Centres a text on the row's middle and wraps it at the width used in layOut. The floor
        // of 10 keeps a column narrower than its gutter from giving a negative width.
        const auto text = [&](size_t column, const QString& s, const QFont& font, const QColor& colour) {
            const LaidText laid(s, font, std::max(10.0, columnWidth_[column] - gutter), 0);
            laid.paint(painter, QPointF(left(column), middle - laid.height() / 2), colour);
        };
        text(0, shownText(row.department), departmentFont(), Tone::inkContext());
        text(1, shownText(row.role), roleFont(), Tone::ink());
        text(2, shownText(row.device), smallFont(), Tone::inkContext());
        if (row.key) text(3, shownText(*row.key), keyFont(), Tone::ink());
        else text(3, QStringLiteral("\u2014"), dashFont(), dash);
        // The order matters: a row without a key shows a dash whatever its talk says, then comes
        // the chip, then plain text. A key with an empty talk text leaves the cell blank.
        if (!row.hasKey) {
            text(4, QStringLiteral("\u2014"), dashFont(), dash);
        } else if (row.talk == Model::Talk::chip) {
            TextChip::paint(painter, QPointF(left(4), middle - TextChip::size(row.talkText).height() / 2), row.talkText,
                            Tone::warn(), true);
        } else if (!row.talkText.empty()) {
            text(4, shownText(row.talkText), smallFont(), Tone::inkContext());
        }
        if (row.tally) IntercomTally::paint(painter, QPointF(left(5), middle - IntercomTally::size().height() / 2));
        if (row.program) {
            const ShownText chip = "Program";
            TextChip::paint(painter, QPointF(left(6), middle - TextChip::size(chip).height() / 2), chip, Tone::ink(), false);
        }
        if (!row.behaviour.empty()) text(7, shownText(row.behaviour), smallFont(), Tone::inkContext());
    }
    if (model_.rows.empty()) {
        const QFont italic = Faces::sans(13, Faces::Weight::italic);
        // The 24 is the 12 kept free on either side.
        LaidText(QString::fromUtf8(Model::nobody), italic, std::max(10.0, w - 24), 0)
            .paint(painter, QPointF(12, headHeight() + 12), Tone::inkFaint());
    }
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace rigmere
