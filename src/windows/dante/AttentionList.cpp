/*
 * Turns a set of problem subscriptions into a flat list of painted lines, shown in a pop-over
 * under an anchor widget. The constructor builds the model once and flattens it into lines_, whose
 * entries index back into the model's groups. Rows::lay positions the texts, and painting, row
 * heights, the list's width and the name hit test go through it, so clicks land where names are
 * drawn. Lines turns mouse positions into line numbers; clickName then leaves the pop-over and
 * opens the device.
 */
#include "windows/dante/AttentionList.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "windows/common/CloseLater.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/VirtualList.h"
#include "windows/dante/ChannelFonts.h"

namespace rigmere {

namespace {

constexpr double outerPad = 12, partGap = 8, minWidth = 540, maxWidth = 720, maxListHeight = 420;
// The tallest list shown without scrolling.
constexpr double wholeListHeight = maxListHeight * 1.25;
// Between neighbouring texts of a line. fitted() reserves the same gap that lay() spends; if they
// differed, a cut heading would push its count out of the line.
constexpr double gap = 8;

QColor toneOf(AttentionListModel::Tone tone) {
    switch (tone) {
        case AttentionListModel::Tone::ink: return Tone::ink();
        case AttentionListModel::Tone::inkFaint: return Tone::inkFaint();
        case AttentionListModel::Tone::inkContext: return Tone::inkContext();
        case AttentionListModel::Tone::ok: return Tone::ok();
        case AttentionListModel::Tone::warn: return Tone::warn();
    }
    return Tone::ink();
}

// One text of a line at its place.
struct Piece {
    QString text;
    QFont font;
    QColor color;
    // Measured from the line's left edge, not from the previous piece.
    double x = 0;
    double width = 0;
};

// A line laid out: its pieces left to right, its height, the name button's
// piece (none: -1) and how wide it wants to be.
struct Laid {
    std::vector<Piece> pieces;
    double height = 0;
    double top = 0;  // padding above the pieces
    int name = -1;
    double natural = 0;
};

// A heading cut to what a line of `width` leaves it when it starts at `x`
// and the texts after it (`after`, their widths; none for an empty one) keep
// their room, each a gap away: what tells a twin apart (" · 1 of 2") stays,
// and the count after it. Whole when it fits, and when the line is laid at
// its natural width (a width of 0).
QString fitted(const QString& heading, const QFont& font, double width, double x, std::initializer_list<double> after) {
    if (width <= 0) return heading;
    // The closing gap and 8 match what lay() adds to natural, so a line given just its natural
    // width is not cut. At width 680, x 8 and a count 14 wide, the heading gets 680 - 8 - 16 - 22
    // = 634.
    double room = width - x - gap - 8;
    for (double w : after)
        if (w > 0) room -= gap + w;
    return elidedLine(heading, font, std::max(0.0, room));
}

}  // namespace

// Lays out and paints the lines of the list.
class AttentionList::Rows : public VirtualListRows {
public:
    explicit Rows(const AttentionList& owner) : owner_(owner) {}

    int count() const override { return int(owner_.lines_.size()); }
    double height(int row, double width) const override { return lay(row, width).height; }

