/*
 * Builds the full EQ page for one strip as a single column: title line, plot, legend, filter rows,
 * then the stage boxes side by side. The constructor makes the panel's model from the EQ set and
 * hands its parts to small widgets, while the plot gets the EQ set itself and makes its own model.
 * The legend lines and stage boxes keep copies of their parts and paint them by hand; the other
 * texts are label widgets. Nothing here is refreshed later, so another EQ needs another panel.
 */
#include "windows/console/ConsoleEQPanel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/ToneLabel.h"
#include "windows/console/ConsoleEQPlot.h"

namespace rigmere {
namespace {

using Weight = Faces::Weight;

QColor colourOf(const Colour& c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue)); }

Tone::Choice toneOf(EQPanelModel::LegendKey::Tone tone) {
    switch (tone) {
    case EQPanelModel::LegendKey::Tone::ink: return Tone::ink;
    case EQPanelModel::LegendKey::Tone::selection: return Tone::selection;
    case EQPanelModel::LegendKey::Tone::warn: return Tone::warn;
    case EQPanelModel::LegendKey::Tone::inkFaint: return Tone::inkFaint;
    }
    // Reached only by a value outside the enumerators; it then draws in plain ink.
    return Tone::ink;
}

// The sample line of one legend key, 18 by 8 points.
class LegendLine : public QWidget {
public:
    explicit LegendLine(EQPanelModel::LegendKey key) : key_(std::move(key)) { setFixedSize(18, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(toneOf(key_.tone)(), key_.width, Qt::SolidLine, Qt::FlatCap);
        // Qt counts dash lengths in pen widths, so dividing by the width keeps dashes of 4 and
        // gaps of 3 for each pen: at width 2 the pattern is 2 and 1.5, which again draws 4 and 3.
        if (key_.dashed) pen.setDashPattern({4 / key_.width, 3 / key_.width});
        painter.setPen(pen);
        painter.drawLine(QPointF(0, 4), QPointF(18, 4));
    }

private:
    EQPanelModel::LegendKey key_;
};

// One stage's box: a header band reversed out of the frame colour, then a
// row per band, painted in one widget.
class StageBox : public QWidget {
public:
    // The fixed vertical policy holds the box at the height from sizeHint, while its width follows
    // the layout.
    explicit StageBox(EQPanelModel::StageBox stage) : stage_(std::move(stage)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    static constexpr double headerPad = 4, rowPad = 3;

    // Adds up the same header and row heights that paintEvent steps through, so the last row ends
    // at the box's lower edge. The cells have fixed widths, so the height does not depend on how
    // wide the box becomes.
    QSize sizeHint() const override {
        double h = headerHeight();
        for (const auto& band : stage_.bands) h += rowHeight(cellsOf(band));
        return {400, int(std::ceil(h))};
    }
    // The layout may squeeze the width, but never the height, which would cut off rows.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const QFont nameFace = face(13, Weight::semibold), stateFace = face(11.5, Weight::regular);
        painter.fillRect(QRectF(0, 0, w, headerHeight()), Tone::bandFill());
        painter.setFont(nameFace);
        painter.setPen(Tone::bandTitle());
        const QFontMetricsF nameMetrics(nameFace);
        const QString name = shownText(stage_.name);
        painter.drawText(QPointF(8, headerPad + nameMetrics.ascent()), name);
        painter.setFont(stateFace);
        painter.setPen(Tone::bandNote());
        // The state word uses the ascent of the name's face, not its own, so that both stand on
        // one baseline.
        painter.drawText(QPointF(8 + nameMetrics.horizontalAdvance(name) + 8, headerPad + nameMetrics.ascent()),
                         stage_.isIn ? QStringLiteral("in") : QStringLiteral("out"));

        const QColor rowInk = stage_.isIn ? Tone::ink() : Tone::inkFaint();
        // One colour per cell, in the order of widths. A stage that is out fades its band,
        // frequency and gain; shape and Q keep the context ink either way.
        const QColor colours[cellCount] = {rowInk, Tone::inkContext(), rowInk, rowInk, Tone::inkContext()};
        double top = headerHeight();
        for (const auto& band : stage_.bands) {
            const Cells cells = cellsOf(band);
            const double height = rowHeight(cells);
            const double middle = top + height / 2;
            double x = 8;
            painter.setPen(Qt::NoPen);
            painter.setBrush(colourOf(band.colour));
            painter.drawEllipse(QPointF(x + 3.5, middle), 3.5, 3.5);
            // Steps past the dot, 7 across, and a gap of 6, so the first cell starts at x 21.
            x += 7 + 6;
            for (size_t i = 0; i < cellCount; ++i) {
                const LaidText& text = cells[i];
                // Trailing cells end at their right edge: a gain text 40 wide in its cell of 64
                // starts 24 in.
                const double left = trailing[i] ? x + widths[i] - text.usedWidth() : x;
                // Each text is centred on the row's middle, so a one-line cell stands level with
                // the centre of a wrapped neighbour.
                text.paint(painter, QPointF(left, middle - text.height() / 2), colours[i]);
                x += widths[i];
            }
            top += height;
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
        painter.drawRect(QRectF(0.5, 0.5, w - 1, height() - 1));
    }

private:
    // Band, shape, frequency, gain and Q: a text wider than its cell wraps
    // inside it, so "pre-insert" and long shape names are read whole.
    static constexpr size_t cellCount = 5;
    // The widths sum to 370; with the 21 before the first cell a row needs 391, which fits the 400
    // that sizeHint asks for. A wider column must be checked against that.
    static constexpr double widths[cellCount] = {76, 100, 72, 64, 58};
    static constexpr bool trailing[cellCount] = {false, false, true, true, true};
    using Cells = std::array<LaidText, cellCount>;

    // Lays out the five texts of a row. Both sizeHint and paintEvent come through here, so
    // wrapping is the same when measured and when drawn.
    static Cells cellsOf(const EQPanelModel::BandRow& band) {
        const QFont mono = Faces::mono(11.5), monoStrong = Faces::mono(11.5, Weight::semibold);
        auto laid = [](const ShownText& text, const QFont& font, double width) {
            return LaidText(shownText(text), font, width, 0);
        };
        return {laid(band.band, monoStrong, widths[0]), laid(band.shape, face(11.5, Weight::regular), widths[1]),
                laid(band.frequency, mono, widths[2]), laid(band.gain, band.gainStrong ? monoStrong : mono, widths[3]),
                laid(band.q, mono, widths[4])};
    }
    // Starts from one line of the mono face, so a row whose cells are all short or empty still has
    // a full line's height.
    static double rowHeight(const Cells& cells) {
        double h = QFontMetricsF(Faces::mono(11.5)).height();
        for (const LaidText& cell : cells) h = std::max(h, cell.height());
        return h + 2 * rowPad;
    }
    double headerHeight() const { return QFontMetricsF(face(13, Weight::semibold)).height() + 2 * headerPad; }

    EQPanelModel::StageBox stage_;
};

// Sets done only when there is a close action; otherwise the caller's pointer keeps its value,
// which is how doneButton() stays null.
QWidget* titleLine(const ShownText& title, const std::function<void()>& close, QPushButton*& done) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(new ToneLabel(title, face(20, Weight::semibold), Tone::ink));
    auto* note = new ToneLabel(EQPanelModel::note, face(11.5, Weight::regular), Tone::inkContext);
    note->setWordWrap(true);
    column->addWidget(note);
    row->addLayout(column, 1);
    if (close) {
        done = new QPushButton(QStringLiteral("Done"));
        // Escape triggers the button's click, so the key and the mouse run the same close action.
        done->setShortcut(QKeySequence(Qt::Key_Escape));
        // The lambda copies close, because the reference is not sure to live as long as the
        // button.
        QObject::connect(done, &QPushButton::clicked, done, [close] { close(); });
        row->addWidget(done, 0, Qt::AlignTop);
    }
    return line;
}

QWidget* legendRow(const std::vector<EQPanelModel::LegendKey>& keys) {
    auto* legend = new QWidget;
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    for (const auto& key : keys) {
        auto* item = new QHBoxLayout;
        item->setSpacing(5);
        item->addWidget(new LegendLine(key), 0, Qt::AlignVCenter);
        item->addWidget(new ToneLabel(key.label, face(11, Weight::regular), Tone::inkContext), 0, Qt::AlignVCenter);
        row->addLayout(item);
    }
    // Takes the spare width, so the keys stay together at the left.
    row->addStretch(1);
    return legend;
}

QWidget* filterRow(const EQPanelModel::FilterRow& filters) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new DraftLabel(filters.name), 0, Qt::AlignVCenter);
    const QFont mono = Faces::mono(11.5);
    // Each filter fades by its own state, so one of the pair can be in while the other is shown
    // faint.
    row->addWidget(new ToneLabel(filters.highPass, mono, filters.highIn ? Tone::ink : Tone::inkFaint), 0,
                   Qt::AlignVCenter);
    row->addWidget(new ToneLabel(filters.lowPass, mono, filters.lowIn ? Tone::ink : Tone::inkFaint), 0,
                   Qt::AlignVCenter);
    row->addStretch(1);
    return line;
}

}  // namespace

ConsoleEQPanel::ConsoleEQPanel(const ShownText& title, const DigicoEQSet& eq, std::function<void()> close,
                               QWidget* parent)
    : QWidget(parent), model_(eq) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    column->addWidget(titleLine(title, close, done_));
    plot_ = new ConsoleEQPlot(eq);
    plot_->setFixedHeight(int(plotHeight));
    column->addWidget(plot_);
    column->addWidget(legendRow(model_.legend));
    for (const auto& filters : model_.filters) column->addWidget(filterRow(filters));
    if (!model_.stages.empty()) {
        auto* boxes = new QHBoxLayout;
        boxes->setSpacing(14);
        // Equal stretch shares the width evenly, and the top alignment lets a stage with fewer
        // bands stay shorter than its neighbour.
        for (const auto& stage : model_.stages) boxes->addWidget(new StageBox(stage), 1, Qt::AlignTop);
        column->addLayout(boxes);
    }
    // Takes the spare height, so the rows above are not pulled apart in a tall panel.
    column->addStretch(1);
}

void ConsoleEQPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Tone::ground());
}

}  // namespace rigmere
