#include "windows/console/ConsoleEQPanel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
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
    explicit StageBox(EQPanelModel::StageBox stage) : stage_(std::move(stage)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    static constexpr double headerPad = 4, rowPad = 3;

    QSize sizeHint() const override {
        return {400, int(std::ceil(headerHeight() + double(stage_.bands.size()) * rowHeight()))};
    }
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
        const QString name = QString::fromStdString(stage_.name);
        painter.drawText(QPointF(8, headerPad + nameMetrics.ascent()), name);
        painter.setFont(stateFace);
        painter.setPen(Tone::bandNote());
        painter.drawText(QPointF(8 + nameMetrics.horizontalAdvance(name) + 8, headerPad + nameMetrics.ascent()),
                         stage_.isIn ? QStringLiteral("in") : QStringLiteral("out"));

        const QColor rowInk = stage_.isIn ? Tone::ink() : Tone::inkFaint();
        const QFont mono = Faces::mono(11.5), monoStrong = Faces::mono(11.5, Weight::semibold);
        const QFont sans = face(11.5, Weight::regular);
        double top = headerHeight();
        for (const auto& band : stage_.bands) {
            const double baseline = top + rowPad + QFontMetricsF(mono).ascent();
            const double middle = top + rowHeight() / 2;
            double x = 8;
            painter.setPen(Qt::NoPen);
            painter.setBrush(colourOf(band.colour));
            painter.drawEllipse(QPointF(x + 3.5, middle), 3.5, 3.5);
            x += 7 + 6;
            auto cell = [&](const std::string& text, const QFont& font, const QColor& colour, double cellWidth, bool trailing) {
                painter.setFont(font);
                painter.setPen(colour);
                const QFontMetricsF metrics(font);
                const QString shown = metrics.elidedText(QString::fromStdString(text), Qt::ElideRight, cellWidth);
                const double advance = metrics.horizontalAdvance(shown);
                painter.drawText(QPointF(trailing ? x + cellWidth - advance : x, baseline), shown);
                x += cellWidth;
            };
            cell(band.band, monoStrong, rowInk, 76, false);
            cell(band.shape, sans, Tone::inkContext(), 100, false);
            cell(band.frequency, mono, rowInk, 72, true);
            cell(band.gain, band.gainStrong ? monoStrong : mono, rowInk, 64, true);
            cell(band.q, mono, Tone::inkContext(), 58, true);
            top += rowHeight();
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
        painter.drawRect(QRectF(0.5, 0.5, w - 1, height() - 1));
    }

private:
    double headerHeight() const { return QFontMetricsF(face(13, Weight::semibold)).height() + 2 * headerPad; }
    double rowHeight() const { return QFontMetricsF(Faces::mono(11.5)).height() + 2 * rowPad; }

    EQPanelModel::StageBox stage_;
};

QWidget* titleLine(const QString& title, const std::function<void()>& close, QPushButton*& done) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(new ToneLabel(title, face(20, Weight::semibold), Tone::ink));
    auto* note = new ToneLabel(QString::fromUtf8(EQPanelModel::note), face(11.5, Weight::regular), Tone::inkContext);
    note->setWordWrap(true);
    column->addWidget(note);
    row->addLayout(column, 1);
    if (close) {
        done = new QPushButton(QStringLiteral("Done"));
        done->setShortcut(QKeySequence(Qt::Key_Escape));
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
        item->addWidget(new ToneLabel(QString::fromStdString(key.label), face(11, Weight::regular), Tone::inkContext), 0,
                        Qt::AlignVCenter);
        row->addLayout(item);
    }
    row->addStretch(1);
    return legend;
}

QWidget* filterRow(const EQPanelModel::FilterRow& filters) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new DraftLabel(QString::fromStdString(filters.name)), 0, Qt::AlignVCenter);
    const QFont mono = Faces::mono(11.5);
    row->addWidget(new ToneLabel(QString::fromStdString(filters.highPass), mono, filters.highIn ? Tone::ink : Tone::inkFaint),
                   0, Qt::AlignVCenter);
    row->addWidget(new ToneLabel(QString::fromStdString(filters.lowPass), mono, filters.lowIn ? Tone::ink : Tone::inkFaint),
                   0, Qt::AlignVCenter);
    row->addStretch(1);
    return line;
}

}  // namespace

ConsoleEQPanel::ConsoleEQPanel(const QString& title, const DigicoEQSet& eq, std::function<void()> close, QWidget* parent)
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
        for (const auto& stage : model_.stages) boxes->addWidget(new StageBox(stage), 1, Qt::AlignTop);
        column->addLayout(boxes);
    }
    column->addStretch(1);
}

void ConsoleEQPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Tone::ground());
}

}  // namespace rigmere
