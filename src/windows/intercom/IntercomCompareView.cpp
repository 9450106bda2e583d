/*
 * Shows how the intercom differs from that of a chosen file: a bar to pick the file, its order and
 * an area, then a summary and a table of changes, or an invitation while there is no comparison.
 * Changes of the model, the area or the search all go through `refresh`, which builds a page model
 * and fills the widgets from it. The rows of a small comparison are chosen there; those of a large
 * one are chosen on `ReadQueue` by `chooseRows` and arrive through `showRows`. The count in
 * `chosen_` goes up whenever rows under way become outdated, and `shownDiff_` keeps alive the diff
 * that the table's rows point into.
 */
#include "windows/intercom/IntercomCompareView.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/Panels.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/StatTile.h"
#include "windows/common/TileFlowLayout.h"
#include "windows/common/ToneLabel.h"
#include "windows/intercom/IntercomChangeTableView.h"
#include "windows/intercom/IntercomHeading.h"
#include "windows/intercom/model/IntercomCompareModel.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {
namespace {

using Page = IntercomComparePageModel;
using W = Faces::Weight;

QString utf8(const char* s) { return QString::fromUtf8(s); }

// The chosen file's name on one line, cut in the middle when its box (160
// to 360 points) is too narrow.
class FileNameLabel : public ToneLabel {
public:
    // The least and greatest widths here are the same bounds that `sizeHint` clamps to.
    FileNameLabel() : ToneLabel(ShownText(), face(12.5, W::regular), Tone::ink) {
        setMinimumWidth(160);
        setMaximumWidth(360);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The font is set before cutting, since `elide` measures with it. The tooltip is emptied when
    // no file is chosen.
    void setName(const ShownText& name, bool chosen) {
        name_ = rigmere::shownText(name);
        setFont(face(12.5, chosen ? W::semibold : W::regular));
        CutTextTip::set(this, chosen ? name : ShownText());
        elide();
        updateGeometry();
    }
    // Measures the whole name, not the cut text, or a shortened label would never ask for its room
    // back. A name 200.3 wide asks for 203, one of 90 for 160 and one of 500 for 360.
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {std::clamp(int(std::ceil(metrics.horizontalAdvance(name_))) + 2, 160, 360), int(std::ceil(metrics.height()))};
    }
    const QString& name() const { return name_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        ToneLabel::resizeEvent(event);
        // Cuts again from `name_`, so a wider label brings back letters that were cut before.
        elide();
    }

private:
    // The name as set, through its step, cut in its middle.
    void elide() { QLabel::setText(elidedLine(name_, font(), width(), Qt::ElideMiddle)); }
    QString name_;
};

ToneLabel* line(const ShownText& text, const QFont& font, Tone::Choice tone) {
    auto* label = new ToneLabel(text, font, tone);
    // Wrapped, so a long sentence grows downwards instead of asking for more width than the page
    // has.
    label->setWordWrap(true);
    return label;
}

}  // namespace

