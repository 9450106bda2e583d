/*
 * Paints the log's rows and the header above them. The model keeps all lines plus a list of those
 * shown, and a row number here counts in that list. Rows and header take their column positions
 * from the same static functions, which keeps titles over their cells. Three columns have set
 * widths and the fourth, the text, takes what is left.
 */
#include "windows/intercom/IntercomLogRows.h"

#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/common/model/Utf16Range.h"

namespace rigmere {
namespace {


constexpr double padY = 3;

QColor levelColour(IntercomLogModel::Tone tone) {
    switch (tone) {
    case IntercomLogModel::Tone::alarm: return Tone::alarm();
    case IntercomLogModel::Tone::warn: return Tone::warn();
    case IntercomLogModel::Tone::faint: return Tone::inkFaint();
    }
    return Tone::inkFaint();
}

}  // namespace

IntercomLogRows::IntercomLogRows(const IntercomLogModel& model)
    : model_(model), mono_(Faces::mono(11)), monoMedium_(Faces::mono(11, Faces::Weight::medium)), text_(Faces::mono(11.5)) {
    // The taller font sets the height for every row, rounded up to whole pixels: 13.8 plus twice 3
    // is 19.8, so 20.
    rowHeight_ = std::ceil(std::max(QFontMetricsF(mono_).height(), QFontMetricsF(text_).height()) + 2 * padY);
}

double IntercomLogRows::width(int column) {
    // Worked out on the first call and kept from then on. A column grows past its set width when
    // its title and the gap need more.
    static const std::array<double, 3> widths = [] {
        std::array<double, 3> out = {176, 48, 130};
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = std::max(out[i], DraftLabel::width(DraftLabel::caption(IntercomLogModel::columnTitles[i])) +
                                          titleGap);
        return out;
    }();
    // The text column, 3, has no width of its own and gives 0, as does any number out of range.
    return column >= 0 && column < 3 ? widths[size_t(column)] : 0;
}

// With no column widened by its title, the text column starts at `padX` + 176 + 48 + 130, or
// `padX` + 354.
double IntercomLogRows::left(int column) {
    double x = padX;
    for (int i = 0; i < column && i < 3; ++i) x += width(i);
    return x;
}

const LogLine* IntercomLogRows::line(int row) const {
    if (row < 0 || size_t(row) >= model_.shown().size()) return nullptr;
    return &model_.lines()[model_.shown()[size_t(row)]];
}

void IntercomLogRows::paint(QPainter& painter, int row, const QRectF& rect, bool selected) const {
    // The row is not checked here as it is in line(), so callers must pass one that is shown.
    const LogLine& line = model_.lines()[model_.shown()[size_t(row)]];
    if (selected) painter.fillRect(rect, Tone::faded(Tone::selection(), 0.22));
    else if (row % 2 == 1) painter.fillRect(rect, Tone::faded(Tone::cell(), 0.55));

    // Both fonts are set on one baseline, taken from the text font; each top is that baseline less
    // the font's own ascent.
    const double baseline = rect.top() + padY + QFontMetricsF(text_).ascent();
    const double monoTop = baseline - QFontMetricsF(mono_).ascent();
    const auto cell = [&](int column, const QFont& font, const QColor& colour) {
        const ShownText text = shownCell(row, column);
        if (text.empty()) return;
        LaidText(shownText(text), font, width(column) - titleGap, 1)
            .paint(painter, QPointF(rect.left() + left(column), monoTop), colour);
    };
    cell(0, mono_, Tone::inkContext());
    cell(1, monoMedium_, levelColour(IntercomLogModel::levelTone(line)));
    cell(2, mono_, Tone::inkContext());
    // The text keeps at least 20 pixels to be laid out in, however narrow the row.
    const double x = left(3);
    const ShownText shown = shownCell(row, 3);
    const LaidText text(shownText(shown), text_, std::max(20.0, rect.width() - x - padX), 1,
                        highlightRange(shown.text(), model_.query()));
    text.paint(painter, QPointF(rect.left() + x, baseline - QFontMetricsF(text_).ascent()),
               line.isError() ? Tone::alarm() : Tone::ink());
}

// A row out of range gives an empty text, and any column other than 0, 1 or 2 gives the line's
// text.
ShownText IntercomLogRows::shownCell(int row, int column) const {
    const LogLine* shown = line(row);
    if (!shown) return {};
    switch (column) {
        case 0: return ShownText::logLine(shown->stamp);
        case 1: return ShownText::logLine(shown->level);
        case 2: return ShownText::logLine(shown->source);
        default: return ShownText::logLine(shown->text);
    }
}

IntercomLogHeader::IntercomLogHeader(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize IntercomLogHeader::sizeHint() const { return {600, int(std::ceil(DraftLabel::height() + 10))}; }

void IntercomLogHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Tone::cell());
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Tone::faded(Tone::frameLine(), 0.16));
    for (int column = 0; column < 4; ++column) {
        const double x = IntercomLogRows::left(column);
        // Leaves off the gap or the right padding as the rows do. In a narrow window the last
        // width can fall below zero, hence the limit when it is drawn.
        const double w = column < 3 ? IntercomLogRows::width(column) - IntercomLogRows::titleGap
                                    : width() - x - IntercomLogRows::padX;
        DraftLabel::paint(painter, QRectF(x, 5, std::max(0.0, w), DraftLabel::height()),
                          DraftLabel::caption(IntercomLogModel::columnTitles[column]), Tone::inkFaint());
    }
}

}  // namespace rigmere
