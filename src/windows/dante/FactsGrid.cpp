#include "windows/dante/FactsGrid.h"

#include <QPainter>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/Tone.h"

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

void FactsGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int columns = columnsFor(width());
    const double column = std::min(maxColumn, (width() - (columns - 1) * columnGap) / columns);
    const QFont font = valueFont();
    const QFontMetricsF metrics(font, this);
    for (size_t i = 0; i < facts_.size(); ++i) {
        const double x = double(i % size_t(columns)) * (column + columnGap);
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
