/*
 * Draws a preset's views and devices as a list of rows and reports which one the user picks.
 * Index, query and grouping are built into a model, which is flattened into lines; a line holds
 * section and row numbers that lead back into that model, so the two are replaced together in
 * rebuild. The nested row source reads both straight from the sidebar when the list asks for a
 * height or a painting. The selection is kept as an item, not a row number, and is looked up again
 * after each rebuild.
 */
#include "windows/dante/DanteSidebar.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPaintEvent>

#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"

namespace rigmere {

namespace {

constexpr double headerHeight = 28;
constexpr double viewHeight = 26;
// Room for two lines of text, the name over the subtitle; the other kinds of row hold one.
constexpr double deviceHeight = 38;
constexpr double inset = 12;
constexpr double leaderSize = 7.5;

QFont nameFont() { return face(13, Faces::Weight::medium); }
QFont subtitleFont() { return face(11, Faces::Weight::regular); }

// The "leader" badge's box, right-aligned at `right`, centred on `midY`.
QRectF leaderBox(double right, double midY) {
    // The 8 and 3 added to the caption's size are the padding that paintDevice takes off again, 4
    // at each side and 1.5 above and below.
    const QString caption = DraftLabel::caption(DanteSidebarModel::leaderText);
    const double w = textWidth(caption, DraftLabel::font(leaderSize)) + 8;
    const double h = DraftLabel::height(leaderSize) + 3;
    return QRectF(right - w, midY - h / 2, w, h);
}

// The width a device row's name and subtitle share: what the badges at its
// right leave between `left` and `right`.
double textRoom(const DanteSidebarModel::DeviceRow& device, double left, double right) {
    // The problem icon takes 14 and a gap of 8, the badge its own width and another 8, and 4 more
    // stay free before the text ends. In a row 300 wide, left is 12 and right 288: with a problem
    // and no badge, end is 266 and the room 250. Painting and tooltips both use this, so they
    // agree on what is cut. A very narrow row gives 0, not a negative width.
    double end = right;
    if (device.problems >= 1) end -= 14 + 8;
    if (device.leader) end = leaderBox(end, 0).left() - 8;
    return std::max(0.0, end - 4 - left);
}

}  // namespace

// Holds no data of its own, only a reference to the sidebar, so it can be made before the first
// rebuild has filled the lines.
class DanteSidebar::Rows : public VirtualListRows {
public:
    explicit Rows(const DanteSidebar& owner) : owner_(owner) {}

    int count() const override { return int(owner_.lines_.size()); }

    double height(int row, double) const override {
        switch (owner_.lines_[size_t(row)].kind) {
            case DanteSidebarModel::Line::Kind::header: return headerHeight;
            case DanteSidebarModel::Line::Kind::view: return viewHeight;
            case DanteSidebarModel::Line::Kind::device: return deviceHeight;
        }
        return viewHeight;
    }

    void paint(QPainter& painter, int row, const QRectF& rect, bool) const override {
        const auto& line = owner_.lines_[size_t(row)];
        painter.fillRect(rect, Tone::ground());
        // Without the first test a header, which has no item, would equal an empty selection and
        // be lit whenever nothing is selected.
        const bool lit = line.item && owner_.selection_ == line.item;
        if (lit) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Tone::faded(Tone::selection(), 0.25));
            painter.drawRoundedRect(rect.adjusted(6, 1, -6, -1), 5, 5);
        }
        const double left = rect.left() + inset;
        const double right = rect.right() - inset;
        switch (line.kind) {
            case DanteSidebarModel::Line::Kind::header: {
                const QFont font = face(11, Faces::Weight::semibold);
                LaidText(shownText(owner_.model_.headerOf(line)), font, right - left)
                    .paint(painter, QPointF(left, rect.bottom() - 6 - QFontMetricsF(font).height()), Tone::inkFaint());
                break;
            }
            case DanteSidebarModel::Line::Kind::view: {
                const auto& view = owner_.model_.views[line.row];
                // Asked for at the painter's own pixel ratio, so the icon stays sharp on dense
                // screens. It is 16 wide, and the title starts 24 from the left, leaving a gap of
                // 8.
                const QPixmap icon = Icons::pixmap(QString::fromStdString(view.symbol), 16, Tone::selection(), painter.device()->devicePixelRatioF());
                painter.drawPixmap(QPointF(left, rect.center().y() - 8), icon);
                const QFont font = face(13, Faces::Weight::regular);
                LaidText text(shownText(view.title), font, right - left - 24);
                text.paint(painter, QPointF(left + 24, rect.center().y() - text.height() / 2), Tone::ink());
                break;
            }
            case DanteSidebarModel::Line::Kind::device: paintDevice(painter, line, rect, left, right); break;
        }
    }

    void paintDevice(QPainter& painter, const DanteSidebarModel::Line& line, const QRectF& rect, double left,
                     double right) const {
        const auto& device = owner_.model_.sections[line.section].rows[line.row];
        const double midY = rect.center().y();
        if (device.problems >= 1) {
            const QPixmap icon = Icons::pixmap(QStringLiteral("exclamationmark.circle.fill"), 14, Tone::warn(),
                                               painter.device()->devicePixelRatioF());
            painter.drawPixmap(QPointF(right - 14, midY - 7), icon);
        }
        if (device.leader) {
            // The badge moves left by the icon and its gap only when the icon is there;
            // viewportEvent repeats these distances to find what the pointer is over.
            const QRectF box = leaderBox(right - (device.problems >= 1 ? 14 + 8 : 0), midY);
            painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.6), 1));
            painter.setBrush(Qt::NoBrush);
            // Drawn half a unit inside the box, so that the line, 1 wide, stays within it.
            painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
            DraftLabel::paint(painter, box.adjusted(4, 1.5, -4, -1.5),
                              DraftLabel::caption(DanteSidebarModel::leaderText), Tone::inkContext(),
                              leaderSize);
        }
        const double width = textRoom(device, left, right);
        const QString name = shownText(device.title);
        std::optional<Utf16Range> mark;
        // The match is converted to UTF-16 positions because QString counts in those units, which
        // differ from byte positions once a name has letters outside ASCII.
        if (device.name.match) mark = utf16Range(device.name.text, *device.name.match);
        LaidText title(name, nameFont(), width, 1, mark);
        LaidText subtitle(shownText(device.subtitle), subtitleFont(), width);
        // Centres both lines as one block with 1 between them: heights of 16 and 14 make 31, so
        // the name starts 15.5 above the middle.
        const double top = midY - (title.height() + 1 + subtitle.height()) / 2;
        title.paint(painter, QPointF(left, top), Tone::ink());
        subtitle.paint(painter, QPointF(left, top + title.height() + 1), Tone::inkFaint());
    }

