#include "windows/common/ExportProgressSheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "windows/common/CloseLater.h"
#include "windows/common/ExportJob.h"
#include "windows/common/Faces.h"
#include "windows/common/Sheets.h"
#include "windows/common/Tone.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/model/ExportCardTiming.h"
#include "windows/common/model/ExportProgressText.h"

namespace rigmere {

namespace {

constexpr int sheetWidth = 440;
constexpr int tickMs = 100;
const char* const sheetName = "exportProgressSheet";

// The bar: a track in the control boundary's tone, filled in the accent as
// far as the export has come; with no total known, a short run of the fill
// goes to and fro.
class Track : public QWidget {
public:
    Track() { setFixedHeight(6); }
    void setProgress(std::optional<double> fraction, int tick) {
        fraction_ = fraction;
        tick_ = tick;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = track.height() / 2;
        painter.setPen(QPen(Tone::controlBorder(), 1));
        painter.setBrush(Tone::cell());
        painter.drawRoundedRect(track, radius, radius);
        QRectF fill = track;
        if (fraction_) {
            fill.setWidth(track.width() * *fraction_);
        } else {
            const double run = track.width() * 0.25;
            const int steps = 20;
            const int at = tick_ % (2 * steps);
            const double phase = double(at < steps ? at : 2 * steps - at) / steps;
            fill = QRectF(track.left() + (track.width() - run) * phase, track.top(), run, track.height());
        }
        if (fill.width() <= 0) return;
        QPainterPath clip;
        clip.addRoundedRect(track, radius, radius);
        painter.setClipPath(clip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Tone::selection());
        painter.drawRect(fill);
    }

private:
    std::optional<double> fraction_;
    int tick_ = 0;
};

bool isPlainEscape(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Sees every Escape as it is pressed, before anything it is sent to: the
// system asks what has the keyboard whether it takes the key (a shortcut
// override) before the press itself goes out. An open drop-down list closes
// on that question, and its press then goes on to the window as if nothing
// had been open; so what was open is noted when the question is asked, and
// the press that follows belongs to it.
class EscapeWitness : public QObject {
public:
    static EscapeWitness& watching() {
        static auto* witness = [] {
            auto* made = new EscapeWitness(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(made);
            return made;
        }();
        return *witness;
    }
    // Whether the Escape being pressed now found something open that uses
    // it; asked once for each press.
    bool takenByWhatWasOpen() { return std::exchange(openAtPress_, false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !isPlainEscape(event)) return false;
        const bool open = QApplication::activePopupWidget() || QApplication::activeModalWidget() || QToolTip::isVisible();
        // A press is asked about first at its window, then at each widget
        // on the way up; a list closing on the way has been open all the same.
        if (watched->isWindowType())
            openAtPress_ = open;
        else
            openAtPress_ = openAtPress_ || open;
        return false;
    }

private:
    using QObject::QObject;
    bool openAtPress_ = false;
};

}  // namespace

class ExportProgressSheet::Card : public QWidget {
public:
    Card(ExportJob* job, std::string fileName, int64_t now)
        : job_(job), fileName_(std::move(fileName)), timing_(now) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        title_ = new ToneLabel(ShownText(), Faces::sans(13, Faces::Weight::medium), Tone::ink);
        title_->setFit(ToneLabel::Fit::elide);
        column->addWidget(title_);
        track_ = new Track;
        column->addWidget(track_);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        status_ = new ToneLabel(ShownText(), Faces::sans(11.5), Tone::inkContext);
        status_->setFit(ToneLabel::Fit::elide);
        row->addWidget(status_, 1);
        cancel_ = new QPushButton(QStringLiteral("Cancel"));
        // A click leaves the keyboard with the page; Tab reaches it.
        cancel_->setFocusPolicy(Qt::TabFocus);
        cancel_->setAutoDefault(false);
        connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
        row->addWidget(cancel_);
        column->addLayout(row);
        closing_ = new ToneLabel(ShownText(), Faces::sans(11.5), Tone::inkContext);
        closing_->setObjectName(QStringLiteral("closing"));
        closing_->setFit(ToneLabel::Fit::elide);
        closing_->setVisible(false);
        column->addWidget(closing_);
        setVisible(false);
    }

    bool cancellable() const { return job_ && !job_->cancelled() && cancel_->isEnabled(); }
    // Its export runs on toward its file.
    bool running() const { return job_ && !job_->cancelled(); }
    void cancel() {
        if (!job_) return;
        cancelled_ = true;
        job_->cancel();
        refresh(0);
        if (wasCancelled) wasCancelled();
    }
    std::function<void()> wasCancelled;
    // Its export has ended and is gone; the card shows its last state for
    // as long as it is due.
    void ended(int64_t now) {
        timing_.ended(now, cancelled_);
        cancel_->setEnabled(false);
    }
    // The user closed the window: the card shows at once and says the
    // window waits for the file.
    void closeAsked(int64_t now) {
        closeAsked_ = true;
        timing_.showFrom(now);
    }
    bool shownAt(int64_t now) { return timing_.shownAt(now); }
    bool overAt(int64_t now) const { return timing_.overAt(now); }
    void refresh(int tick) {
        if (!job_) return;
        const ExportProgressShown shown =
            ExportProgressShown::of(fileName_, job_->progress(), job_->cancelled(), closeAsked_);
        title_->setText(shown.title);
        status_->setText(shown.status);
        closing_->setText(shown.closing);
        closing_->setVisible(!shown.closing.empty());
        track_->setProgress(shown.fraction, tick);
        cancel_->setEnabled(!job_->cancelled());
    }

private:
    QPointer<ExportJob> job_;
    std::string fileName_;
    ExportCardTiming timing_;
    bool cancelled_ = false;
    bool closeAsked_ = false;
    ToneLabel* title_;
    ToneLabel* status_;
    ToneLabel* closing_;
    Track* track_;
    QPushButton* cancel_;
};

namespace {

ExportProgressSheet::Clock& givenClock() {
    static ExportProgressSheet::Clock given;
    return given;
}

int64_t now() {
    if (givenClock()) return givenClock()();
    static const QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

}  // namespace

void ExportProgressSheet::useClock(Clock given) { givenClock() = std::move(given); }

ExportProgressSheet::ExportProgressSheet(QWidget* window) : QWidget(window), ticks_(new QTimer(this)) {
    setObjectName(QString::fromLatin1(sheetName));
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 16);
    column->setSpacing(14);
    window->installEventFilter(this);
    ticks_->setInterval(tickMs);
    connect(ticks_, &QTimer::timeout, this, [this] { refresh(); });
    EscapeWitness::watching();
    watchKeys();
    setVisible(false);
}

// Escape belongs to what has the keyboard, and the sheet takes only the
// presses nothing else used. A key goes to an open drop-down list, menu,
// completer or panel rather than to the window under it, and from the
// widget with the keyboard up through its parents until one uses it (a text
// field does, FieldEscape): a press that reaches the window itself, with
// nothing open when it was pressed (EscapeWitness), was used by none. No
// shortcut is used for it, since a window's shortcut can take the key from
// a list open on top of the window.
void ExportProgressSheet::watchKeys() {
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (window == keysOf_) return;
    // The sheet's own parent keeps its filter for the resizes.
    if (keysOf_ && keysOf_ != parentWidget()) keysOf_->removeEventFilter(this);
    keysOf_ = window;
    if (window && window != parentWidget()) window->installEventFilter(this);
}

bool ExportProgressSheet::escapeAtWindow(QObject* watched, QEvent* event) const {
    return event->type() == QEvent::KeyPress && watched == keysOf_ && isPlainEscape(event);
}

ExportProgressSheet* ExportProgressSheet::of(QWidget* window) {
    if (!window) return nullptr;
    return window->findChild<ExportProgressSheet*>(QString::fromLatin1(sheetName), Qt::FindDirectChildrenOnly);
}

void ExportProgressSheet::follow(QWidget* window, ExportJob* job, const std::string& fileName) {
    if (!window || !job) return;
    ExportProgressSheet* sheet = of(window);
    if (!sheet) sheet = new ExportProgressSheet(window);
    auto* card = new Card(job, fileName, now());
    sheet->layout()->addWidget(card);
    sheet->cards_.emplace_back(card);
    // The sheet looks again at once when the export ends.
    connect(job, &QObject::destroyed, card, [sheet, card] {
        card->ended(now());
        sheet->refresh();
        sheet->closeWhenDone();
    });
    card->wasCancelled = [sheet] { sheet->closeWhenDone(); };
    sheet->refresh();
    sheet->ticks_->start();
}

std::vector<QWidget*> ExportProgressSheet::shownCards() const {
    std::vector<QWidget*> shown;
    for (const auto& card : cards_)
        if (card && card->isVisibleTo(this)) shown.push_back(card);
    return shown;
}

ExportProgressSheet::Card* ExportProgressSheet::meantCard() const {
    const QWidget* keyboard = QApplication::focusWidget();
    for (const auto& card : cards_)
        if (card && keyboard && card->isAncestorOf(keyboard) && card->cancellable()) return card;
    for (auto it = cards_.rbegin(); it != cards_.rend(); ++it)
        if (*it && (*it)->isVisibleTo(this) && (*it)->cancellable()) return *it;
    return nullptr;
}

void ExportProgressSheet::cancelMeant() {
    if (Card* card = meantCard()) card->cancel();
}

void ExportProgressSheet::refresh() {
    ++tick_;
    // The page may have been put in another window since.
    watchKeys();
    const int64_t at = now();
    bool any = false;
    for (auto& card : cards_) {
        if (!card) continue;
        if (card->overAt(at)) {
            card->hide();
            card->deleteLater();
            card = nullptr;
            continue;
        }
        const bool shown = card->shownAt(at);
        if (shown) card->refresh(tick_);
        card->setVisible(shown);
        any = any || shown;
    }
    std::erase_if(cards_, [](const QPointer<Card>& card) { return card.isNull(); });
    if (cards_.empty()) ticks_->stop();
    if (any != isVisible()) setVisible(any);
    if (any) {
        layout()->activate();
        resize(sheetWidth, layout()->sizeHint().height());
        place();
        raise();
    }
}

void ExportProgressSheet::place() {
    QWidget* window = parentWidget();
    if (!window) return;
    move(std::max(0, (window->width() - width()) / 2), 0);
}

bool ExportProgressSheet::holdsWindow() const {
    return std::any_of(cards_.begin(), cards_.end(), [](const QPointer<Card>& card) { return card && card->running(); });
}

void ExportProgressSheet::closeWhenDone() {
    if (!closeAsked_ || holdsWindow() || !keysOf_) return;
    // A failure is answered before the window goes.
    Sheets::whenNoneOver(keysOf_, [window = keysOf_] { closeLater(window); });
}

bool ExportProgressSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keysOf_ && event->type() == QEvent::Close && holdsWindow()) {
        // The export keeps its window and card on screen, so that it is seen
        // to end; the window goes then.
        closeAsked_ = true;
        const int64_t at = now();
        for (const QPointer<Card>& card : cards_)
            if (card && card->running()) card->closeAsked(at);
        refresh();
        event->ignore();
        return true;
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    if (watched == parentWidget() && event->type() == QEvent::ParentChange) watchKeys();
    if (escapeAtWindow(watched, event) && meantCard()) {
        const bool used = EscapeWitness::watching().takenByWhatWasOpen();
        // A tip showing over the window takes the Escape that closes it.
        if (QToolTip::isVisible()) {
            QToolTip::hideText();
            event->accept();
            return true;
        }
        if (used) return false;
        cancelMeant();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ExportProgressSheet::paintEvent(QPaintEvent*) {
    // A sheet hangs from the top edge: square above, rounded below.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, -6, -0.5, -0.5);
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.8), 1));
    painter.setBrush(Tone::cell());
    painter.drawRoundedRect(box, 6, 6);
}

}  // namespace rigmere