    void paint(QPainter& painter, int row, const QRectF& rect, bool) const override {
        painter.fillRect(rect, Tone::ground());
        const Laid laid = lay(row, rect.width());
        const Line& line = owner_.lines_[size_t(row)];
        if (line.kind == Line::Kind::rule) {
            // The hairline takes the last of the rule's 7 units and leaves 6 blank above it.
            painter.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1), Tone::faded(Tone::frameLine(), 0.25));
            return;
        }
        // What remains between the paddings is the tallest font's height. Each piece is centred in
        // it by its own metrics: in a height of 18, a font 14 high with an ascent of 11 has its
        // baseline (18 - 14) / 2 + 11 = 13 below the top padding.
        const double inner = laid.height - laid.top - bottomPad(line);
        for (const Piece& piece : laid.pieces) {
            const QFontMetricsF metrics(piece.font);
            const double baseline = rect.top() + laid.top + (inner - metrics.height()) / 2 + metrics.ascent();
            painter.setFont(piece.font);
            painter.setPen(piece.color);
            painter.drawText(QPointF(rect.left() + piece.x, baseline), piece.text);
        }
    }

    // lay() adds this to the height and paint() takes it off again, so both must use the same
    // value or the texts would sit off centre.
    static double bottomPad(const Line& line) {
        switch (line.kind) {
            case Line::Kind::receiver: return 3;
            case Line::Kind::transmitter: return 3;
            case Line::Kind::row: return 2;
            case Line::Kind::rule: return 0;
        }
        return 0;
    }

    // Lays out one line from scratch; nothing is cached and row is not checked. A width of 0 asks
    // for the natural size, with headings left whole. Otherwise headings are cut to the width
    // given. x runs along as the right end of the last piece.
    Laid lay(int row, double width) const {
        const Line& line = owner_.lines_[size_t(row)];
        const AttentionListModel& model = owner_.model_;
        Laid laid;
        double x = 0;
        // An empty text is dropped together with its gap, so optional parts leave no hole.
        auto add = [&](const QString& text, const QFont& font, const QColor& color) {
            if (text.isEmpty()) return;
            if (!laid.pieces.empty()) x += gap;
            const double w = QFontMetricsF(font).horizontalAdvance(text);
            laid.pieces.push_back({text, font, color, x, w});
            x += w;
        };
        double lineHeight = 0;
        auto tallest = [&] {
            for (const Piece& piece : laid.pieces) lineHeight = std::max(lineHeight, QFontMetricsF(piece.font).height());
        };
        switch (line.kind) {
            // Returns before the common ending: no pieces, no name, and a natural width of 0 that
            // cannot widen the list.
            case Line::Kind::rule:
                laid.height = 6 + 1;
                return laid;
            case Line::Kind::receiver: {
                const auto& group = model.groups[line.group];
                x = 8;
                laid.top = 8;
                const QFont titleFont = face(13, Faces::Weight::semibold);
                const QFont countFont = Faces::mono(11, Faces::Weight::semibold);
                const QString count = QString::number(group.count);
                const QString title = fitted(shownText(group.title), titleFont, width, x, {textWidth(count, countFont)});
                // Pushed directly, since add() would drop an empty title and let the count slide
                // into index 0, which name points at.
                laid.pieces.push_back({title, titleFont, Tone::ink(), x, textWidth(title, titleFont)});
                x += laid.pieces.back().width;
                laid.name = 0;
                add(count, countFont, Tone::inkFaint());
                break;
            }
            case Line::Kind::transmitter: {
                const auto& tx = model.groups[line.group].txGroups[line.tx];
                x = 22;
                laid.top = 3;
                const QFont small = face(11, Faces::Weight::regular);
                const QFont titleFont = face(12, Faces::Weight::medium);
                laid.pieces.push_back({QStringLiteral("←"), face(12, Faces::Weight::regular), Tone::inkFaint(), x,
                                       QFontMetricsF(face(12, Faces::Weight::regular)).horizontalAdvance(QStringLiteral("←"))});
                x += laid.pieces.back().width;
                const QString count = shownText(tx.count), state = shownText(tx.state), status = shownText(tx.status);
                // add() puts a gap after the arrow, so the title is fitted from x + gap. The texts
                // behind it are measured in the small font they are drawn with.
                add(fitted(shownText(tx.title), titleFont, width, x + gap,
                           {textWidth(count, small), textWidth(state, small), textWidth(status, small)}),
                    titleFont, tx.absent ? Tone::warn() : Tone::ink());
                laid.name = 1;
                add(count, small, Tone::inkFaint());
                add(state, small, toneOf(tx.stateTone));
                add(status, small, Tone::warn());
                break;
            }
            case Line::Kind::row: {
                const auto& r = model.groups[line.group].txGroups[line.tx].rows[line.row];
                x = 40;
                laid.top = 2;
                const QFont channel = ChannelFonts::channel();
                const QString channelName = shownText(r.channel);
                laid.pieces.push_back({channelName, channel, Tone::inkContext(), x, textWidth(channelName, channel)});
                x += laid.pieces.back().width;
                add(QStringLiteral("←"), face(12, Faces::Weight::regular), Tone::inkFaint());
                add(shownText(r.txChannel), channel, Tone::inkContext());
                add(shownText(r.state), face(11, Faces::Weight::regular), toneOf(r.stateTone));
                if (!r.status.empty()) {
                    const QFont small = face(11, Faces::Weight::regular);
                    const QString status = shownText(r.status);
                    const double w = textWidth(status, small);
                    // After a flexible space of at least 8 points, against the trailing edge.
                    const double at = std::max(x + gap, width - 8 - w);
                    // At width 680, with x at 300 and a status 60 wide, at is max(308, 612) = 612.
                    laid.pieces.push_back({status, small, Tone::warn(), at, w});
                    // Counts the status as if it followed directly, so natural reports the least
                    // width the line needs, not the stretched one.
                    x = x + gap + w;
                }
                break;
            }
        }
        tallest();
        laid.natural = x + gap + 8;
        laid.height = laid.top + lineHeight + bottomPad(line);
        return laid;
    }

