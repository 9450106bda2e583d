/*
 * Lists the model's episodes in a column of fixed width, with a caption row above that can clear
 * the choice. Rows measures and paints straight from the model and keeps no copy of the episodes.
 * A press or the clearing button changes the model first and then calls onChoice. The owner calls
 * episodesChanged when the episodes differ, and choiceChanged when only the chosen one does.
 */
#include "windows/common/ShownSentence.h"
#include "windows/dante/EpisodeList.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/GroundList.h"
#include "windows/common/LaidText.h"
#include "windows/common/LatinWidth.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/VirtualList.h"
#include "windows/dante/EventTones.h"

namespace rigmere {

namespace {


constexpr double padX = 10, padY = 6, spacing = 8, barWidth = 3, lineGap = 2, rowGap = 6;

}  // namespace

// Height and paint have to agree on the same paddings, line heights and text width; a change to
// one needs the same change in the other.
class EpisodeList::Rows : public VirtualListRows {
public:
    explicit Rows(const EventsPageModel& model)
        : model_(model),
          stampFont_(Faces::mono(11, Faces::Weight::medium)),
          detailFont_(face(11, Faces::Weight::regular)),
          summaryFont_(face(12, Faces::Weight::regular)),
          devicesFont_(Faces::mono(10)),
          summaryWidth_(summaryFont_) {
        // Line heights are measured once here, as they depend on the fonts alone. The first line
        // holds two fonts and takes the taller.
        firstLine_ = std::max(LaidText(QStringLiteral("0"), stampFont_, 100).height(),
                              LaidText(QStringLiteral("0"), detailFont_, 100).height());
        summaryLine_ = LaidText(QStringLiteral("0"), summaryFont_, 100).height();
        // A width of 1 forces the two words apart, which gives the height of a two-line summary.
        summaryTwoLines_ = LaidText(QStringLiteral("0 0"), summaryFont_, 1, 2).height();
        devicesLine_ = LaidText(QStringLiteral("0"), devicesFont_, 100).height();
    }

    int count() const override { return int(model_.episodes().size()); }

    // Every line but the summary's is one line high; the summary, one or two.
    // Most summaries are measured by estimate, without laying them out.
    double height(int row, double width) const override {
        const Episode& episode = model_.episodes()[size_t(row)];
        const double textWidth = this->textWidth(width);
        double summary = 0;
        const auto estimate = summaryWidth_.estimate(episode.summary.text());
        // The estimate decides only where it is certain; a text near the limit, or one without an
        // estimate, is laid out in full to learn whether it takes one line or two.
        if (estimate && LatinWidth::surelyFits(*estimate, textWidth)) summary = summaryLine_;
        else if (estimate && LatinWidth::surelyOverflows(*estimate, textWidth)) summary = summaryTwoLines_;
        else summary = LaidText(shownText(episode.summary), summaryFont_, textWidth, 2).height();
        return total(summary, !episode.devices.empty());
    }

