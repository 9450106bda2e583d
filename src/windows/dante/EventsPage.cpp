/*
 * Builds the events page and keeps its widgets in step with one model. A handler for a click or an
 * edit changes the model and then calls sync(), which writes the state back into the header,
 * strip, episode column, filters and table. Widgets whose signals also fire on such writes are
 * held off by quiet_ meanwhile, so a write does not return as a new choice. Parts that depend on
 * the log source are rebuilt only when the source has moved; the table is refreshed on every pass.
 * Showing the page applies the render cue to the model first, then syncs.
 */
#include "windows/common/ShownSentence.h"
#include "windows/common/MenuItems.h"
#include "windows/common/SegmentedPicker.h"
#include "windows/dante/EventsPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/FieldEscape.h"
#include "windows/common/LaidText.h"
#include "windows/common/TileFlowLayout.h"
#include "windows/common/ToneLabel.h"
#include "windows/dante/EpisodeList.h"
#include "windows/dante/EventTones.h"
#include "windows/dante/EventsTable.h"

namespace rigmere {

namespace {

// The byte count goes along, so a text with a NUL inside is converted whole.
QString qs(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
// A text from the file on a button or in a menu: "&" would read as a shortcut mark.

// The widest the device menu's label grows, in points.
constexpr double mostDeviceLabel = 200;

// Microseconds since the system clock's epoch, the unit Instant is filled with here; used when the
// constructor is given no clock.
Instant systemNow() {
    using namespace std::chrono;
    return Instant{duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()};
}

// One kind's toggle: a dot in the kind's colour and "<title> <count>", on a
// small button face that shows whether the kind is in the table.
class KindToggle : public QAbstractButton {
public:
    // The size is fixed from the text given here, so a later setText() would not widen the button.
    // Across go the pad 7, the dot 7, the gap 5, the text and the pad 7: a text 40.2 wide gives
    // 66.2, rounded up to 67 so the last letter is not cut.
    KindToggle(const QString& text, EventTone tone) : tone_(tone) {
        setText(text);
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        const QFontMetricsF metrics(font11());
        setFixedSize(int(std::ceil(padX + 7 + 5 + metrics.horizontalAdvance(text) + padX)),
                     int(std::ceil(metrics.height() + 6)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Half a pixel in on each side, so the outline of width 1 covers whole pixels and stays
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Tone::faded(Tone::frameLine(), isChecked() ? 0.6 : 0.3), 1));
        painter.setBrush(isChecked() ? Tone::faded(Tone::selection(), 0.14) : QColor(Qt::transparent));
        painter.drawRoundedRect(box, 4, 4);
        // One alpha for dot and title: a kind that is switched off fades as a whole but keeps its
        // hue.
        const double alpha = isChecked() ? 1.0 : 0.45;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Tone::faded(colourOf(tone_), alpha));
        painter.drawEllipse(QRectF(padX, height() / 2.0 - 3.5, 7, 7));
        painter.setFont(font11());
        painter.setPen(Tone::faded(Tone::ink(), alpha));
        const QFontMetricsF metrics(font11());
        // drawText() at a point takes the baseline, so the ascent is added to the top of the
        // centred line. The x of 7 + 7 + 5 = 19 must match the sum in the constructor.
        painter.drawText(QPointF(padX + 7 + 5, (height() - metrics.height()) / 2 + metrics.ascent()), text());
    }

private:
    static constexpr double padX = 7;
    static QFont font11() { return face(11, Faces::Weight::regular); }
    EventTone tone_;
};

// Returned without a parent: the caller has to put it in a layout, which gives it one.
// Auto-default is off so that Enter in a dialog does not press it.
QPushButton* linkButton(const char* title) {
    auto* link = new QPushButton(QString::fromUtf8(title));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(face(11, Faces::Weight::regular));
    link->setAutoDefault(false);
    link->setStyleSheet("QPushButton { border: none; padding: 0; color: palette(link); }");
    return link;
}

}  // namespace

// The model is built before the body runs, since the builders below read its sources, captions and
// lists. The callbacks are moved into members here, so the body has to use open_ and openItem_,
// not the emptied parameters.
EventsPage::EventsPage(const PresetIndex& index, const Query& query, Open open, OpenItem openItem, CueSource cue,
                       TimelineStrip::Clock clock, QWidget* parent)
    : QWidget(parent), model_(index, query), open_(std::move(open)), openItem_(std::move(openItem)), cue_(std::move(cue)) {
    if (!clock) clock = systemNow;
    shownSource_ = model_.state().source;

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildHeader());
    page->addWidget(new Divider);
    page->addWidget(buildStrip(std::move(clock)));
    page->addWidget(new Divider);

