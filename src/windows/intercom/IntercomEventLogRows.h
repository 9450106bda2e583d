#pragma once
#include <QFont>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "windows/common/LatinWidth.h"
#include "windows/common/VirtualList.h"
#include "windows/intercom/model/IntercomEventLogModel.h"

#include "util/ShownText.h"

namespace rigmere {

// The event list's rows: one per event shown, painted on demand. An event's
// height is measured once per width and kept by the event, so a change of
// the filters only looks the heights up again; events not yet measured are
// estimated from what their text was read for once (its width on one line
// and its line breaks), so that a change of the filters over a long log
// estimates its rows without reading their text again. A long log's texts
// are read away from the window: until then its events are estimated one
// line high. A row shows at most `mostRowLines` lines of its text, the last
// cut with "…", whatever the text's length.
class IntercomEventLogRows : public VirtualListRows {
public:
    // What an event's estimate is made from at any width: its text's width
    // on one line (its characters at the mean advance where the quick widths
    // know none) and its own line breaks.
    struct Guess {
        float oneLine = 0;
        uint16_t breaks = 0;
    };
    using Guesses = std::vector<Guess>;  // by event position
    // The guesses of the text face: a value that may be used on any thread.
    class Guesser {
    public:
        Guess of(const std::string& text) const;
        // Every event's; gives up (with what it has) once `overtaken` says so.
        Guesses of(const IntercomEventLog& log, const std::function<bool()>& overtaken = {}) const;

    private:
        friend class IntercomEventLogRows;
        std::shared_ptr<const LatinWidth> latin_;
        double advance_ = 0;
    };

    explicit IntercomEventLogRows(const IntercomEventLogModel& model);

    int count() const override { return int(model_.shown().size()); }
    double height(int row, double width) const override;
    bool estimates() const override { return true; }
    double estimate(int row, double width) const override;
    void paint(QPainter& painter, int row, const QRectF& rect, bool selected) const override;

    const Guesser& guesser() const { return guesser_; }
    // The log's guesses are being made elsewhere: its events are one line
    // high until `setGuesses` (a short log's are made at its first estimate).
    void awaitGuesses() { awaiting_ = true; }
    void setGuesses(std::shared_ptr<const Guesses> guesses);

    // The event's text as the row shows it: its own line breaks kept, every
    // other control as U+FFFD.
    ShownText shownText(int row) const;
    // The event's text as written, for Copy.
    QString copyText(int row) const;

    // How many events were laid out to be measured, for the benchmark.
    long laidOut() const { return laidOut_; }

    static constexpr double levelWidth = 82, padX = 16, padY = 3.5;
    // The time column: wide enough for the longest stamp with its offset.
    double timeWidth() const { return timeWidth_; }

private:
    double textWidth(double width) const { return std::max(40.0, width - 2 * padX - timeWidth_ - levelWidth); }

    const IntercomEventLogModel& model_;
    QFont time_, text_;
    Guesser guesser_;
    double lineHeight_ = 0;
    double timeWidth_ = 0;
    mutable std::vector<float> heights_;  // by event position; negative: not measured at `heightsWidth_`
    mutable std::shared_ptr<const Guesses> guesses_;
    bool awaiting_ = false;
    mutable double heightsWidth_ = -1;
    mutable long laidOut_ = 0;
};

}  // namespace rigmere