IntercomCompareView::IntercomCompareView(IntercomCompareModel& model, std::function<void()> chooseFile,
                                         std::shared_ptr<const IntercomIndex> index, const Query& query,
                                         std::function<void(const IntercomItem&)> open, QWidget* parent)
    : QWidget(parent),
      model_(model),
      index_(std::move(index)),
      targets_(std::make_shared<const IntercomChangeTargets>(*index_)),
      query_(query) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* headingBox = new QWidget;
    auto* headingLayout = new QVBoxLayout(headingBox);
    headingLayout->setContentsMargins(16, 14, 16, 8);
    heading_ = new IntercomHeading(Page::title, Page::subtitle, 140);
    headingLayout->addWidget(heading_);
    page->addWidget(headingBox);

    auto* bar = new QWidget;
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 0, 16, 10);
    barLayout->setSpacing(12);
    barLayout->addWidget(new ToneLabel(Page::compareWith, face(12.5, W::regular), Tone::inkContext));
    auto* file = new FileNameLabel;
    file_ = file;
    barLayout->addWidget(file_);
    choose_ = new QPushButton(utf8(Page::choose));
    choose_->setAutoDefault(false);
    barLayout->addWidget(choose_);
    order_ = new QComboBox;
    order_->addItem(utf8(Page::otherOlder));
    order_->addItem(utf8(Page::otherNewer));
    order_->setFixedWidth(220);
    barLayout->addWidget(order_);
    barLayout->addStretch(1);
    // Left empty here; `refresh` fills it with the areas of each comparison.
    areas_ = new QComboBox;
    areas_->setFixedWidth(170);
    barLayout->addWidget(areas_);
    page->addWidget(bar);
    page->addWidget(new Divider);

    body_ = new QStackedWidget;
    // The invitation, centred in the whole body.
    auto* invitation = new QWidget;
    auto* inviteColumn = new QVBoxLayout(invitation);
    inviteColumn->setSpacing(10);
    inviteColumn->addStretch(1);
    auto* inviteTitle = new ToneLabel(Page::inviteTitle, face(17, W::semibold), Tone::ink);
    inviteTitle->setAlignment(Qt::AlignHCenter);
    inviteColumn->addWidget(inviteTitle);
    auto* inviteText = new ToneLabel(Page::inviteText, face(12.5, W::regular), Tone::inkContext);
    inviteText->setAlignment(Qt::AlignHCenter);
    inviteColumn->addWidget(inviteText);
    invite_ = new QPushButton(utf8(Page::chooseFile));
    invite_->setAutoDefault(false);
    inviteColumn->addWidget(invite_, 0, Qt::AlignHCenter);
    inviteColumn->addStretch(1);
    // The order of adding counts: the invitation is entry 0 and the comparison entry 1, and
    // `refresh` switches between them by number.
    body_->addWidget(invitation);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content follows the page's width (tiles flow, the table's shared
    // columns give way), so it never scrolls sideways.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    summary_ = new QWidget;
    summaryLayout_ = new QVBoxLayout(summary_);
    summaryLayout_->setContentsMargins(0, 0, 0, 0);
    summaryLayout_->setSpacing(12);
    column->addWidget(summary_);
    // Takes the place of the table when the comparison finds nothing; `refresh` shows one or the
    // other.
    identical_ = new ToneLabel(Page::noDifferences, face(14, W::medium), Tone::ink);
    identical_->setContentsMargins(0, 20, 0, 20);
    identical_->setWordWrap(true);
    column->addWidget(identical_);
    table_ = new IntercomChangeTableView;
    table_->open = std::move(open);
    column->addWidget(table_);
    column->addStretch(1);
    scroll_->setWidget(content);
    scroll_->setAutoFillBackground(false);
    body_->addWidget(scroll_);
    page->addWidget(body_, 1);

    connect(choose_, &QPushButton::clicked, this, [chooseFile] {
        if (chooseFile) chooseFile();
    });
    connect(invite_, &QPushButton::clicked, this, [chooseFile] {
        if (chooseFile) chooseFile();
    });
    // `activated` comes only from the user's choice, so the `setCurrentIndex` calls in `refresh`
    // do not come back here. Index 0 is the "older" entry, added first above.
    connect(order_, &QComboBox::activated, this, [this](int index) { model_.setOtherIsOlder(index == 0); });
    connect(areas_, &QComboBox::activated, this, [this](int index) {
        if (page_ && index >= 0 && size_t(index) < page_->areas.size()) setArea(page_->areas[size_t(index)].area);
    });

    // Comes last because it touches the widgets made above; true makes it fill the summary as
    // well.
    refresh(true);
}

// False leaves the summary tiles and lines as they are, and lets a large comparison keep its rows
// until the new ones come.
void IntercomCompareView::setQuery(const Query& query) {
    if (query == query_) return;
    query_ = query;
    refresh(false);
}

