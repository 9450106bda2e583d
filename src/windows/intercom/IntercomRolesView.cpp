/*
 * Joins a painted heading and a scrolling canvas into the roles page and renews both when the
 * query changes. A query goes through `makeTables`, which asks `pick_` to build a model, with
 * guessed line heights if that happens away from the window, and the result comes back to
 * `showTables`. The heading and the canvas hold plain pointers to the model that `model_` keeps
 * alive. They have to be given a new model, or null, whenever that one is let go.
 */
#include "windows/intercom/IntercomRolesView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "windows/common/Faces.h"
#include "windows/common/TextChip.h"
#include "windows/intercom/IntercomTally.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/intercom/IntercomRolesCanvas.h"

namespace rigmere {

// The page's heading: title, words and count; the key legend; the station
// note of a snapshot; and the divider under them. Painted, as its parts are
// texts and badges that follow the model.
class IntercomRolesHeading : public QWidget {
public:
    explicit IntercomRolesHeading(QWidget* parent = nullptr) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // A null model measures as zero, so the heading folds away. Before it has been given a width,
    // the height is worked out for 960 pixels.
    void setModel(const IntercomRolesModel* model) {
        model_ = model;
        setFixedHeight(heightForWidth(width() > 0 ? width() : 960));
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(measure(width))); }
    QSize sizeHint() const override { return {960, heightForWidth(std::max(width(), 960))}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // A narrower heading may wrap the station note onto more lines. Setting the height can
        // bring a second resize, but at the same width that yields the same height, so it ends
        // there.
        setFixedHeight(heightForWidth(width()));
    }

    void paintEvent(QPaintEvent*) override {
        if (!model_) return;
        QPainter painter(this);
        const double w = width();
        const QFont title = face(22, Faces::Weight::semibold);
        const QFontMetricsF titleMetrics(title);
        const double baseline = 14 + titleMetrics.ascent();
        painter.setFont(title);
        painter.setPen(Tone::ink());
        const QString titleText = shownText(model_->title);
        painter.drawText(QPointF(16, baseline), titleText);
        double x = 16 + titleMetrics.horizontalAdvance(titleText) + 8;
        if (model_->words) {
            const QFont words = face(15, Faces::Weight::regular);
            painter.setFont(words);
            painter.setPen(Tone::inkContext());
            // Leaves the right margin of 16, 110 for the count and a gap of 8. At a width of 960
            // with the words starting at 200, they get 626 pixels before they are cut.
            const QString text = elidedLine(shownText(*model_->words), words,
                                                 std::max(0.0, w - 16 - 110 - 8 - x));
            painter.drawText(QPointF(x, baseline), text);
        }
        const QFont count = Faces::mono(11);
        painter.setFont(count);
        painter.setPen(Tone::inkFaint());
        const QString countText = shownText(model_->count);
        painter.drawText(QPointF(w - 16 - QFontMetricsF(count).horizontalAdvance(countText), baseline), countText);

        // From here down the steps must match those in `measure`, or the note would run into the
        // divider.
        double y = 14 + titleMetrics.height() + 8;
        paintLegend(painter, y, w);
        y += legendHeight() + (model_->stationNote ? 4 : 10);
        if (model_->stationNote) {
            const LaidText note(shownText(*model_->stationNote), face(11, Faces::Weight::regular), w - 32, 0);
            note.paint(painter, QPointF(16, y), Tone::inkContext());
            y += note.height() + 10;
        }
        // Fills the last pixel row, the one `measure` adds at the end.
        painter.fillRect(QRectF(0, height() - 1, w, 1), Tone::faded(Tone::frameLine(), 0.3));
    }

private:
    // The tallest of the text, the chip and the tally, so each can be centred on the line without
    // being clipped.
    static double legendHeight() {
        return std::max({QFontMetricsF(face(11, Faces::Weight::regular)).height(),
                         TextChip::size("Non-latching").height(), IntercomTally::size().height()});
    }

    // Adds up what `paintEvent` draws. With a title of 27, a legend of 16 and a note of 14, that
    // is 14 + 27 + 8 + 16 + 4 + 14 + 10 + 1 = 94.
    double measure(double width) const {
        if (!model_) return 0;
        double h = 14 + QFontMetricsF(face(22, Faces::Weight::semibold)).height() + 8 + legendHeight();
        h += model_->stationNote ? 4 : 10;
        if (model_->stationNote)
            h += LaidText(shownText(*model_->stationNote), face(11, Faces::Weight::regular), width - 32, 0)
                     .height() + 10;
        return h + 1;
    }