    auto* work = new QHBoxLayout;
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    episodes_ = new EpisodeList(model_);
    // The column calls this after a choice; the strip and the table learn of it only through
    // sync().
    episodes_->onChoice = [this] { sync(); };
    work->addWidget(episodes_);
    work->addWidget(new Divider(nullptr, Qt::Vertical));

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(buildFilters());
    right->addWidget(new Divider);
    table_ = new EventsTable(model_, open_, openItem_);
    table_->onFilterChanged = [this] { sync(); };
    right->addWidget(table_, 1);
    work->addLayout(right, 1);
    page->addLayout(work, 1);

    // Has to come last: it writes to widgets made by all the builders above, and without it the
    // captions, kind toggles and count would stay empty.
    sync();
}

EventsPage::~EventsPage() = default;

// The caption row is left with only a stretch in it; sync() puts the labels in front, as they
// depend on the source.
QWidget* EventsPage::buildHeader() {
    auto* header = new QWidget;
    auto* stack = new QVBoxLayout(header);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(6);

    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    auto* title = new ToneLabel(EventsPageModel::title, face(24, Faces::Weight::semibold), Tone::ink);
    first->addWidget(title, 0, Qt::AlignBottom);
    capture_ = new ToneLabel(model_.captureLine(), QApplication::font(), Tone::inkContext);
    // A long capture line wraps beside the picker rather than run under it.
    capture_->setWordWrap(true);
    // Expanding together with the stretch of 1 below gives the line the room that the title and
    // picker leave over.
    capture_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    first->addWidget(capture_, 1, Qt::AlignBottom);

    auto* segments = new SegmentedPicker;
    sourcePicker_ = segments->group();
    // A segment's id is its index in sources(). The click handler and sync() both rely on that, so
    // the order must not change between them.
    for (size_t i = 0; i < model_.sources().size(); ++i) segments->addSegment(model_.sources()[i].title, int(i));
    // idClicked comes from a click and not from setChecked(), so this handler needs no quiet_ test
    // when sync() checks a segment.
    connect(sourcePicker_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id < 0 || size_t(id) >= model_.sources().size()) return;
        model_.chooseSource(model_.sources()[size_t(id)].key);
        sync();
    });
    first->addWidget(segments, 0, Qt::AlignVCenter);
    stack->addLayout(first);

    captionRow_ = new QHBoxLayout;
    captionRow_->setSpacing(14);
    captionRow_->addStretch(1);
    stack->addLayout(captionRow_);
    return header;
}

// The strip gets the addresses of the model's event and episode lists, not copies, and asks for
// the chosen episode through a function. After a change it therefore only needs changed(), which
// sync() calls; the model must keep those two objects where they are.
QWidget* EventsPage::buildStrip(TimelineStrip::Clock clock) {
    auto* ground = new QWidget;
    ground->setAutoFillBackground(false);
    auto* box = new QVBoxLayout(ground);
    box->setContentsMargins(8, 6, 8, 0);
    TimelineStrip::Source source;
    source.events = &model_.all();
    source.episodes = &model_.episodes();
    source.selected = [this] { return model_.state().episode; };
    strip_ = new TimelineStrip(std::move(source), std::move(clock));
    strip_->setFixedHeight(64);
    // An empty id is passed on as it stands and leaves the page with no episode chosen.
    strip_->onSelect = [this](std::optional<int64_t> id) {
        model_.setEpisode(id);
        sync();
    };
    box->addWidget(strip_);
    return ground;
}