    void paint(QPainter& painter, int row, const QRectF& rect, bool) const override {
        const auto entry = model_.entry(size_t(row));
        const double textWidth = this->textWidth(rect.width());
        const LaidText stamp(shownText(entry.stamp), stampFont_, textWidth, 1);
        // The detail gets what the stamp leaves of the line, but at least 20, even where that runs
        // past the text width.
        const LaidText detail(shownText(entry.detail), detailFont_, std::max(20.0, textWidth - stamp.usedWidth() - rowGap), 1);
        const LaidText summary(shownText(entry.summary), summaryFont_, textWidth, 2);
        const bool hasDevices = !entry.devices.empty();
        const double h = rect.height();
        // What is left inside the paddings and above the one-pixel line at the row's foot.
        const double content = h - 2 * padY - 1;

        const double top = rect.top();
        if (entry.chosen) painter.fillRect(QRectF(rect.left(), top, rect.width(), h - 1), Tone::faded(Tone::selection(), 0.14));
        painter.fillRect(QRectF(rect.left() + padX, top + padY + 2, barWidth, content - 4), colourOf(entry.tone));
        const double x = rect.left() + padX + barWidth + spacing;
        double y = top + padY;
        // Stamp and detail may differ in height, so each is centred in the shared first line.
        stamp.paint(painter, QPointF(x, y + (firstLine_ - stamp.height()) / 2), Tone::ink());
        detail.paint(painter, QPointF(x + stamp.usedWidth() + rowGap, y + (firstLine_ - detail.height()) / 2),
                     Tone::inkFaint());
        y += firstLine_ + lineGap;
        summary.paint(painter, QPointF(x, y), Tone::inkContext());
        // Placed from the bottom edge, so it needs no summary height; it lands right below the
        // summary only because height reserved exactly that room.
        if (hasDevices)
            LaidText(shownText(entry.devices), devicesFont_, textWidth, 1)
                .paint(painter, QPointF(x, top + h - 1 - padY - devicesLine_), Tone::inkFaint());
        painter.fillRect(QRectF(rect.left(), top + h - 1, rect.width(), 1), Tone::faded(Tone::frameLine(), 0.18));
    }

private:
    // Left of the text stand 10 + 3 + 8 = 21 and right of it 10, so a row 300 wide leaves 269.
    // Very narrow rows still count as 40.
    static double textWidth(double width) { return std::max(40.0, width - (padX + barWidth + spacing) - padX); }
    // With a first line of 14, a summary of 15 and devices of 12, the content is 14 + 2 + 15 + 2 +
    // 12 = 45 and the row 6 + 45 + 6 + 1 = 58.
    double total(double summary, bool devices) const {
        double content = firstLine_ + lineGap + summary;
        if (devices) content += lineGap + devicesLine_;
        return padY + content + padY + 1;
    }

    const EventsPageModel& model_;
    QFont stampFont_, detailFont_, summaryFont_, devicesFont_;
    LatinWidth summaryWidth_;
    double firstLine_ = 0, summaryLine_ = 0, summaryTwoLines_ = 0, devicesLine_ = 0;
};

EpisodeList::EpisodeList(EventsPageModel& model, QWidget* parent)
    : QWidget(parent), model_(model), rows_(std::make_unique<Rows>(model)) {
    setFixedWidth(int(width));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->addWidget(new DraftLabel(EventsPageModel::episodesCaption));
    headerRow->addStretch(1);
    auto* all = new QPushButton(QString::fromUtf8(EventsPageModel::allEpisodesTitle));
    all->setFlat(true);
    all->setCursor(Qt::PointingHandCursor);
    all->setFont(face(11, Faces::Weight::regular));
    all->setAutoDefault(false);
    all->setStyleSheet("QPushButton { border: none; padding: 0; color: palette(link); }");
    connect(all, &QPushButton::clicked, this, [this] {
        model_.clearEpisode();
        if (onChoice) onChoice();
    });
    all_ = all;
    headerRow->addWidget(all);
    // The caption row keeps its height whether "All" shows or not.
    header->setFixedHeight(16 + std::max(int(DraftLabel::height()) + 1, all->sizeHint().height()));
    column->addWidget(header);
    column->addWidget(new Divider);

    list_ = new GroundList;
    list_->setRows(rows_.get());
    list_->onSelect = [this](int row) { press(row); };
    column->addWidget(list_, 1);
    // Comes last, because it uses both the button and the list made above.
    episodesChanged();
}

// The rows are a member and go before the child widgets do, so the list has to let go of them
// first.
EpisodeList::~EpisodeList() { list_->setRows(nullptr); }

// Hands the rows over again because their count and heights may have changed, then brings the
// button and the marks up to date.
void EpisodeList::episodesChanged() {
    list_->setRows(rows_.get());
    choiceChanged();
}

// The choice affects a row's background but not its height, so a repaint is enough. The button
// shows only while there is a choice to clear.
void EpisodeList::choiceChanged() {
    all_->setVisible(model_.state().episode.has_value());
    list_->viewport()->update();
}

// Passes on the episode's id, not its place in the list. A row outside the present episodes is
// ignored, and onChoice is not called for it.
void EpisodeList::press(int entry) {
    if (entry < 0 || size_t(entry) >= model_.episodes().size()) return;
    model_.pressEpisode(model_.episodes()[size_t(entry)].id);
    if (onChoice) onChoice();
}

}  // namespace rigmere