    // One line, cut at the right edge rather than wrapped.
    void paintLegend(QPainter& painter, double top, double width) const {
        // The clip must not reach the divider painted after the legend, so the painter's state is
        // saved here and restored at the end.
        painter.save();
        painter.setClipRect(QRectF(16, top, std::max(0.0, width - 32), legendHeight()));
        const QFont regular = face(11, Faces::Weight::regular);
        const QFont bold = face(11, Faces::Weight::semibold);
        const double h = legendHeight();
        double x = 16;
        // Draws one run of words and moves `x` to its end, so the pieces follow one another and
        // the spacing between them is added by hand.
        const auto text = [&](const QString& words, const QFont& font, const QColor& color) {
            const QFontMetricsF metrics(font);
            painter.setFont(font);
            painter.setPen(color);
            // Centres the words on the line: with a line height of 20, a text height of 14 and an
            // ascent of 11, the baseline lies 3 + 11 = 14 below the top.
            painter.drawText(QPointF(x, top + (h - metrics.height()) / 2 + metrics.ascent()), words);
            x += metrics.horizontalAdvance(words);
        };
        text(QStringLiteral("Latching"), bold, Tone::inkContext());
        x += 5;
        text(QStringLiteral("tap and talk stays on"), regular, Tone::inkContext());
        x += 12;
        const ShownText chip = "Non-latching";
        TextChip::paint(painter, QPointF(x, top + (h - TextChip::size(chip).height()) / 2), chip, Tone::warn(), true);
        x += TextChip::size(chip).width() + 5;
        text(QStringLiteral("talks only while held"), regular, Tone::inkContext());
        x += 12;
        IntercomTally::paint(painter, QPointF(x, top + (h - IntercomTally::size().height()) / 2));
        x += IntercomTally::size().width() + 5;
        text(QStringLiteral("In-Use Tally is on"), regular, Tone::inkContext());
        if (model_->usualBehaviour) {
            x += 12;
            text(shownText("FreeSpeak II keys are " + *model_->usualBehaviour + " unless the key says otherwise"),
                 regular, Tone::inkContext());
        }
        painter.restore();
    }

    const IntercomRolesModel* model_ = nullptr;
};

namespace {

size_t rolesOf(const std::vector<const IntercomDepartment*>& departments) {
    size_t roles = 0;
    for (const IntercomDepartment* department : departments) roles += department->roles.size();
    return roles;
}

}  // namespace

// `pick_` is set up from the member `departments_`, as the parameter has been moved from. Members
// are initialised in the order the class declares them, so `departments_` has to be declared
// before `pick_`.
IntercomRolesView::IntercomRolesView(std::shared_ptr<const IntercomIndex> index,
                                     std::vector<const IntercomDepartment*> departments, const IntercomStations* stations,
                                     std::function<void(const IntercomItem&)> open, const Query& query, QWidget* parent)
    : QWidget(parent),
      index_(std::move(index)),
      departments_(std::move(departments)),
      stations_(stations),
      open_(std::move(open)),
      pick_(this, rolesOf(departments_) > IntercomRolesModel::madeAtOnceUpTo),
      heading_(new IntercomRolesHeading),
      scroll_(new QScrollArea),
      canvas_(new IntercomRolesCanvas) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(heading_);
    column->addWidget(scroll_, 1);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area takes ownership of the canvas here and keeps it as wide as the viewport, so
    // the canvas alone decides its height.
    scroll_->setWidget(canvas_);
    // The page's ground and grid show through (setWidget turns filling on).
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    canvas_->setAutoFillBackground(false);
    canvas_->openRole = [this](const IntercomRolesModel::Row& row) {
        if (open_) open_(IntercomItem::role(row.roleId, row.ordinal));
    };
    // Tables made away from the window arrive later, so a model with only the heading's facts
    // fills the heading meanwhile. The canvas has no model yet and paints nothing.
    if (pick_.away()) {
        model_ = std::make_shared<const IntercomRolesModel>(
            IntercomRolesModel::headingOnly(*index_, departments_, stations_));
        heading_->setModel(model_.get());
    }
    makeTables(query);
}

// The child widgets are destroyed by the base class, after this class's members are gone, so
// without this they would outlive the model they point to.
IntercomRolesView::~IntercomRolesView() {
    // The painted parts read the model: they let go of it first. The
    // tables' last hold is the pick's, freed away from the window.
    heading_->setModel(nullptr);
    canvas_->setModel(nullptr);
}

void IntercomRolesView::setQuery(const Query& query) {
    // Compared with the query last asked for, not the one on show, so repeating a query whose
    // tables are still being made does not start them again.
    if (query == asked_) return;
    makeTables(query);
}

void IntercomRolesView::makeTables(const Query& query) {
    asked_ = query;
    const bool away = pick_.away();
    // The work takes its inputs by value and never touches the view, as it may run on another
    // thread. The departments and stations are still plain pointers, so what they point to must
    // outlive the work. The metrics are read in the capture, which runs here on the calling
    // thread.
    pick_.ask(
        [index = index_, departments = departments_, stations = stations_, query, away,
         metrics = IntercomRolesCanvas::guessMetrics()](const auto& overtaken) -> std::shared_ptr<const Tables> {
            auto model = std::make_shared<const IntercomRolesModel>(*index, departments, query, stations, overtaken);
            // On the window's thread the canvas measures the lines itself.
            if (!away) return std::make_shared<const Tables>(Tables{std::move(model), nullptr});
            // The model is given `overtaken` too and may have stopped partway, so it is dropped
            // rather than shown.
            if (overtaken()) return nullptr;
            auto guesses = std::make_shared<const std::vector<double>>(
                IntercomRolesCanvas::guesses(*model, metrics, overtaken));
            return std::make_shared<const Tables>(Tables{std::move(model), std::move(guesses)});
        },
        [this, query](const std::shared_ptr<const Tables>& tables) { showTables(*tables, query); });
}

void IntercomRolesView::showTables(const Tables& tables, const Query& query) {
    // The heading and the canvas still point to the previous model at this moment. Both must be
    // given the new one before control returns to the event loop and they can be painted.
    model_ = tables.model;
    heading_->setModel(model_.get());
    canvas_->setModel(model_.get(), tables.guesses);
    // The query of the tables on show; `asked_` may already be ahead of it while newer ones are
    // being made.
    query_ = query;
    tablesShown_ = true;
}

}  // namespace rigmere