void IntercomCompareView::setArea(std::optional<IntercomChangeArea> area) {
    if (area == area_) return;
    area_ = area;
    refresh(false);
}

// Also right when only a message came: `refresh` tells by the diff's pointer whether the
// comparison itself is another one.
void IntercomCompareView::modelChanged() { refresh(true); }

// `comparisonChanged` is true when the model may have changed, false for a new area or search. The
// pointer from `sharedDiff` must not be null; what it points to is empty when there is nothing to
// compare.
void IntercomCompareView::refresh(bool comparisonChanged) {
    const auto diff = model_.sharedDiff();
    const bool chosenHere = !*diff || (*diff)->changes.size() <= Page::rowsChosenAtOnceUpTo;
    bool rowsWanted = false;
    if (chosenHere) {
        // An answer still under way is for another comparison.
        ++*chosen_;
        page_.emplace(model_, *targets_, area_, query_);
    } else if (!page_ || diff != shownDiff_) {
        // The rows are chosen away from the window; the rest shows now.
        ++*chosen_;
        // Made with no rows, so the heading, bar and summary can be filled now while the rows are
        // still being chosen.
        page_.emplace(model_, query_, std::vector<IntercomComparePageModel::Row>());
        rowsWanted = true;
    } else if (!comparisonChanged) {
        // The rows shown stay until those of the new area or search come.
        ++*chosen_;
        // The return skips the rest on purpose: the table and `page_` stay as they are until
        // `showRows` replaces both.
        chooseRows();
        return;
    } else {
        // The same diff (a message came): the table's rows, and those under way, stay.
        const Query chosenFor = page_->query;
        page_.emplace(model_, chosenFor, std::vector<IntercomComparePageModel::Row>());
    }
    // The diff the table's rows point into lives until they have been replaced.
    const auto previous = std::exchange(shownDiff_, diff);
    const Page& page = *page_;
    heading_->setCounts(page.count ? *page.count : ShownText());
    static_cast<FileNameLabel*>(file_)->setName(page.fileName, page.fileChosen);
    order_->setCurrentIndex(page.otherIsOlder ? 0 : 1);
    order_->setEnabled(page.orderEnabled);

    // Entries keep the order of `page.areas`, since the handler of `areas_` looks the chosen one
    // up by its position.
    areas_->clear();
    int current = -1;
    for (size_t i = 0; i < page.areas.size(); ++i) {
        areas_->addItem(shownText(page.areas[i].title));
        if (page.areas[i].area == area_) current = int(i);
    }
    // An area the comparison no longer has stays chosen, with no entry to show it.
    areas_->setCurrentIndex(current);
    areas_->setEnabled(page.areaEnabled);

    body_->setCurrentIndex(page.hasComparison ? 1 : 0);
    if (page.hasComparison) {
        // The tiles and lines are made anew only here, not at each letter typed in the search.
        if (comparisonChanged) fillSummary();
        identical_->setVisible(page.identical);
    }
    if (chosenHere) {
        table_->setVisible(page.hasComparison && !page.identical);
        // The rows are moved out, so from here on the table has them and `page_->rows` is not to
        // be read.
        table_->setRows(std::move(page_->rows), query_);
    } else if (rowsWanted) {
        // No row of another comparison meanwhile: the table waits for its own.
        table_->setVisible(false);
        // Emptying the table also drops the rows that point into the previous diff, which may go
        // when this function returns.
        table_->setRows({}, query_);
        chooseRows();
    }
    // The message stays in the model until the alert is closed, and `refresh` may run several
    // times meanwhile; the flag keeps it to one alert.
    if (model_.errorMessage() && !alertOpen_) {
        alertOpen_ = true;
        // After the change that brought the message has been handled.
        QTimer::singleShot(0, this, [this] { showError(); });
    }
}

