/*
 * Shows the model's log lines as a painted list under a header, with tips, a context menu and a
 * double-click. Header and rows compute their columns with the same function from the same
 * measured widths, which is what keeps titles and cells aligned. The widths live in the table and
 * are measured again by rowsChanged(), which must follow any change of the model's lines. Row
 * numbers hold only until then, so the handlers turn a row into its line's id at once.
 */
#include "windows/dante/EventsTable.h"

#include <QHelpEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <optional>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "util/QuotedText.h"
#include "windows/common/MenuItems.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/GroundList.h"
#include "windows/common/LaidText.h"
#include "windows/common/Tone.h"
#include "windows/common/VirtualList.h"
#include "windows/common/model/Utf16Range.h"
#include "windows/dante/ChannelFonts.h"
#include "windows/dante/EventTones.h"

namespace rigmere {

namespace {

// A string_view need not end in a NUL, so its length is passed.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// In order: time, kind, device, message, level. The message's 0 marks it as the column that takes
// what is left. For kind and device the least width must not exceed the ideal one, since
// std::clamp in columns() needs ordered bounds.
constexpr std::array<double, 5> ideal = {150, 120, 200, 0, 70};
constexpr std::array<double, 5> least = {70, 90, 120, 0, 70};
constexpr double messageRoom = 160;

}  // namespace

// Any instant will do for the sample. A stamp 140.3 wide gives 141 + 16 + 1 = 158: rounded up,
// padded on both sides, and one point spare.
double EventsTable::timeWidth(const EventsPageModel& model) {
    // Every stamp of a pattern is as wide as any other in the mono face.
    const double stamp = textWidth(qs(model.stamp(Instant{})), ChannelFonts::channel());
    return std::ceil(stamp) + 2 * cellPad + 1;
}

// Entries left at 0, for time, message and level, mean not measured, and columns() keeps the ideal
// width for them. The 14 is the indent that paint() gives the kind's title to clear its dot; the
// two must change together.
std::array<double, 5> EventsTable::contentWidths(const EventsPageModel& model) {
    std::array<double, 5> content{};
    // The kind: its dot, then its title, at its boldest.
    const QFont kindFace = face(12, Faces::Weight::semibold);
    for (const auto& toggle : model.kindToggles())
        content[1] = std::max(content[1], 14 + textWidth(qs(rigmere::title(toggle.kind)), kindFace) + 2 * cellPad + 1);
    const QFont deviceFace = face(12, Faces::Weight::medium);
    // Starting from the dash keeps the entry above 0 even with no devices, so the column then
    // shrinks to its least width instead of counting as not measured.
    content[2] = textWidth(QStringLiteral("\u2014"), deviceFace) + 2 * cellPad + 1;
    // A name is measured only as far as the column could show it: the
    // column stops at its ideal width whatever the name's length.
    for (const auto& device : model.deviceItems()) {
        const QString name = visiblePart(shownText(ShownText::name(device.name)), deviceFace, ideal[2]);
        content[2] = std::max(content[2], std::min(ideal[2], textWidth(name, deviceFace) + 2 * cellPad + 1));
    }
    return content;
}

// Example with a stamp width of 158 and no content: the ideal widths sum to 548 and the least to
// 438. At 800 nothing shrinks and the message gets 252. At 653 the excess is 548 + 160 - 653 = 55,
// half of the 110 that can be given, so kind becomes 105, device 160 and the message 160. At 500
// all columns are at their least and the message keeps 62.
std::array<EventsTable::Column, 5> EventsTable::columns(double width, double timeWidth,
                                                        const std::array<double, 5>& content) {
    // The time column holds its whole stamp at any width: a stamp cut to
    // "2024-03-01 21:30…" no longer says when.
    std::array<double, 5> wanted = ideal, floors = least;
    // Raised in both lists: a stamp wider than 150 makes ideal and least equal, so the column has
    // nothing to give.
    wanted[0] = std::max(ideal[0], timeWidth);
    floors[0] = std::max(least[0], timeWidth);
    // Room a column's texts do not use goes to the message.
    for (size_t i = 1; i < 3; ++i)
        if (content[i] > 0) wanted[i] = std::clamp(std::ceil(content[i]), floors[i], wanted[i]);
    double fixed = 0, floor = 0;
    for (size_t i = 0; i < 5; ++i) fixed += wanted[i], floor += floors[i];
    // Shrink the fixed columns, each in proportion to what it can give.
    const double over = std::max(0.0, fixed + messageRoom - width);
    // The test avoids a division by zero when no column can give anything. Capped at 1, so none
    // goes below its least width.
    const double share = fixed > floor ? std::min(1.0, over / (fixed - floor)) : 0;
    std::array<Column, 5> out;
    double x = 0;
    double used = 0;
    // Summed before any column is placed, because the message stands before the level column and
    // its width has to be known first.
    for (size_t i = 0; i < 5; ++i)
        if (i != 3) used += wanted[i] - (wanted[i] - floors[i]) * share;
    for (size_t i = 0; i < 5; ++i) {
        const double w = i == 3 ? std::max(0.0, width - used) : wanted[i] - (wanted[i] - floors[i]) * share;
        out[i] = {x, w};
        x += w;
    }
    return out;
}

// Holds a reference to the table's measured widths, so after a new measurement an update() is
// enough to redraw it with them.
class EventsTable::Header : public QWidget {
public:
    Header(const EventsPageModel& model, const std::array<double, 5>& content) : model_(model), content_(content) {
        setFixedHeight(int(headerHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Tone::ground());
        // The rows are laid out beside the list's scroll bar, so its extent is taken off here to
        // keep the titles above their cells.
        const auto spans = columns(width() - scrollBarWidth(), timeWidth(model_), content_);
        const QFont font = face(11, Faces::Weight::semibold);
        for (size_t i = 0; i < spans.size(); ++i) {
            const LaidText title(QString::fromUtf8(EventsPageModel::columns[i]), font,
                                 std::max(10.0, spans[i].width - 2 * cellPad));
            title.paint(painter, QPointF(spans[i].x + cellPad, (headerHeight - title.height()) / 2), Tone::inkContext());
            if (i > 0)
                painter.fillRect(QRectF(spans[i].x, 5, 1, headerHeight - 10), Tone::faded(Tone::frameLine(), 0.35));
        }
        painter.fillRect(QRectF(0, headerHeight - 1, width(), 1), Tone::faded(Tone::frameLine(), 0.6));
    }

private:
    int scrollBarWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
    const EventsPageModel& model_;
    const std::array<double, 5>& content_;
};

// Keeps no copy of any line: count and cells are read from the model when asked for, so the list
// has to be told when the model's lines change.
class EventsTable::Rows : public VirtualListRows {
public:
    Rows(const EventsPageModel& model, const std::array<double, 5>& content) : model_(model), content_(content) {}

