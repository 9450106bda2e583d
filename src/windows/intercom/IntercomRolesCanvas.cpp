/*
 * Paints the department tables and finds the role under the mouse, working from two lists of boxes
 * in canvas coordinates, one for the blocks and one for the role lines. `layOut` fills both for a
 * width from guessed heights, and `measureLine` later corrects one line and moves what lies below
 * it. Painting, hit testing and `nameRect` first lay out at the widget's width and then measure
 * the lines they need. The measuring and painting helpers share the same fonts, column widths and
 * gaps, and must be changed together.
 */
#include "windows/intercom/IntercomRolesCanvas.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/intercom/IntercomKeyCellPaint.h"

namespace rigmere {
namespace {

using Model = IntercomRolesModel;

constexpr double pad = 16, blockGap = 16, lineGap = 8, unitGap = 1;
constexpr double rowPadX = 10, rowPadY = 7, bandPadX = 10, bandPadY = 5, headPadY = 5;

QFont nameFont() { return face(13.5, Faces::Weight::semibold); }
QFont deviceFont() { return face(12, Faces::Weight::regular); }
QFont unitFont() { return Faces::mono(10, Faces::Weight::regular); }
QFont bandTitleFont() { return face(15, Faces::Weight::semibold); }
QFont bandSummaryFont() { return face(11.5, Faces::Weight::regular); }

// The two fixed columns and the side padding come off first, and the five key columns share what
// is left. A canvas too narrow for them gets zero rather than a negative width.
double keysWidth(double blockWidth) { return std::max(0.0, blockWidth - 2 * rowPadX - Model::roleWidth - Model::deviceWidth); }

// Used for both measuring and painting, so the two wrap alike. The 8 pixels held back keep a full
// line of the name clear of the device column.
LaidText nameText(const Model::Row& row) {
    return LaidText(shownText(row.name.text), nameFont(), Model::roleWidth - 8, 0, row.name.highlight);
}

// The device column: the device, then its units and the station holding
// the role, each wrapped in the column so "(offline)" at the end of a long
// line is still read.
struct DeviceLines {
    std::vector<LaidText> texts;  // the device first
    double height = 0;
};

// Units and holder are skipped when absent, so only the first entry has a fixed meaning;
// `paintLine` gives that one the stronger tone.
DeviceLines deviceLines(const Model::Row& row) {
    DeviceLines lines;
    lines.texts.emplace_back(shownText(row.device), deviceFont(), Model::deviceWidth - 8, 0);
    for (const auto* text : {&row.units, &row.held})
        if (*text) lines.texts.emplace_back(shownText((*text)->text), unitFont(), Model::deviceWidth - 8, 0,
                                            (*text)->highlight);
    // Gaps go between texts only: heights of 15, 12 and 12 make 15 + 1 + 12 + 1 + 12 = 41.
    for (size_t i = 0; i < lines.texts.size(); ++i) lines.height += (i ? unitGap : 0) + lines.texts[i].height();
    return lines;
}

// Follows the sums of `measureLine` with one text line for each name or note. With a name line of
// 17, a device line of 15, two unit lines of 12 and keys of 50, the columns are 17, 41 and 50, so
// the guess is 50 + 14 = 64.
double guessLine(const Model::Row& row, const IntercomRolesCanvas::GuessMetrics& m) {
    double device = m.deviceLine;
    for (const auto* text : {&row.units, &row.held})
        if (*text) device += unitGap + m.unitLine;
    double keys = 0;
    for (size_t i = 0; i < row.keys.size(); ++i) {
        double h = 0;
        for (const auto& cell : row.keys[i])
            if (cell) h = std::max(h, IntercomKeyCellPaint::estimate(*cell, m.cells));
        keys += (i ? lineGap : 0) + h;
    }
    return std::max({m.nameLine, device, keys}) + 2 * rowPadY;
}

double deviceHeight(const Model::Row& row) { return deviceLines(row).height; }

// Each line of keys is as tall as its tallest cell at a fifth of the width. A line whose cells are
// all empty adds no height but still gets its gap, as it does in `paintLine`.
double keysHeight(const Model::Row& row, double width) {
    const double column = width / 5;
    double total = 0;
    for (size_t i = 0; i < row.keys.size(); ++i) {
        double h = 0;
        for (const auto& cell : row.keys[i])
            if (cell) h = std::max(h, IntercomKeyCellPaint::height(*cell, column));
        total += (i ? lineGap : 0) + h;
    }
    return total;
}

}  // namespace

IntercomRolesCanvas::IntercomRolesCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

IntercomRolesCanvas::GuessMetrics IntercomRolesCanvas::guessMetrics() {
    return {IntercomKeyCellPaint::metrics(), QFontMetricsF(nameFont()).height(), QFontMetricsF(deviceFont()).height(),
            QFontMetricsF(unitFont()).height()};
}

// `overtaken` is asked before each block, not each row, so a stopped run ends on a whole block and
// returns fewer heights than the model has rows. `layOut` spots that by the count.
std::vector<double> IntercomRolesCanvas::guesses(const IntercomRolesModel& model, const GuessMetrics& metrics,
                                                 const std::function<bool()>& overtaken) {
    std::vector<double> heights;
    for (const auto& block : model.blocks) {
        if (overtaken && overtaken()) break;
        for (const auto& row : block.rows) heights.push_back(guessLine(row, metrics));
    }
    return heights;
}

// The model is borrowed: it must stay alive until another one or null is set here. Null guesses
// are made at the next layout.
void IntercomRolesCanvas::setModel(const IntercomRolesModel* model, std::shared_ptr<const std::vector<double>> guesses) {
    model_ = model;
    guesses_ = std::move(guesses);
    // No real width equals -1, so the next `layOut` starts afresh even when the canvas has not
    // changed size.
    laidWidth_ = -1;
    measured_ = 0;
    updateGeometry();
    update();
}

// Rebuilds every box when the width differs from the last one, which drops all exact measurements.
// The boxes belong to the width asked for last, which may be one a layout is only trying out, so
// code that reads them calls this with the widget's width first.
void IntercomRolesCanvas::layOut(double width) const {
    if (width == laidWidth_) return;
    laidWidth_ = width;
    blocks_.clear();
    lines_.clear();
    height_ = pad;
    if (!model_) return;
    const double bandHeight =
        std::max(QFontMetricsF(bandTitleFont()).height(), QFontMetricsF(bandSummaryFont()).height()) + 2 * bandPadY;
    const double headingHeight = DraftLabel::height() + 2 * headPadY;
    if (model_->blocks.empty()) {
        height_ = pad + 20 + QFontMetricsF(face(13, Faces::Weight::regular)).height() + 20 + pad;
        return;
    }
    // Guesses from the faces' line heights: names, devices and units on one
    // line each, the keys' names too. They hold at every width.
    size_t rows = 0;
    for (const auto& block : model_->blocks) rows += block.rows.size();
    // The guesses are matched to the rows by position alone, so a list of the wrong length is
    // replaced. Once made, they are kept for later widths.
    if (!guesses_ || guesses_->size() != rows)
        guesses_ = std::make_shared<const std::vector<double>>(guesses(*model_, guessMetrics()));
    lines_.reserve(rows);
    size_t line = 0;
    for (size_t b = 0; b < model_->blocks.size(); ++b) {
        const auto& block = model_->blocks[b];
        const double top = height_;
        // The first row starts below the block's band and its column headings.
        double y = top + bandHeight + headingHeight;
        for (size_t r = 0; r < block.rows.size(); ++r) {
            const double h = (*guesses_)[line++];
            lines_.push_back({b, r, y, h, QRectF(), false});
            y += h;
        }
        blocks_.push_back({top, bandHeight, headingHeight, y - top});
        height_ = y + blockGap;
    }
    // The loop left a gap after the last block; this trades it for the bottom padding. While both
    // are 16 the sum is zero, but it keeps the height right if either changes.
    height_ += pad - blockGap;
}

// Needs a layout to be in place, since it reads `laidWidth_` and the line's current top. A second
// call for the same line returns at once.
void IntercomRolesCanvas::measureLine(size_t i) const {
    LineBox& line = lines_[i];
    if (line.exact) return;
    const auto& row = model_->blocks[line.block].rows[line.row];
    const double keys = keysWidth(std::max(0.0, laidWidth_ - 2 * pad));
    const LaidText name = nameText(row);
    const double h = std::max({name.height(), deviceHeight(row), keysHeight(row, keys)}) + 2 * rowPadY;
    // Covers the width the text uses rather than the whole column, so the empty space beside a
    // short name does not react to the mouse.
    line.name = QRectF(pad + rowPadX, line.top + rowPadY, name.usedWidth(), name.height());
    line.exact = true;
    ++measured_;
    // A line guessed at 40 and measured at 52 moves every later line and block down by 12 and
    // makes its own block and the canvas 12 taller. Lines above it are untouched.
    const double moved = h - line.height;
    if (moved == 0) return;
    line.height = h;
    for (size_t j = i + 1; j < lines_.size(); ++j) {
        lines_[j].top += moved;
        // A line not yet measured has an empty name rectangle; moving it does no harm, as
        // measuring sets it afresh from the line's top.
        lines_[j].name.translate(0, moved);
    }
    blocks_[line.block].height += moved;
    for (size_t b = line.block + 1; b < blocks_.size(); ++b) blocks_[b].top += moved;
    height_ += moved;
}

int IntercomRolesCanvas::heightForWidth(int width) const {
    layOut(width);
    return int(std::ceil(height_));
}

QSize IntercomRolesCanvas::sizeHint() const { return {960, heightForWidth(std::max(width(), 960))}; }

void IntercomRolesCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut(width());
}