private:
    const DanteSidebar& owner_;
};

// The index is kept as a pointer and not owned: it must outlive the sidebar or be replaced through
// setIndex before it goes.
DanteSidebar::DanteSidebar(const PresetIndex& index, QWidget* parent)
    : VirtualList(parent), index_(&index), rows_(std::make_unique<Rows>(*this)) {
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    onSelect = [this](int row) {
        const auto& line = lines_[size_t(row)];
        if (!line.item) {
            // A header is no page: the selection stays where it was.
            setSelection(selection_);
            return;
        }
        // Stored before the callback runs, so that code called from there already sees the new
        // selection. The repaint is needed because the highlight is drawn from this item.
        selection_ = line.item;
        viewport()->update();
        if (chosen) chosen(*line.item);
    };
    isSelectable = [this](int row) { return lines_[size_t(row)].kind != DanteSidebarModel::Line::Kind::header; };
    rebuild();
}

// Defined here because the unique pointer needs the complete Rows class to delete it.
DanteSidebar::~DanteSidebar() = default;

// Rebuilds even for the same address, unlike the query and the grouping, which return early when
// nothing changed.
void DanteSidebar::setIndex(const PresetIndex& index) {
    index_ = &index;
    rebuild();
}

void DanteSidebar::setQuery(const Query& query) {
    if (query == query_) return;
    query_ = query;
    rebuild();
}

void DanteSidebar::setGrouping(SidebarGrouping grouping) {
    if (grouping == grouping_) return;
    grouping_ = grouping;
    rebuild();
}

// An item that has no row, such as a device hidden by the search, leaves the list with no selected
// row but is still remembered, so it is lit again when a later rebuild brings its row back.
void DanteSidebar::setSelection(const std::optional<SidebarItem>& item) {
    selection_ = item;
    setSelectedRow(item ? rowOf(*item) : std::nullopt);
    viewport()->update();
}

std::optional<int> DanteSidebar::rowOf(const SidebarItem& item) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].item == item) return int(i);
    return std::nullopt;
}

// The lines are made from the new model before the list is given its rows again, since counts and
// heights come from them. The selection goes last because its row number may have changed.
void DanteSidebar::rebuild() {
    model_ = DanteSidebarModel::build(*index_, query_, grouping_);
    lines_ = model_.lines();
    setRows(rows_.get());
    setSelection(selection_);
}

void DanteSidebar::paintEvent(QPaintEvent* event) {
    // Below the last row too, in the appearance of the moment.
    QPainter(viewport()).fillRect(event->rect(), Tone::ground());
    VirtualList::paintEvent(event);
}

// Decides by the horizontal position alone once the row is known, trying the problem icon, then
// the badge, then the text. In a view 300 wide, a row with problems shows their tooltip from x 274
// to the right edge. Rows other than devices, and places with nothing to explain, pass no text on.
bool DanteSidebar::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return VirtualList::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    ShownText tip;
    if (const auto row = rowAt(help->pos()); row && lines_[size_t(*row)].kind == DanteSidebarModel::Line::Kind::device) {
        const auto& line = lines_[size_t(*row)];
        const auto& device = model_.sections[line.section].rows[line.row];
        const double right = viewport()->width() - inset;
        double end = right;
        if (device.problems >= 1) {
            if (help->pos().x() >= end - 14) tip = device.problemsTooltip;
            end -= 22;
        }
        if (tip.empty() && device.leader) {
            // Only the left and right edges are used, so the height given is of no importance.
            const QRectF box = leaderBox(end, 0);
            if (help->pos().x() >= box.left() && help->pos().x() <= box.right())
                tip = DanteSidebarModel::leaderTooltip;
        }
        // A name or subtitle cut short is given whole over the row's text.
        const double left = inset, room = textRoom(device, left, right);
        if (tip.empty() && help->pos().x() >= left && help->pos().x() <= left + room) {
            if (LaidText(shownText(device.title), nameFont(), room).isCut() ||
                LaidText(shownText(device.subtitle), subtitleFont(), room).isCut())
                tip = device.subtitle.empty() ? device.title : device.title + "\n" + device.subtitle;
        }
    }
    return CutTextTip::show(*help, viewport(), tip.empty() ? std::nullopt : std::optional<ShownText>(tip));
}

}  // namespace rigmere