private:
    const AttentionList& owner_;
};

// The list view with the name buttons' clicks and tooltips.
class AttentionList::Lines : public VirtualList {
public:
    explicit Lines(AttentionList& owner) : owner_(owner) {
        // Without tracking, Qt sends move events only while a button is held, and the hand cursor
        // would not follow the pointer.
        viewport()->setMouseTracking(true);
        setFrameShape(QFrame::NoFrame);
    }

protected:
    // Finds the line whose name lies under a viewport position. Row rectangles are in content
    // coordinates, so the scroll offset is taken off first: a row at 200 with the bar at 150 lies
    // at 50. Lines without a name give an empty rectangle, which contains no point.
    std::optional<int> nameUnder(const QPoint& at) const {
        const auto row = rowAt(at);
        if (!row) return std::nullopt;
        const QRectF box = rowRect(*row).translated(0, -verticalScrollBar()->value());
        const QRectF name = owner_.nameRect(*row).translated(box.topLeft());
        if (!name.contains(at)) return std::nullopt;
        return row;
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (auto row = nameUnder(event->position().toPoint())) {
            // The click can lead to this view being destroyed, so nothing of it is touched
            // afterwards.
            owner_.clickName(*row);
            return;
        }
        VirtualList::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        viewport()->setCursor(nameUnder(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        VirtualList::mouseMoveEvent(event);
    }
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const auto row = nameUnder(help->pos());
            // Tooltip events end here without reaching the base class; off a name, nullopt is
            // passed instead of a text.
            return CutTextTip::show(*help, viewport(), row ? std::optional<ShownText>(owner_.toolTip(*row)) : std::nullopt);
        }
        return VirtualList::viewportEvent(event);
    }

private:
    AttentionList& owner_;
};