QRectF IntercomRolesCanvas::nameRect(int64_t roleId, size_t ordinal) const {
    layOut(width());
    for (size_t i = 0; i < lines_.size(); ++i) {
        // Going down from the top makes every height above the role exact, so the rectangle
        // returned is not moved by measuring those lines later.
        measureLine(i);
        const IntercomRolesModel::Row& row = model_->blocks[lines_[i].block].rows[lines_[i].row];
        if (row.roleId == roleId && row.ordinal == ordinal) return lines_[i].name;
    }
    return {};
}

// Finds the first line that starts below the point and steps back one. With tops at 60, 100 and
// 140, a point at 120 finds 140 and so picks the line at 100. A point above the first line belongs
// to none.
std::optional<size_t> IntercomRolesCanvas::lineAt(const QPointF& point) const {
    layOut(width());
    auto it = std::upper_bound(lines_.begin(), lines_.end(), point.y(),
                               [](double y, const LineBox& line) { return y < line.top; });
    if (it == lines_.begin()) return std::nullopt;
    --it;
    const size_t line = size_t(it - lines_.begin());
    measureLine(line);  // its top stays; its height and name become exact
    // Past the line's end lies the gap after a block or the next block's band and headings,
    // neither of which is a role. The iterator is still valid, as measuring changes the boxes in
    // place.
    if (point.y() >= it->top + it->height) return std::nullopt;
    return line;
}