QWidget* EventsPage::buildFilters() {
    auto* bar = new QWidget;
    auto* stack = new QVBoxLayout(bar);
    stack->setContentsMargins(12, 8, 12, 8);
    stack->setSpacing(6);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    filter_ = new QLineEdit;
    filter_->setPlaceholderText(QString::fromUtf8(EventsPageModel::filterPrompt));
    filter_->setClearButtonEnabled(true);
    FieldEscape::install(filter_, FieldEscape::Text::cleared);
    // The field takes the room first, up to its 360 points; at the window's
    // least width the row has less than that beside the episode list, and
    // the field gives way before the controls would be drawn over it.
    filter_->setMaximumWidth(360);
    // The field's stretch of 100 against 1 for the gap after the checkboxes lets it grow first;
    // once it reaches 360, the gap takes the rest.
    filter_->setMinimumWidth(160);
    // textChanged also fires for setText(), so the quiet_ test keeps the write in sync() from
    // starting another sync().
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (quiet_) return;
        model_.setText(text.toStdString());
        sync();
    });
    first->addWidget(filter_, 100);

    deviceMenu_ = new QMenu(this);
    // Filled at each opening rather than in sync(), so the entries match the model at that moment
    // and a change of source needs no extra step here.
    connect(deviceMenu_, &QMenu::aboutToShow, this, [this] { fillDeviceMenu(); });
    deviceButton_ = new QToolButton;
    deviceButton_->setPopupMode(QToolButton::InstantPopup);
    deviceButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    deviceButton_->setMenu(deviceMenu_);
    first->addWidget(deviceButton_);

    alarmsOnly_ = new QCheckBox(QString::fromUtf8(EventsPageModel::alarmsOnly));
    // toggled fires for setChecked() as well as for a click, hence the quiet_ test here and in the
    // next box.
    connect(alarmsOnly_, &QCheckBox::toggled, this, [this](bool on) {
        if (quiet_) return;
        model_.setProblemsOnly(on);
        sync();
    });
    first->addWidget(alarmsOnly_);
    newestFirst_ = new QCheckBox(QString::fromUtf8(EventsPageModel::newestFirstTitle));
    connect(newestFirst_, &QCheckBox::toggled, this, [this](bool on) {
        if (quiet_) return;
        model_.setNewestFirst(on);
        sync();
    });
    first->addWidget(newestFirst_);
    first->addStretch(1);
    count_ = new ToneLabel(ShownText(), QApplication::font(), Tone::inkContext);
    first->addWidget(count_);
    stack->addLayout(first);

    // The toggles wrap onto more rows when the bar is too narrow for them.
    kindRow_ = new TileFlowLayout(nullptr, 6, 6);
    // Made once and kept: rebuildKinds() only moves the two links behind the new toggles, so their
    // connections hold for the page's life.
    allKinds_ = linkButton(EventsPageModel::allKindsTitle);
    connect(allKinds_, &QAbstractButton::clicked, this, [this] {
        model_.allKinds();
        sync();
    });
    noKind_ = linkButton(EventsPageModel::noKindTitle);
    connect(noKind_, &QAbstractButton::clicked, this, [this] {
        model_.noKinds();
        sync();
    });
    kindRow_->addWidget(allKinds_);
    kindRow_->addWidget(noKind_);
    stack->addLayout(kindRow_);
    return bar;
}

// Emptied first, or every opening would add the whole list again.
void EventsPage::fillDeviceMenu() {
    deviceMenu_->clear();
    // An empty device name stands for no device filter.
    connect(addMenuItem(*deviceMenu_, EventsPageModel::everyDevice), &QAction::triggered, this, [this] {
        model_.setDevice({});
        sync();
    });
    deviceMenu_->addSeparator();
    // Each handler keeps its own copy of the name, because the item is not to be relied on once
    // this function has returned and the choice comes later.
    for (const auto& item : model_.deviceItems()) {
        // The model words the item, the device's names through their step.
        connect(addMenuItem(*deviceMenu_, Sentence::worded(item.title.text())), &QAction::triggered, this, [this, name = item.name] {
            model_.setDevice(name);
            sync();
        });
    }
}

// Called from sync() when the source has moved. The old buttons leave the layout at once but are
// deleted only when control is back in the event loop, so a signal still being handled does not
// lose its sender.
void EventsPage::rebuildKinds() {
    for (QAbstractButton* button : kindButtons_) {
        kindRow_->removeWidget(button);
        button->deleteLater();
    }
    kindButtons_.clear();
    // The toggles come first, "All kinds" and "None" after them.
    kindRow_->removeWidget(allKinds_);
    kindRow_->removeWidget(noKind_);
    // kindButtons_ takes the order of kindToggles(); sync() pairs the two by index when it sets
    // the checks. New buttons start unchecked and get their state there.
    for (const auto& toggle : model_.kindToggles()) {
        auto* button = new KindToggle(shownText(toggle.title), toggle.tone);
        connect(button, &QAbstractButton::toggled, this, [this, kind = toggle.kind](bool on) {
            if (quiet_) return;
            model_.setKind(kind, on);
            sync();
        });
        kindRow_->addWidget(button);
        kindButtons_.push_back(button);
    }
    kindRow_->addWidget(allKinds_);
    kindRow_->addWidget(noKind_);
}

