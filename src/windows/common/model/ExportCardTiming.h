#pragma once
#include <cstdint>
#include <optional>

namespace rigmere {

// When an export's card is on screen. A card that came and went within a
// fraction of a second would only flicker: it shows once the export has run
// for a while, and once shown it stays long enough to be read, also after
// its export has ended. A cancelled export's card goes at once: its going is
// all the user is told. Times are milliseconds of one steady clock.
class ExportCardTiming {
public:
    static constexpr int64_t showAfterMs = 500;
    static constexpr int64_t shownAtLeastMs = 1000;

    explicit ExportCardTiming(int64_t startedAt) : startedAt_(startedAt) {}

    // Shows the card from `now` on, however short the export has run so
    // far (the user closed its window, and the card tells what waits).
    void showFrom(int64_t now);
    // The export ended at `at`, done, failed or cancelled.
    void ended(int64_t at, bool cancelled);
    // Looks at the card at `now`: whether it is on screen (a card once
    // shown stays so until it is over).
    bool shownAt(int64_t now);
    // Whether the card has nothing more to show at `now` and goes.
    bool overAt(int64_t now) const;
    bool hasEnded() const { return endedAt_.has_value(); }

private:
    int64_t startedAt_;
    std::optional<int64_t> shownFrom_;
    std::optional<int64_t> endedAt_;
    bool cancelled_ = false;
};

}  // namespace rigmere
