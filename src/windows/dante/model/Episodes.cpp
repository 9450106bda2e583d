/*
 * Cuts a log into bursts of events and words each burst in one line. Building walks the events
 * once, collecting a group until a long enough quiet, then closes the group into an episode with
 * its times, worst severity, devices and summary. The summary gathers device names into sets by
 * kind of event and sets those that went wrong against those that came back. Episodes hold
 * pointers to the events, so the log must stay in place while they are used. Severities and kinds
 * are mapped to colour names separately.
 */
#include "windows/dante/model/Episodes.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include "util/QuotedText.h"

namespace rigmere {

EventTone toneOfSeverity(int64_t severity) {
    if (severity >= 3) return EventTone::alarm;
    if (severity == 2) return EventTone::warn;
    if (severity == 1) return EventTone::selection;
    return EventTone::ok;
}

// The switch has no default, which lets a compiler warn when a new kind lacks a tone; the last
// return serves values outside the enum.
EventTone toneOf(LogEvent::Kind kind) {
    using K = LogEvent::Kind;
    switch (kind) {
        case K::muted:
        case K::syncLost:
        case K::error: return EventTone::alarm;
        case K::unmuted:
        case K::syncRegained: return EventTone::ok;
        case K::leaderChange: return EventTone::selection;
        case K::addressMismatch: return EventTone::warn;
        case K::info:
        case K::gateway: return EventTone::inkFaint;
    }
    return EventTone::inkFaint;
}

std::string Episode::durationText() const { return Episodes::durationText(duration()); }

namespace Episodes {

namespace {

using Events = std::vector<const LogEvent*>;

// The group must not be empty, as its first and last events are read at once. The id is passed in
// by build(), which knows the position.
Episode close(const Events& group, int64_t id) {
    Episode episode;
    episode.id = id;
    episode.start = group.front()->time();
    episode.end = group.back()->time();
    episode.events = group;
    std::unordered_set<std::string_view> taken;
    // Starts from a real event's severity, so the maximum below assumes nothing about the lowest
    // value.
    episode.severity = severity(group.front()->kind());
    for (const LogEvent* event : group) {
        episode.severity = std::max<int64_t>(episode.severity, severity(event->kind()));
        const std::string_view device = event->device();
        // The insertion succeeds just the first time a name is met, which keeps the devices
        // distinct and in order of appearance.
        if (!device.empty() && taken.insert(device).second) episode.devices.emplace_back(device);
    }
    episode.summary = summary(group);
    return episode;
}

// The noun brings its own leading space: 1 with " error" gives "1 error", while 0 and 3 give "0
// errors" and "3 errors".
ShownText plural(size_t count, const ShownText& noun) {
    return ShownText::number((long long)count) + noun + (count == 1 ? ShownText() : ShownText("s"));
}

// The names in "Device <name> is now clock leader" messages, in order.
std::vector<std::string> leaderNames(const Events& events) {
    static constexpr std::string_view phrase = "is now clock leader";
    static constexpr std::string_view before = "Device ";
    static constexpr std::string_view after = " is now clock leader";
    std::vector<std::string> names;
    for (const LogEvent* event : events) {
        if (event->kind() != LogEvent::Kind::leaderChange) continue;
        const std::string_view message = event->message();
        if (message.find(phrase) == std::string_view::npos) continue;
        const size_t from = message.find(before);
        const size_t to = message.find(after);
        // In "Device A1 is now clock leader" the first mark is at 0 and the second at 9, so 2
        // characters are taken from position 7. In "Device is now clock leader" the marks share a
        // space: the second is at 6, before 7, and the unsigned length would wrap round, so the
        // message is skipped.
        if (from == std::string_view::npos || to == std::string_view::npos || to < from + before.size()) continue;
        names.emplace_back(message.substr(from + before.size(), to - from - before.size()));
    }
    return names;
}

// "N lost sync, all regained" and its kin: devices that went one way, and
// how many of them came back.
ShownText wentAndCame(const std::unordered_set<std::string_view>& went,
                      const std::unordered_set<std::string_view>& came, const ShownText& wentWord,
                      const ShownText& all, const ShownText& still, const ShownText& none,
                      const ShownText& cameWord) {
    // With three devices gone and one of them back, the text is "3 lost sync, 2 still out".
    // Devices that came back without having gone are counted only when none went; with both sets
    // empty the result is empty and the caller drops it.
    auto count = [](size_t n) { return ShownText::number((long long)n); };
    if (went.empty()) return came.empty() ? ShownText() : count(came.size()) + cameWord;
    size_t both = 0;
    for (std::string_view device : went) both += came.count(device);
    ShownText piece = count(went.size()) + wentWord;
    if (both == went.size()) piece += all;
    else if (both > 0) piece += ", " + count(went.size() - both) + still;
    else piece += none;
    return piece;
}

}  // namespace

std::vector<Episode> build(const std::vector<const LogEvent*>& events, double gap) {
    std::vector<Episode> episodes;
    Events group;
    for (const LogEvent* event : events) {
        // The quiet is measured from the previous event, not from the burst's start, so a burst
        // may last far longer than the gap. With a gap of 60, events at 0, 50, 110 and 171 s have
        // quiets of 50, 60 and 61: the first three stay together and the fourth starts anew.
        if (!group.empty() && double(event->time().micros - group.back()->time().micros) / 1e6 > gap) {
            episodes.push_back(close(group, int64_t(episodes.size())));
            group.clear();
        }
        group.push_back(event);
    }
    // The last group has no later event to close it. An empty log leaves no group and so gives no
    // episodes.
    if (!group.empty()) episodes.push_back(close(group, int64_t(episodes.size())));
    return episodes;
}

std::vector<Episode> build(const std::vector<LogEvent>& events, double gap) {
    Events pointers;
    pointers.reserve(events.size());
    // The pointers lead into the caller's vector, so growing that vector later can invalidate the
    // episodes even while it still exists.
    for (const LogEvent& event : events) pointers.push_back(&event);
    return build(pointers, gap);
}

ShownText summary(const std::vector<const LogEvent*>& events) {
    using K = LogEvent::Kind;
    // Sets, so a device that loses sync five times in a burst counts once; errors, gateway lines
    // and notes are counted by event.
    std::unordered_set<std::string_view> lost, regained, muted, unmuted, offSubnet;
    size_t errors = 0, gateways = 0, notes = 0;
    bool anyLeader = false;
    for (const LogEvent* event : events) {
        const std::string_view device = event->device();
        switch (event->kind()) {
            case K::syncLost: lost.insert(device); break;
            case K::syncRegained: regained.insert(device); break;
            case K::muted: muted.insert(device); break;
            case K::unmuted: unmuted.insert(device); break;
            case K::addressMismatch: offSubnet.insert(device); break;
            case K::error: ++errors; break;
            case K::gateway: ++gateways; break;
            case K::info: ++notes; break;
            case K::leaderChange: anyLeader = true; break;
        }
    }

    // The leader's piece, when there is one, comes first and so opens the
    // line with its capital.
    std::vector<ShownText> pieces;
    // Leader changes whose message does not have the expected wording yield no name; they still
    // set anyLeader and get the general text.
    const auto names = leaderNames(events);
    if (!names.empty()) {
        std::vector<ShownText> shownNames;
        for (const std::string& name : names) shownNames.push_back(ShownText::name(name));
        pieces.push_back("Clock leader → " + ShownText::joined(shownNames, ", "));
    } else if (anyLeader) {
        pieces.emplace_back("Clock leader changed");
    }
    if (auto piece = wentAndCame(lost, regained, " lost sync", ", all regained", " still out", ", not regained",
                                 " regained sync");
        !piece.empty())
        pieces.push_back(std::move(piece));
    if (auto piece = wentAndCame(muted, unmuted, " muted", ", all unmuted", " still muted", ", not unmuted",
                                 " unmuted");
        !piece.empty())
        pieces.push_back(std::move(piece));
    if (!offSubnet.empty()) pieces.push_back(ShownText::number((long long)offSubnet.size()) + " off the subnet");
    if (errors > 0) pieces.push_back(plural(errors, " error"));
    // Gateway lines are mentioned only when nothing above was, and notes only when there are no
    // gateway lines either: 2 gateway lines and 5 notes read "2 gateway lines".
    if (pieces.empty() && gateways > 0) pieces.push_back(plural(gateways, " gateway line"));
    if (pieces.empty()) {
        if (notes == 0) return ShownText::number((long long)events.size()) + " lines";
        pieces.push_back(plural(notes, " note"));
    }

    return ShownText::joined(pieces, "; ");
}

std::string durationText(double seconds) {
    // Halves round away from zero.
    const double rounded = std::round(seconds);
    // Written as a negation so that NaN lands here too, along with negative values. 0.4 is an
    // instant; 0.5 rounds to "1 s".
    if (!(rounded >= 1)) return "an instant";
    // Capped before the conversion, because turning a double beyond the integer's range into
    // int64_t is undefined.
    const int64_t s = rounded > 9e15 ? int64_t(9e15) : int64_t(rounded);
    if (s < 60) return std::to_string(s) + " s";
    if (s < 3600) return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
    // Seconds are dropped from an hour on: 7325 gives 2 h, and the remaining 125 s give 2 min.
    // 3599.5 has already been rounded to 3600 and reads "1 h 0 min".
    return std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min";
}

}  // namespace Episodes
}  // namespace rigmere
