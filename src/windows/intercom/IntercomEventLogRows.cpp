/*
 * Turns the model's chosen events into list rows: their heights, estimates and painting. Rows are
 * positions in the model's shown list, while measured heights and guesses are kept by event
 * position, so they survive a change of filters or order. An exact height comes from a quick width
 * check or a full layout and is remembered for one width at a time. An estimate prefers that
 * remembered height, then falls back on the guesses, which are made here on demand or handed over
 * through setGuesses.
 */
#include "windows/intercom/IntercomEventLogRows.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/TextChip.h"
#include "windows/common/Tone.h"
#include "windows/common/model/Utf16Range.h"

namespace rigmere {
namespace {

// A text as the log holds it: measured, or copied.
QString plain(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }


// The gap is added after the stamp is capped but before the minimum applies: a stamp 150 wide
// gives 162 and so a column of 178, one 200 wide gives 212, and the widest column is 320 + 12 =
// 332.
constexpr double minimumTimeWidth = 178, maximumTimeWidth = 320, timeGap = 12;

}  // namespace

IntercomEventLogRows::IntercomEventLogRows(const IntercomEventLogModel& model)
    : model_(model), time_(Faces::mono(11.5)), text_(Faces::sans(13)) {
    lineHeight_ = std::max(QFontMetricsF(text_).height(), QFontMetricsF(time_).height());
    guesser_.latin_ = LatinWidth::of(text_);
    guesser_.advance_ = QFontMetricsF(text_).averageCharWidth();
    // Stamps differ only in their offsets and fractions; in the mono face the
    // longest is the widest, so one measure covers the log.
    const std::string* longest = nullptr;
    // An empty log leaves `longest` null, so the stamp counts as 0 and the column takes its
    // minimum width.
    for (const auto& event : model_.log().events())
        if (!longest || event.stamp.size() > longest->size()) longest = &event.stamp;
    // A stamp is measured only as far as a time could reach: a hostile one
    // of any length is cut in its column.
    const double stamp =
        longest ? rigmere::textWidth(visiblePart(plain(IntercomEventLogModel::clock(*longest)), time_, maximumTimeWidth),
                                     time_)
                : 0;
    timeWidth_ = std::max(minimumTimeWidth, std::min(maximumTimeWidth, std::ceil(stamp)) + timeGap);
}

// Only the first call for an event at a given width pays for measuring. The cache is mutable
// because the list asks through a const interface.
double IntercomEventLogRows::height(int row, double width) const {
    const auto& shown = model_.shown();
    if (row < 0 || size_t(row) >= shown.size()) return 0;
    const size_t event = shown[size_t(row)];
    const auto& events = model_.log().events();
    // Wrapping depends on the width, so another width discards every height, not just this row's.
    // The starting width of -1 makes the first call fill the cache.
    if (width != heightsWidth_ || heights_.size() != events.size()) {
        heights_.assign(events.size(), -1.0f);
        heightsWidth_ = width;
    }
    if (heights_[event] >= 0) return heights_[event];
    const std::string& text = events[event].text;
    double content = lineHeight_;
    // A text whose quick width surely fits takes one line and skips the layout; one without a
    // quick width, or too near the limit, is laid out in full.
    const auto estimate = guesser_.latin_->estimate(text);
    if (!(estimate && LatinWidth::surelyFits(*estimate, textWidth(width)))) {
        ++laidOut_;
        const LaidText laid(rigmere::shownText(shownText(row)), text_, textWidth(width), mostRowLines);
        content = std::max(content, laid.height());
    }
    const float h = float(std::ceil(padY + content + padY));
    heights_[event] = h;
    return h;
}

double IntercomEventLogRows::estimate(int row, double width) const {
    const auto& shown = model_.shown();
    if (row < 0 || size_t(row) >= shown.size()) return 0;
    const size_t event = shown[size_t(row)];
    const auto& events = model_.log().events();
    if (width == heightsWidth_ && heights_.size() == events.size() && heights_[event] >= 0) return heights_[event];
    // While guesses are awaited none are made here, since that would read the whole log during a
    // single estimate.
    if (!guesses_ && !awaiting_) guesses_ = std::make_shared<const Guesses>(guesser_.of(model_.log()));
    int lines = 1;
    if (guesses_ && event < guesses_->size()) {
        const Guess& guess = (*guesses_)[event];
        // The text's whole width is wrapped as if it were one paragraph, and each break adds a
        // line: 900 wide in a column of 400 with 2 breaks gives 2 + 3 = 5 lines, before the cap
        // below.
        lines = int(guess.breaks) + std::max(1, int(std::ceil(guess.oneLine / textWidth(width))));
    }
    return std::ceil(padY + std::min(lines, mostRowLines) * lineHeight_ + padY);
}

void IntercomEventLogRows::setGuesses(std::shared_ptr<const Guesses> guesses) {
    guesses_ = std::move(guesses);
    awaiting_ = false;
}

IntercomEventLogRows::Guess IntercomEventLogRows::Guesser::of(const std::string& text) const {
    size_t breaks = 0, characters = 0;
    for (const char c : text) {
        breaks += c == '\n';
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so "é" followed by a line break counts
        // as one character and one break, not three characters.
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\n';
    }
    const auto latin = breaks ? std::nullopt : latin_->estimate(text);
    // Breaks are held at 65535 so that a huge count cannot wrap round to a small one in 16 bits.
    return {float(latin ? *latin : double(characters) * advance_), uint16_t(std::min<size_t>(breaks, UINT16_MAX))};
}

IntercomEventLogRows::Guesses IntercomEventLogRows::Guesser::of(const IntercomEventLog& log,
                                                               const std::function<bool()>& overtaken) const {
    Guesses out;
    out.reserve(log.events().size());
    for (const IntercomLogEvent& event : log.events()) {
        // Asked before the first event and then every 4096. Stopping early returns a shorter list,
        // which is why estimate checks the event's position against its size.
        if (overtaken && out.size() % 4096 == 0 && overtaken()) break;
        out.push_back(of(event.text));
    }
    return out;
}

// The row must be in range: unlike the height and text methods, this one indexes without a check.
void IntercomEventLogRows::paint(QPainter& painter, int row, const QRectF& rect, bool selected) const {
    const IntercomLogEvent& event = model_.log().events()[model_.shown()[size_t(row)]];
    if (selected) painter.fillRect(rect, Tone::faded(Tone::selection(), 0.18));
    painter.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1), Tone::faded(Tone::frameLine(), 0.10));

    // The parts stand on the text's first baseline.
    const double baseline = rect.top() + padY + QFontMetricsF(text_).ascent();
    double x = rect.left() + padX;
    LaidText(rigmere::shownText(ShownText::name(IntercomEventLogModel::clock(event.stamp))), time_, timeWidth_, 1)
        .paint(painter, QPointF(x, baseline - QFontMetricsF(time_).ascent()), Tone::inkContext());
    x += timeWidth_;
    const auto badge = IntercomEventLogModel::badge(event.level);
    if (badge != IntercomEventLogModel::Badge::none) {
        const bool error = badge == IntercomEventLogModel::Badge::error;
        const double chipAscent = QFontMetricsF(Faces::sans(10.5, Faces::Weight::semibold)).ascent() + 1;
        TextChip::paint(painter, QPointF(x, baseline - chipAscent), error ? ShownText("Error") : ShownText("Warning"),
                            error ? Tone::alarm() : Tone::warn(), true);
    }
    // The level column is passed over whether or not a badge was drawn, so the texts of all rows
    // start at the same x.
    x += levelWidth;
    const ShownText shown = shownText(row);
    // Font, width and line limit must match those in height, or the text would wrap differently
    // from the space measured for it. The highlight is found in the same shown text that is laid
    // out.
    const LaidText text(rigmere::shownText(shown), text_, textWidth(rect.width()), mostRowLines,
                        highlightRange(shown.text(), model_.query()));
    text.paint(painter, QPointF(x, baseline - QFontMetricsF(text_).ascent()), event.level >= 2 ? Tone::alarm() : Tone::ink());
}

ShownText IntercomEventLogRows::shownText(int row) const {
    if (row < 0 || size_t(row) >= model_.shown().size()) return {};
    return ShownText::lines(model_.log().events()[model_.shown()[size_t(row)]].text);
}

QString IntercomEventLogRows::copyText(int row) const {
    if (row < 0 || size_t(row) >= model_.shown().size()) return {};
    return plain(model_.log().events()[model_.shown()[size_t(row)]].text);
}

}  // namespace rigmere