    int count() const override { return int(model_.rows().size()); }
    double height(int, double) const override { return rowHeight; }

    void paint(QPainter& painter, int row, const QRectF& rect, bool selected) const override {
        if (row % 2 == 1) painter.fillRect(rect, Tone::faded(Tone::cell(), 0.7));
        // Translucent and painted after the stripe, so a chosen odd row still shows its shade.
        if (selected) painter.fillRect(rect, Tone::faded(Tone::selection(), 0.22));
        const auto r = model_.row(size_t(row));
        const auto spans = columns(rect.width(), timeWidth(model_), content_);
        const Query& query = model_.query();

        // Draws one text centred in the row's height. The width is what remains after both pads
        // and the indent, and at least 4, so a column squeezed to nothing still gets a valid
        // width.
        auto cell = [&](size_t column, const QString& text, const QFont& font, const QColor& colour,
                        std::optional<Utf16Range> mark = std::nullopt, double indent = 0) {
            const double w = std::max(4.0, spans[column].width - 2 * cellPad - indent);
            const LaidText laid(text, font, w, 1, mark);
            laid.paint(painter, QPointF(rect.left() + spans[column].x + cellPad + indent,
                                        rect.top() + (rect.height() - laid.height()) / 2),
                       colour);
        };

        cell(0, shownText(r.time), ChannelFonts::channel(), Tone::inkContext());

        // The kind: a dot in its colour, the title beside it.
        const QColor kindColour = colourOf(r.kindTone);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kindColour);
        painter.drawEllipse(QRectF(rect.left() + spans[1].x + cellPad, rect.center().y() - 4, 8, 8));
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The indent of 14 is the dot's 8 and a gap of 6. Semibold is the widest face used here,
        // the one contentWidths() measures.
        cell(1, shownText(r.kind), face(12, r.kindStands ? Faces::Weight::semibold : Faces::Weight::regular),
             r.kindStands ? kindColour : Tone::ink(), std::nullopt, 14);

