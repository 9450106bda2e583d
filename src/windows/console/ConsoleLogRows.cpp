/*
 * Measures, estimates and paints the log lines that the model currently shows. A row number is
 * first turned into a line position through the model's shown list, and measured heights are kept
 * under that position. Exact heights lay text out only when a quick width cannot settle the
 * matter, while estimates never lay anything out. Painting and the chip's tooltip work out the
 * same geometry separately, so a change to one must be made in the other.
 */
#include "windows/console/ConsoleLogRows.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "windows/common/Faces.h"
#include "windows/common/TextChip.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/common/model/Utf16Range.h"
#include "windows/console/ConsoleTones.h"

namespace rigmere {
namespace {

// Inside the class, the member shownText(int) hides the free function of the same name; this
// helper reaches it by its qualified name.
QString qstr(const ShownText& s) { return rigmere::shownText(s); }

}  // namespace

ConsoleLogRows::ConsoleLogRows(const ConsoleLogPageModel& model)
    : model_(model),
      stamp_(Faces::mono(11.5)),
      regular_(Faces::sans(13)),
      bold_(Faces::sans(13, Faces::Weight::semibold)),
      regularWidth_(regular_),
      boldWidth_(bold_),
      estimator_{regularWidth_, boldWidth_} {
    // The taller of the two faces serves every row, so a one-line row has the same height whether
    // or not its text is semibold.
    lineHeight_ = std::max(QFontMetricsF(regular_).height(), QFontMetricsF(bold_).height());
    stampHeight_ = QFontMetricsF(stamp_).height();
    estimator_.lineHeight = lineHeight_;
    estimator_.stampHeight = stampHeight_;
    estimator_.averageAdvance = QFontMetricsF(bold_).averageCharWidth();
}

// The text column starts at 16 + 160 + 80 = 256. In a row 1000 wide it gets 1000 - 16 - 256 = 728,
// less the chip's width and its gap of 10 when there is a chip. In a very narrow row it stays at
// 40, even if it then runs past the edge.
ConsoleLogRows::Geometry ConsoleLogRows::geometry(const std::optional<ConsoleChip>& loadChip, double width) const {
    Geometry g;
    g.textX = padX + stampWidth + kindWidth;
    const double chip = loadChip ? chipGap + TextChip::size(loadChip->text).width() : 0;
    g.textWidth = std::max(40.0, width - padX - g.textX - chip);
    return g;
}

double ConsoleLogRows::height(int row, double width) const {
    const auto& shown = model_.shown();
    if (row < 0 || size_t(row) >= shown.size()) return 0;
    const size_t line = shown[size_t(row)];
    // The kept heights hold for one width only, so another width empties them all.
    if (width != heightsWidth_) {
        heights_.clear();
        heightsWidth_ = width;
    }
    if (const auto known = heights_.find(line); known != heights_.end()) return known->second;

    // Only what the height depends on: the row's words are not made here.
    const ConsoleLogLine& text = model_.log().lines[line];
    const bool semibold = model_.semibold(line);
    const Geometry g = geometry(model_.loadChip(line), width);
    double content = std::max(stampHeight_, lineHeight_);
    const auto estimate = (semibold ? boldWidth_ : regularWidth_).estimate(text.text);
    // A line without a break whose quick width surely fits needs one line, and the height already
    // in content stands. Everything else is laid out, cut at mostRowLines.
    if (!(estimate && LatinWidth::surelyFits(*estimate, g.textWidth) && text.text.find('\n') == std::string::npos)) {
        ++laidOut_;
        const LaidText laid(qstr(shownText(row)), textFace(semibold), g.textWidth, mostRowLines);
        content = std::max(content, laid.height());
    }
    // Rounded up to a whole number, which a float keeps exactly: content of 17.2 gives 3.5 + 17.2
    // + 3.5 = 24.2, stored as 25.
    const float h = float(std::ceil(padY + content + padY));
    heights_[line] = h;
    return h;
}

std::function<ConsoleLogRows::Advances(const ConsoleLog&)> ConsoleLogRows::advancesMaker() const {
    // Copies of the two width tables are captured, not this, so the function can run on another
    // thread without touching the rows object.
    return [regular = regularWidth_, bold = boldWidth_](const ConsoleLog& log) {
        Advances advances;
        advances.reserve(log.lines.size());
        for (const ConsoleLogLine& line : log.lines) {
            const auto latin = (line.kind == ConsoleLogKind::power ? bold : regular).estimate(line.text);
            // Each line gets an entry, with -1 for one that cannot be told, because the estimator
            // looks widths up by line position.
            advances.push_back(latin && line.text.find('\n') == std::string::npos ? float(*latin) : -1.0f);
        }
        return advances;
    };
}

double ConsoleLogRows::estimate(int row, double width) const {
    const auto& shown = model_.shown();
    if (row < 0 || size_t(row) >= shown.size()) return 0;
    const size_t line = shown[size_t(row)];
    // A height measured at this width is better than an estimate. Unlike height(), another width
    // does not empty the kept heights here.
    if (width == heightsWidth_)
        if (const auto known = heights_.find(line); known != heights_.end()) return known->second;
    return estimator_(model_.log(), line, width);
}

double ConsoleLogRows::Estimator::operator()(const ConsoleLog& log, size_t line, double width) const {
    // A load chip's room is left out: only the measure counts it.
    const double textWidth = std::max(40.0, width - 2 * padX - stampWidth - kindWidth);
    // With a width of 1000 the text has 728, so an advance of 1500 gives ceil(2.06) = 3 lines, if
    // mostRowLines allows as many. An empty line has advance 0 and still counts as one line. A
    // negative advance falls through to the estimate from the text itself.
    if (advances && line < advances->size() && (*advances)[line] >= 0) {
        const int lines = std::max(1, int(std::ceil((*advances)[line] / textWidth)));
        return std::ceil(padY + std::max(stampHeight, std::min(lines, mostRowLines) * lineHeight) + padY);
    }
    const ConsoleLogLine& text = log.lines[line];
    const auto latin = (text.kind == ConsoleLogKind::power ? bold : regular).estimate(text.text);
    const int lines = latin && text.text.find('\n') == std::string::npos
                          ? std::max(1, int(std::ceil(*latin / textWidth)))
                          : RowHeights::estimatedLines(text.text, averageAdvance, textWidth);
    return std::ceil(padY + std::max(stampHeight, std::min(lines, mostRowLines) * lineHeight) + padY);
}

// The row must be one of those shown, as it is used here as an index directly. Later fills lie
// over earlier ones: the translucent selection lets the shading through, and the lane mark stays
// visible on a selected row.
void ConsoleLogRows::paint(QPainter& painter, int row, const QRectF& rect, bool selected) const {
    const size_t line = model_.shown()[size_t(row)];
    const auto words = model_.row(line);
    const Geometry g = geometry(words.loadChip, rect.width());

    if (words.shaded) painter.fillRect(rect, Tone::cell());
    if (selected) painter.fillRect(rect, Tone::faded(Tone::selection(), 0.18));
    switch (words.lane) {
    case ConsoleLogPageModel::Lane::master:
        painter.fillRect(QRectF(rect.left(), rect.top(), laneWidth, rect.height()), Tone::selection());
        break;
    case ConsoleLogPageModel::Lane::notMaster: break;
    case ConsoleLogPageModel::Lane::unknown:
        painter.fillRect(QRectF(rect.left() + 2, rect.top(), 1, rect.height()), Tone::faded(Tone::inkFaint(), 0.35));
        break;
    }
    painter.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1), Tone::faded(Tone::frameLine(), 0.10));

    // Every cell stands on the first line's baseline.
    const QFont& face = textFace(words.semibold);
    // Each cell's top is this baseline less the cell's own ascent. If the text's ascent is 12 and
    // the stamp's is 9, the stamp starts 3 lower than the text.
    const double baseline = rect.top() + padY + QFontMetricsF(face).ascent();
    const double stampAscent = QFontMetricsF(stamp_).ascent();
    LaidText(qstr(words.stamp), stamp_, stampWidth, 1)
        .paint(painter, QPointF(rect.left() + padX, baseline - stampAscent), Tone::inkContext());
    const double chipAscent = QFontMetricsF(Faces::sans(10.5, Faces::Weight::semibold)).ascent() + 1;
    if (words.kindChip)
        TextChip::paint(painter, QPointF(rect.left() + padX + stampWidth, baseline - chipAscent),
                        words.kindChip->text, colourOf(words.kindChip->tone), words.kindChip->filled);
    const ShownText shownLine = shownText(row);
    // The search is matched against the text as shown, not the raw line, so the highlighted range
    // fits the string that is laid out.
    const LaidText shown(qstr(shownLine), face, g.textWidth, mostRowLines, highlightRange(shownLine.text(), model_.query()));
    shown.paint(painter, QPointF(rect.left() + g.textX, baseline - QFontMetricsF(face).ascent()), colourOf(words.textTone));
    // The load chip follows the text, 10 points after its widest line.
    if (words.loadChip)
        TextChip::paint(painter, QPointF(rect.left() + g.textX + shown.usedWidth() + chipGap, baseline - chipAscent),
                        words.loadChip->text, colourOf(words.loadChip->tone), words.loadChip->filled);
}

