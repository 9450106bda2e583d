#include "windows/dante/FactsGrid.h"

#include <QPainter>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/Tone.h"
#include "windows/common/model/SpareWidth.h"

namespace rigmere {

namespace {

QFont valueFont() { return face(12.5, Faces::Weight::regular); }

}  // namespace

FactsGrid::FactsGrid(std::vector<Fact> facts, QWidget* parent) : QWidget(parent), facts_(std::move(facts)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int FactsGrid::columnsFor(int width) const {
    return std::max(1, int(std::floor((width + columnGap) / (minColumn + columnGap))));
}

double FactsGrid::factHeight() const {
    return DraftLabel::height() + captionGap + QFontMetricsF(valueFont()).height();
}

int FactsGrid::heightForWidth(int width) const {
    if (facts_.empty()) return 0;
    const int columns = columnsFor(width);
    const int rows = (int(facts_.size()) + columns - 1) / columns;
    return int(std::ceil(rows * factHeight() + (rows - 1) * rowGap));
}

QSize FactsGrid::sizeHint() const { return {int(4 * maxColumn), heightForWidth(int(4 * maxColumn))}; }

QSize FactsGrid::minimumSizeHint() const { return {int(minColumn), heightForWidth(int(minColumn))}; }

std::vector<double> FactsGrid::columnWidths(int width) const {
    const int columns = columnsFor(width);
    const double even = std::min(maxColumn, (width - (columns - 1) * columnGap) / columns);
    // A column is as wide as the others unless the row has room for a fact
    // that would be cut (an address with its switch): then it takes that.
    const QFontMetricsF metrics(valueFont());
    // Grid columns no fact reaches hold no room.
    std::vector<SpareColumn> spans(size_t(columns), SpareColumn{0, 0, false});
    for (size_t c = 0; c < spans.size() && c < facts_.size(); ++c) spans[c] = SpareColumn{even, 0, true};
    for (size_t i = 0; i < facts_.size(); ++i) {
        const double needed = std::max(DraftLabel::width(DraftLabel::caption(QString::fromStdString(facts_[i].label))),
                                       std::ceil(metrics.horizontalAdvance(QString::fromStdString(facts_[i].value))));
        auto& span = spans[i % size_t(columns)];
        span.needed = std::max(span.needed, needed);
    }
    return shareSpareWidth(spans, width - (columns - 1) * columnGap, Leftover::keep);
}

void FactsGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int columns = columnsFor(width());
    const std::vector<double> widths = columnWidths(width());
    const QFont font = valueFont();
    const QFontMetricsF metrics(font, this);
    std::vector<double> lefts(widths.size(), 0);
    for (size_t c = 1; c < widths.size(); ++c) lefts[c] = lefts[c - 1] + widths[c - 1] + columnGap;
    for (size_t i = 0; i < facts_.size(); ++i) {
        const size_t c = i % size_t(columns);
        const double x = lefts[c], column = widths[c];
        const double y = double(i / size_t(columns)) * (factHeight() + rowGap);
        DraftLabel::paint(painter, QRectF(x, y, column, DraftLabel::height()),
                          DraftLabel::caption(QString::fromStdString(facts_[i].label)), Tone::inkFaint());
        painter.setFont(font);
        painter.setPen(Tone::ink());
        const QString value = metrics.elidedText(QString::fromStdString(facts_[i].value), Qt::ElideRight, column);
        painter.drawText(QPointF(x, y + DraftLabel::height() + captionGap + metrics.ascent()), value);
    }
}

}  // namespace rigmere