void IntercomRolesCanvas::mouseMoveEvent(QMouseEvent* event) {
    const auto line = lineAt(event->position());
    const bool onName = line && lines_[*line].name.contains(event->position());
    setCursor(onName ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void IntercomRolesCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !openRole) return;
    const auto line = lineAt(event->position());
    if (line && lines_[*line].name.contains(event->position()))
        openRole(model_->blocks[lines_[*line].block].rows[lines_[*line].row]);
}

bool IntercomRolesCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto line = lineAt(help->pos());
        std::optional<ShownText> tip;
        if (line && lines_[*line].name.contains(help->pos())) {
            const auto& row = model_->blocks[lines_[*line].block].rows[lines_[*line].row];
            tip = row.name.text + ": its keys in full, mic type, sidetone and its other settings";
        }
        return CutTextTip::show(*help, this, tip);
    }
    return QWidget::event(event);
}

void IntercomRolesCanvas::paintEvent(QPaintEvent* event) {
    layOut(width());
    QPainter painter(this);
    if (!model_) return;
    if (model_->blocks.empty()) {
        const LaidText text(shownText(model_->noMatch), face(13, Faces::Weight::regular), width() - 2 * pad - 40, 0);
        text.paint(painter, QPointF(pad + 20, pad + 20), Tone::inkContext());
        return;
    }
    const QRectF visible = event->rect();
    // The lines are in order and do not overlap, so their bottoms are sorted too, and this finds
    // the first one that reaches into the area to paint.
    auto first = std::lower_bound(lines_.begin(), lines_.end(), visible.top(),
                                  [](const LineBox& line, double y) { return line.top + line.height < y; });
    // The lines in view are measured before anything is painted; the lines
    // above them stay where they are.
    const double guessed = height_;
    // The bound is read again on each turn because measuring moves the lines that follow: a line
    // that grows can push the next out of view, and one that shrinks can bring another in.
    for (size_t i = size_t(first - lines_.begin()); i < lines_.size() && lines_[i].top <= visible.bottom(); ++i) measureLine(i);
    // The layout is told only when the total height really changed, so repainting lines already
    // measured does not ask for another pass.
    if (height_ != guessed) updateGeometry();
    for (size_t b = 0; b < blocks_.size(); ++b) {
        if (blocks_[b].top > visible.bottom() || blocks_[b].top + blocks_[b].height < visible.top()) continue;
        paintBlockFrame(painter, b);
    }
    for (auto it = first; it != lines_.end() && it->top <= visible.bottom(); ++it) paintLine(painter, *it);
    // The frames go over the line shading.
    for (size_t b = 0; b < blocks_.size(); ++b) {
        if (blocks_[b].top > visible.bottom() || blocks_[b].top + blocks_[b].height < visible.top()) continue;
        // The half pixel inset below puts the one pixel pen on pixel centres, inside the block's
        // edge.
        const QRectF frame(pad, blocks_[b].top, width() - 2 * pad, blocks_[b].height);
        painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void IntercomRolesCanvas::paintBlockFrame(QPainter& painter, size_t b) const {
    const auto& block = model_->blocks[b];
    const BlockBox& box = blocks_[b];
    const double left = pad, blockWidth = width() - 2 * pad;
    // The band: title and summary on the table bands' tones.
    const QRectF band(left, box.top, blockWidth, box.bandHeight);
    painter.fillRect(band, Tone::bandFill());
    const QFont titleFont = bandTitleFont();
    const QFont summaryFont = bandSummaryFont();
    const QFontMetricsF titleMetrics(titleFont);
    const double baseline = box.top + bandPadY + titleMetrics.ascent();
    const QString title = shownText(block.title);
    const double titleWidth = titleMetrics.horizontalAdvance(title);
    painter.setFont(titleFont);
    painter.setPen(Tone::bandTitle());
    painter.drawText(QPointF(left + bandPadX, baseline), title);
    // The title is drawn whole and the summary gets what is left after it, cut to fit. A title
    // that fills the band leaves it a width of zero.
    const double summaryLeft = left + bandPadX + titleWidth + 12;
    const QString summary = elidedLine(shownText(block.summary), summaryFont,
                                          std::max(0.0, left + blockWidth - bandPadX - summaryLeft));
    painter.setFont(summaryFont);
    painter.setPen(Tone::bandNote());
    painter.drawText(QPointF(summaryLeft, baseline), summary);

    // The column headings.
    const QRectF heading(left, band.bottom(), blockWidth, box.headingHeight);
    painter.fillRect(heading, Tone::cell());
    const double keys = keysWidth(blockWidth);
    double x = left + rowPadX;
    const double y = heading.top() + headPadY;
    const double h = DraftLabel::height();
    // Each call moves `x` past its column, so the captions must be drawn from left to right.
    const auto caption = [&](const ShownText& text, double w) {
        DraftLabel::paint(painter, QRectF(x, y, w, h), DraftLabel::caption(text), Tone::inkFaint());
        x += w;
    };
    caption(Model::columnTitles[0], Model::roleWidth);
    caption(Model::columnTitles[1], Model::deviceWidth);
    // Titles 2 to 6 head the five key columns, each a fifth of the keys' width as in `paintLine`.
    for (int i = 2; i < 7; ++i) caption(Model::columnTitles[i], keys / 5);
}

void IntercomRolesCanvas::paintLine(QPainter& painter, const LineBox& line) const {
    const auto& row = model_->blocks[line.block].rows[line.row];
    const double left = pad, blockWidth = width() - 2 * pad;
    const QRectF area(left, line.top, blockWidth, line.height);
    // The row number counts within its block, so every table starts with an unshaded line.
    if (line.row % 2 == 1) painter.fillRect(area, Tone::faded(Tone::cell(), 0.55));
    painter.fillRect(QRectF(area.left(), area.bottom() - 1, area.width(), 1), Tone::faded(Tone::frameLine(), 0.16));

    const double top = line.top + rowPadY;
    double x = left + rowPadX;
    nameText(row).paint(painter, QPointF(x, top), Tone::ink());
    x += Model::roleWidth;

    const DeviceLines device = deviceLines(row);
    // Steps through the same heights and gaps that `deviceLines` added up; a gap changed in one
    // place only would make the text overrun its line.
    double y = top;
    for (size_t i = 0; i < device.texts.size(); ++i) {
        if (i) y += unitGap;
        device.texts[i].paint(painter, QPointF(x, y), i ? Tone::inkFaint() : Tone::inkContext());
        y += device.texts[i].height();
    }
    x += Model::deviceWidth;

    const double column = keysWidth(blockWidth) / 5;
    double ky = top;
    for (const auto& keyLine : row.keys) {
        double h = 0;
        for (size_t c = 0; c < keyLine.size(); ++c) {
            // An empty cell is passed over but keeps its column, as the position comes from `c`
            // and not from the cells drawn so far.
            if (!keyLine[c]) continue;
            IntercomKeyCellPaint::paint(painter, *keyLine[c], QPointF(x + c * column, ky), column);
            h = std::max(h, IntercomKeyCellPaint::height(*keyLine[c], column));
        }
        // Advances as `keysHeight` counts. The gap added after the last line of keys has no
        // effect, as nothing is drawn below it.
        ky += h + lineGap;
    }
}

}  // namespace rigmere