// Both rect and point must be in the same coordinates. The chip has no stored place: the text is
// laid out again with the face, width and line limit that paint() uses, to find where its widest
// line ends.
std::optional<ShownText> ConsoleLogRows::toolTip(int row, const QRectF& rect, const QPointF& point) const {
    if (row < 0 || size_t(row) >= model_.shown().size()) return std::nullopt;
    const size_t line = model_.shown()[size_t(row)];
    const auto words = model_.row(line);
    if (!words.loadChip) return std::nullopt;
    const Geometry g = geometry(words.loadChip, rect.width());
    const QFont& face = textFace(words.semibold);
    const double baseline = rect.top() + padY + QFontMetricsF(face).ascent();
    const double chipAscent = QFontMetricsF(Faces::sans(10.5, Faces::Weight::semibold)).ascent() + 1;
    const double used =
        LaidText(qstr(shownText(row)), face, g.textWidth, mostRowLines).usedWidth();
    const QRectF chip(QPointF(rect.left() + g.textX + used + chipGap, baseline - chipAscent),
                      TextChip::size(words.loadChip->text));
    if (!chip.contains(point)) return std::nullopt;
    return words.loadChip->help;
}

ShownText ConsoleLogRows::shownText(int row) const {
    if (row < 0 || size_t(row) >= model_.shown().size()) return {};
    return model_.text(model_.shown()[size_t(row)]);
}

// Takes the raw line from the log, so control characters and text cut from the row are copied too.
// A row out of range gives an empty string.
QString ConsoleLogRows::copyText(int row) const {
    if (row < 0 || size_t(row) >= model_.shown().size()) return {};
    return QString::fromStdString(model_.log().lines[model_.shown()[size_t(row)]].text);
}

}  // namespace rigmere
