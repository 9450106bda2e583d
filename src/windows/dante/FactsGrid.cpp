/*
 * Lays a list of facts out as a grid and paints it in one widget, without child widgets. The
 * constructor measures once how wide each fact wants to be, and columnWidths turns those needs and
 * a given width into column widths. Both heightForWidth and paintEvent work from that same split,
 * so the height a layout reserves matches the rows drawn. Facts run left to right, then down.
 */
#include "windows/common/ShownSentence.h"
#include "windows/dante/FactsGrid.h"

#include <QPainter>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/Tone.h"
#include "windows/common/model/GridColumns.h"
#include "windows/common/LaidText.h"

namespace rigmere {

namespace {

QFont valueFont() { return face(12.5, Faces::Weight::regular); }

const GridColumns grid{FactsGrid::minColumn, FactsGrid::maxColumn, FactsGrid::columnGap};

}  // namespace

FactsGrid::FactsGrid(std::vector<Fact> facts, QWidget* parent) : QWidget(parent), facts_(std::move(facts)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const QFontMetricsF metrics(valueFont());
    needs_.reserve(facts_.size());
    for (const Fact& fact : facts_)
        needs_.push_back(std::max(DraftLabel::width(DraftLabel::caption(fact.label)),
                                  std::ceil(metrics.horizontalAdvance(shownText(fact.value)))));
}

// Never less than 1, because heightForWidth divides by it.
int FactsGrid::columnsFor(int width) const { return std::max(1, int(columnWidths(width).size())); }

double FactsGrid::factHeight() const {
    return DraftLabel::height() + captionGap + QFontMetricsF(valueFont()).height();
}

int FactsGrid::heightForWidth(int width) const {
    if (facts_.empty()) return 0;
    const int columns = columnsFor(width);
    // Rounds up so a part-filled last row counts: 7 facts in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (int(facts_.size()) + columns - 1) / columns;
    // Gaps lie only between rows, so 3 rows have 2 of them.
    return int(std::ceil(rows * factHeight() + (rows - 1) * rowGap));
}

QSize FactsGrid::sizeHint() const { return {int(4 * maxColumn), heightForWidth(int(4 * maxColumn))}; }

QSize FactsGrid::minimumSizeHint() const { return {int(minColumn), heightForWidth(int(minColumn))}; }

std::vector<double> FactsGrid::columnWidths(int width) const { return grid.widths(needs_, width); }

void FactsGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const std::vector<double> widths = columnWidths(width());
    const int columns = std::max(1, int(widths.size()));
    const QFont font = valueFont();
    const QFontMetricsF metrics(font, this);
    std::vector<double> lefts(widths.size(), 0);
    for (size_t c = 1; c < widths.size(); ++c) lefts[c] = lefts[c - 1] + widths[c - 1] + columnGap;
    for (size_t i = 0; i < facts_.size(); ++i) {
        // Remainder and quotient place the fact: in 3 columns, fact 4 goes to column 1 of row 1,
        // counting from 0.
        const size_t c = i % size_t(columns);
        const double x = lefts[c], column = widths[c];
        const double y = double(i / size_t(columns)) * (factHeight() + rowGap);
        DraftLabel::paint(painter, QRectF(x, y, column, DraftLabel::height()),
                          DraftLabel::caption(facts_[i].label), Tone::inkFaint());
        painter.setFont(font);
        painter.setPen(Tone::ink());
        const QString value = elidedLine(shownText(facts_[i].value), metrics, column);
        // drawText takes the baseline at this point, so the ascent is added to bring the top of
        // the text below the caption gap.
        painter.drawText(QPointF(x, y + DraftLabel::height() + captionGap + metrics.ascent()), value);
    }
}

}  // namespace rigmere