// nav is kept by reference and must outlive the list. open has to hold a function, because
// clickName calls it unchecked when it has no sidebar item.
AttentionList::AttentionList(const RefList<Subscription>& problems, const PresetIndex& index, Navigator& nav, Open open,
                             QWidget* parent)
    : QWidget(parent), model_(AttentionListModel::build(problems, index)), nav_(nav), open_(std::move(open)) {
    // A receiver with two transmitters of one and three subscriptions gives 1 + 2 + 4 + 1 = 8
    // lines, the last being the rule that closes its group.
    for (size_t g = 0; g < model_.groups.size(); ++g) {
        const auto& group = model_.groups[g];
        lines_.push_back({Line::Kind::receiver, g, 0, 0});
        for (size_t t = 0; t < group.txGroups.size(); ++t) {
            lines_.push_back({Line::Kind::transmitter, g, t, 0});
            for (size_t r = 0; r < group.txGroups[t].rows.size(); ++r) lines_.push_back({Line::Kind::row, g, t, r});
        }
        lines_.push_back({Line::Kind::rule, g, 0, 0});
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(outerPad), int(outerPad), int(outerPad), int(outerPad));
    column->setSpacing(int(partGap));
    column->addWidget(new DraftLabel(model_.header));
    if (model_.showsCaptureNote) {
        auto* note = new ToneLabel(model_.captureNote, face(11, Faces::Weight::regular), Tone::inkFaint);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    // The rows read lines_, so they are handed to the view only once it is filled.
    rows_ = std::make_unique<Rows>(*this);
    auto* list = new Lines(*this);
    list_ = list;
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setRows(rows_.get());

    // As wide as the widest line wants, within the list's bounds; as high
    // as the lines, up to the scroll area's most.
    double natural = minWidth - 2 * outerPad;
    for (int i = 0; i < int(lines_.size()); ++i) natural = std::max(natural, rows_->lay(i, 0).natural);
    // A widest line of 700 wants 740 and is held to 720, which leaves 680 for the lines.
    const double width = std::clamp(natural + 2 * outerPad + 16, minWidth, maxWidth);
    // A list a little past the cap is shown whole: a scroll bar for its
    // last few points would scroll next to nothing.
    double height = 0;
    const double listWidth = width - 2 * outerPad - 16;
    // Adding stops once the total passes wholeListHeight, so the heights of thousands of lines are
    // not all worked out.
    for (int i = 0; i < int(lines_.size()) && height <= wholeListHeight; ++i) height += rows_->height(i, listWidth);
    // Lines adding up to 500 give a list 502 high; 526 is past the limit of 525 and gives 422 with
    // a scroll bar.
    list_->setFixedHeight(int(std::ceil(height <= wholeListHeight ? height : maxListHeight)) + 2);
    column->addWidget(list_);
    setFixedWidth(int(width));
}

// Members are destroyed before the QWidget base deletes its children, so the view would outlive
// rows_ and still point at it.
AttentionList::~AttentionList() {
    // The list paints from the rows object; it goes first.
    if (list_) list_->setRows(nullptr);
}

// The button spans the line's full height but just the width of its text as cut for the present
// viewport. Rules, subscriptions and numbers out of range give an empty rectangle.
QRectF AttentionList::nameRect(int line) const {
    if (line < 0 || size_t(line) >= lines_.size()) return {};
    const double width = list_ ? list_->viewport()->width() : maxWidth;
    const Laid laid = rows_->lay(line, width);
    if (laid.name < 0) return {};
    const Piece& piece = laid.pieces[size_t(laid.name)];
    return QRectF(piece.x, 0, piece.width, laid.height);
}

ShownText AttentionList::toolTip(int line) const {
    if (line < 0 || size_t(line) >= lines_.size()) return {};
    const Line& l = lines_[size_t(line)];
    if (l.kind == Line::Kind::receiver) return model_.groups[l.group].tooltip;
    if (l.kind == Line::Kind::transmitter) return model_.groups[l.group].txGroups[l.tx].tooltip;
    return {};
}

// Gathers name, item and focus while the list is intact, then leaves, then opens. Without an
// openItem handler item stays empty, and the last step falls back to open with the bare name.
void AttentionList::clickName(int line) {
    if (line < 0 || size_t(line) >= lines_.size()) return;
    const Line& l = lines_[size_t(line)];
    std::string name;
    std::optional<SidebarItem> item;
    if (l.kind == Line::Kind::receiver) {
        name = model_.groups[l.group].rx;
        if (openItem) item = model_.groups[l.group].item;
        // The receiver's page opens on its Receive view.
        nav_.focus = Navigator::Focus{name, DeviceMode::receive, std::nullopt};
    } else if (l.kind == Line::Kind::transmitter) {
        name = model_.groups[l.group].txGroups[l.tx].tx;
        if (openItem) item = SidebarItem::device(name);
    } else {
        return;
    }
    // The window may replace the page that holds this list; leave first.
    const Open open = open_;
    // These local copies stay valid even if leaving or opening destroys the list.
    const auto openItemNow = openItem;
    if (left) left();
    if (item) openItemNow(*item);
    else open(name);
}

AttentionPopover::AttentionPopover(const RefList<Subscription>& problems, const PresetIndex& index, Navigator& nav,
                                   AttentionList::Open open, QWidget* anchor)
    : QFrame(anchor, Qt::Popup) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    // Leaves room for the frame that paintEvent draws, which the list would otherwise cover.
    column->setContentsMargins(1, 1, 1, 1);
    // Created without a parent; addWidget makes it a child of the pop-over, which then owns it.
    list_ = new AttentionList(problems, index, nav, std::move(open));
    // Runs while the list's mouse handler is still on the stack, so the close is handed to
    // closeLater.
    list_->left = [this] { closeLater(this); };
    column->addWidget(list_);
}

void AttentionPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Tone::ground());
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.6), 1));
    // A pen 1 wide is centred on its path, so the half-unit inset puts the frame exactly on the
    // outermost pixels: at width 600 the path runs from 0.5 to 599.5.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

AttentionPopover* showAttentionList(QWidget* anchor, const RefList<Subscription>& problems, const PresetIndex& index,
                                    Navigator& nav, AttentionList::Open open,
                                    std::function<void(const SidebarItem&)> openItem) {
    auto* popover = new AttentionPopover(problems, index, nav, std::move(open), anchor);
    popover->list()->openItem = std::move(openItem);
    // Settles the size first, because the centring below needs the final width.
    popover->adjustSize();
    // Centred below the anchor's bottom edge, kept on its screen.
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() / 2 - popover->width() / 2, anchor->height() + 4));
    if (QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // With a left edge of 0, a right edge of 1279 and a pop-over 600 wide, an x of 800 becomes
        // 679. The inner max keeps the upper bound from falling below the lower one on a narrow
        // screen, which std::clamp does not allow.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popover->width())));
    }
    popover->move(at);
    popover->show();
    return popover;
}

}  // namespace rigmere