        // A missing device gets no search mark; the other two tones do, and differ only in ink.
        switch (r.deviceTone) {
            case EventsPageModel::DeviceTone::missing:
                cell(2, shownText(r.device), face(12, Faces::Weight::medium), Tone::inkFaint());
                break;
            case EventsPageModel::DeviceTone::held:
            case EventsPageModel::DeviceTone::absent:
                cell(2, shownText(r.device), face(12, Faces::Weight::medium),
                     r.deviceTone == EventsPageModel::DeviceTone::held ? Tone::ink() : Tone::inkContext(),
                     highlightRange(r.device.text(), query));
                break;
        }
        // The log's controls show as U+FFFD; a tab keeps its tab stop.
        cell(3, shownText(r.message), face(12, Faces::Weight::regular), Tone::ink(), highlightRange(r.message.text(), query));
        cell(4, shownText(r.level), face(11, Faces::Weight::regular), Tone::inkFaint());
    }

private:
    const EventsPageModel& model_;
    const std::array<double, 5>& content_;
};

namespace {

// The whole message as the help tag of its row.
class MessageTips : public QObject {
public:
    // Owned by the list, so it needs no delete and does not outlive the list it points to.
    MessageTips(VirtualList* list, const EventsPageModel& model) : QObject(list), list_(list), model_(model) {}

protected:
    // Sits on the viewport, so the event's position is already in the coordinates rowAt() takes.
    // With no row under the pointer the tip stays empty; events other than tooltips pass through.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const auto row = list_->rowAt(help->pos());
        std::optional<ShownText> tip;
        if (row && size_t(*row) < model_.rows().size())
            tip = model_.shownMessage(model_.rows()[size_t(*row)]->message());
        return CutTextTip::show(*help, list_->viewport(), tip);
    }

private:
    VirtualList* list_;
    const EventsPageModel& model_;
};

}  // namespace

// rows_ is declared before content_, so at this point only a reference to the widths may be bound,
// not read. They are filled first thing in the body, before header or list can paint.
EventsTable::EventsTable(EventsPageModel& model, std::function<void(const std::string&)> open,
                         std::function<void(const SidebarItem&)> openItem, QWidget* parent)
    : QWidget(parent),
      model_(model),
      open_(std::move(open)),
      openItem_(std::move(openItem)),
      rows_(std::make_unique<Rows>(model, content_)) {
    content_ = contentWidths(model_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new Header(model_, content_);
    column->addWidget(header_);
    list_ = new GroundList;
    list_->setRows(rows_.get());
    column->addWidget(list_, 1);

    // The id is stored rather than the row, so the choice survives a change of filter or order. A
    // row of -1 turns into a huge size_t and fails the test.
    list_->onSelect = [this](int row) {
        if (size_t(row) < model_.rows().size()) model_.select(model_.rows()[size_t(row)]->id());
    };
    list_->onActivate = [this](int row) { activate(row); };
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const auto row = list_->rowAt(list_->viewport()->mapFrom(list_, at));
        if (!row) return;
        const auto items = menuFor(*row);
        if (items.empty()) return;
        QMenu menu(this);
        for (const auto& item : items) {
            // The handler owns a copy of its item. "show" opens by name and ordinal, as several
            // devices can share a name; the other action sets the filter and leaves the refresh to
            // onFilterChanged, from which the page's sync() comes back to rowsChanged().
            connect(addMenuItem(menu, item.title), &QAction::triggered, this, [this, item] {
                if (item.action == EventsPageModel::MenuItem::Action::show) {
                    if (openItem_) openItem_(SidebarItem::device(item.device, item.ordinal));
                } else {
                    model_.setDevice(item.device);
                    if (onFilterChanged) onFilterChanged();
                }
            });
        }
        menu.exec(list_->mapToGlobal(at));
    });
    list_->viewport()->installEventFilter(new MessageTips(list_, model_));
}

// rows_ is destroyed with the members, before the QWidget base deletes the child list, which would
// otherwise be left holding a dead pointer.
EventsTable::~EventsTable() {
    // The list paints from the rows object: let go of it first.
    list_->setRows(nullptr);
}

// The widths come first, as the rows paint with them. Handing over the same rows object again
// makes the list take up the new count. The chosen line is then looked up by id at its new row; if
// the filters hide it, no row is set and the model's selection is left alone.
void EventsTable::rowsChanged() {
    content_ = contentWidths(model_);
    list_->setRows(rows_.get());
    const auto& selection = model_.state().selection;
    if (selection)
        if (const auto at = model_.rowOf(*selection)) list_->setSelectedRow(int(*at));
    header_->update();
}

// Does nothing for a row out of range, a line for which the model names no device, or a table
// without an open callback.
void EventsTable::activate(int row) {
    if (row < 0 || size_t(row) >= model_.rows().size()) return;
    if (const auto device = model_.primaryAction(model_.rows()[size_t(row)]->id()); device && open_) open_(*device);
}

// An empty result means that no menu opens.
std::vector<EventsPageModel::MenuItem> EventsTable::menuFor(int row) const {
    if (row < 0 || size_t(row) >= model_.rows().size()) return {};
    return model_.menu(model_.rows()[size_t(row)]->id());
}

}  // namespace rigmere