// The table's marks are painted from the model's query, so the sync() is needed for them to follow
// the new one.
void EventsPage::setQuery(Query query) {
    model_.setQuery(std::move(query));
    sync();
}

// Left to right as shown, since sync() inserts each label at its own index.
std::vector<QString> EventsPage::captions() const {
    std::vector<QString> out;
    for (const DraftLabel* label : captionLabels_) out.push_back(label->text());
    return out;
}

// quiet_ must hold until the last widget is written, so nothing in between may return early or
// call sync() again: an inner call would clear the flag too soon.
void EventsPage::sync() {
    quiet_ = true;
    // The constructor has already stored the source, so the comparison alone would find no move on
    // the first run; built_ makes that run build the captions and kinds.
    const bool sourceMoved = !built_ || shownSource_ != model_.state().source;
    built_ = true;
    shownSource_ = model_.state().source;
    const auto& state = model_.state();

    if (sourceMoved) {
        for (DraftLabel* label : captionLabels_) {
            captionRow_->removeWidget(label);
            label->deleteLater();
        }
        captionLabels_.clear();
        auto add = [&](const ShownText& text, Tone::Choice tone) {
            auto* label = new DraftLabel(text, tone);
            // The number of labels so far is the next index, which keeps them in order and ahead
            // of the closing stretch.
            captionRow_->insertWidget(int(captionLabels_.size()), label);
            captionLabels_.push_back(label);
        };
        add(model_.linesCaption(), Tone::inkFaint);
        if (auto leader = model_.leaderCaption()) add(*leader, Tone::inkFaint);
        if (auto late = model_.outOfSyncCaption()) add(*late, Tone::warn);
        rebuildKinds();
        episodes_->episodesChanged();
    } else {
        episodes_->choiceChanged();
    }
    // The source can also change without a click, through the cue in showEvent(), so the picker is
    // set from the state each time.
    for (size_t i = 0; i < model_.sources().size(); ++i)
        if (model_.sources()[i].key == state.source) sourcePicker_->button(int(i))->setChecked(true);

    // Written only when it differs: setText() puts the cursor at the end, which would throw it
    // there at each letter typed in the middle of the text.
    if (filter_->text().toStdString() != state.text) filter_->setText(qs(state.text));
    // A device's name may be of any length: the label keeps to a bound, cut
    // with "…", and gives the name whole in its tip.
    const ShownText deviceLabel = model_.deviceLabel();
    const QString device = shownText(deviceLabel);
    // Cut before the "&" is doubled, so the width is measured on what is seen and a cut cannot
    // split a pair. "A&B" is set as "A&&B" and reads "A&B". The tip test also compares the
    // undoubled texts; otherwise such a name would get a tip without being cut.
    const QString shown = elidedLine(device, deviceButton_->font(), mostDeviceLabel);
    deviceButton_->setText(QString(shown).replace('&', QStringLiteral("&&")));
    CutTextTip::set(deviceButton_, shown == device ? ShownText() : deviceLabel);
    alarmsOnly_->setChecked(state.problemsOnly);
    newestFirst_->setChecked(state.newestFirst);
    const auto toggles = model_.kindToggles();
    // Bounded by both lists, so a difference in length leaves the extra buttons as they are.
    for (size_t i = 0; i < kindButtons_.size() && i < toggles.size(); ++i) kindButtons_[i]->setChecked(toggles[i].on);
    count_->setText(model_.countText());
    // The strip shows no filter, so typing or toggling a kind does not touch it. shownEpisode_ is
    // updated only after the comparison, or the change would go unseen.
    if (sourceMoved || shownEpisode_ != state.episode) strip_->changed();
    shownEpisode_ = state.episode;
    table_->rowsChanged();
    quiet_ = false;
}

void EventsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a window restored from its icon.
    // The cue is not applied again then, so the choices made on the page stay.
    if (event->spontaneous()) return;
    model_.shown(cue_ ? cue_() : RenderCue());
    sync();
}

void EventsPage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Tone::ground()); }

}  // namespace rigmere