// Callers raise `chosen_` first, so `asked` is the number of this request. If it is 5 and another
// letter is typed, the count becomes 6, and the rows of request 5 are dropped even if they are
// finished.
void IntercomCompareView::chooseRows() {
    const uint64_t asked = *chosen_;
    ReadQueue::runFor(
        this,
        [this, diff = model_.sharedDiff(), targets = targets_, index = index_, area = area_, query = query_,
         older = model_.otherIsOlder(), guesser = table_->guesser(), latest = chosen_, asked]() -> ReadQueue::Then {
            const auto overtaken = [&] { return *latest != asked; };
            if (overtaken() || !*diff) return {};
            // Shared pointers, so that copying the returned step does not copy the rows.
            // `overtaken` goes along to let the choosing and the guessing stop early.
            auto rows = std::make_shared<std::vector<IntercomComparePageModel::Row>>(
                IntercomComparePageModel::rowsOf(**diff, *targets, area, query, older, overtaken));
            auto guesses = std::make_shared<std::vector<IntercomChangeTableView::RowGuess>>(
                guesser.guesses(*rows, overtaken));
            return [this, rows, guesses, latest, asked] {
                // A newer comparison bumps the count: these rows point into the one shown.
                if (*latest == asked) showRows(std::move(*rows), std::move(*guesses));
            };
        },
        ReadQueue::Lane::pages);
}

// Runs only for the latest request, so `query_` is still the search these rows were chosen for,
// and the page takes it on now together with them.
void IntercomCompareView::showRows(std::vector<IntercomComparePageModel::Row> rows,
                                   std::vector<IntercomChangeTableView::RowGuess> guesses) {
    page_.emplace(model_, query_, std::vector<IntercomComparePageModel::Row>());
    table_->setVisible(!page_->identical);
    table_->setRows(std::move(rows), query_, std::move(guesses));
}

// Replaces the whole summary from `page_`, which must be set.
void IntercomCompareView::fillSummary() {
    while (QLayoutItem* item = summaryLayout_->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so both are dealt with. The widget is
        // hidden at once because `deleteLater` waits for the event loop and the old tiles would
        // show beside the new ones.
        if (QWidget* child = item->widget()) {
            child->hide();
            child->deleteLater();
        }
        delete item;
    }
    const Page& page = *page_;
    // Seven tiles are wider than the page at the window's least width: they
    // go on in a second row rather than push the page sideways.
    auto* tiles = new QWidget;
    auto* tileRows = new TileFlowLayout(tiles, 10, 10);
    for (const auto& tile : page.tiles)
        tileRows->addWidget(new StatTile(tile.value, tile.caption, tile.warn, false));
    summaryLayout_->addWidget(tiles);

    auto* lines = new QWidget;
    auto* lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(3);
    lineColumn->addWidget(line(page.olderLine, face(12, W::regular), Tone::inkContext));
    lineColumn->addWidget(line(page.newerLine, face(12, W::regular), Tone::inkContext));
    // The warning and the note on what is not listed get a line only when the page has them, so no
    // blank line is left.
    if (page.warning) lineColumn->addWidget(line(*page.warning, face(12, W::medium), Tone::warn));
    if (page.notListed) lineColumn->addWidget(line(*page.notListed, face(12, W::regular), Tone::inkContext));
    summaryLayout_->addWidget(lines);
}

void IntercomCompareView::showError() {
    const auto& message = model_.errorMessage();
    // The message may have been cleared between the timer's start and now. The flag must drop here
    // too, or no later message would get an alert.
    if (!message) {
        alertOpen_ = false;
        return;
    }
    AlertRequest alert{Page::alertTitle, *message, AlertRequest::Style::warning, {"OK"}};
    // The page may be closed while the alert is up; the answer then does nothing.
    QPointer<IntercomCompareView> self(this);
    IntercomCompareModel* model = &model_;
    panels().alert(window(), std::move(alert), [self, model](int) {
        if (!self) return;
        // Lowered before the message is cleared, so a `refresh` that follows from the clearing can
        // already raise an alert for a new one.
        self->alertOpen_ = false;
        model->clearError();
    });
}

}  // namespace rigmere
