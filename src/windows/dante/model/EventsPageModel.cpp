/*
 * Holds the state of an event log page and derives its lists from a capture's events in two
 * stages. Choosing a source runs the first: it collects that source's events and works out
 * episodes, counts, device choices and the stamp format. The second, refilter(), narrows those
 * events to the rows shown, and is all that a change of episode, text, device, kind, order or
 * query runs. Rows and episodes point at events in the snapshot, which must stay in place. The
 * remaining methods word these results for display.
 */
#include "windows/dante/model/EventsPageModel.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "live/LiveFmt.h"
#include "preset/Fmt.h"
#include "util/NaturalOrder.h"
#include "util/Text.h"
#include "windows/dante/model/CaseInsensitiveWords.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/ShownSnapshot.h"
#include "util/QuotedText.h"

namespace rigmere {

namespace {

constexpr std::string_view dayPattern = "HH:mm:ss";

struct KnownSource {
    const char* key;
    ShownText title;
};
// The order here is the order in which the sources are offered. Events of a source not listed get
// no entry of their own and are reached through "all".
const KnownSource knownSources[] = {
    {"events", "Event log"}, {"gateway", "Gateway"}, {"internal", "Internal"}, {"agent", "Agent"}};

ShownText plural(int64_t count, const ShownText& noun) {
    return ShownText::number(count) + noun + (count == 1 ? ShownText() : ShownText("s"));
}

bool sameDay(const CivilTime& a, const CivilTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Whether the events' local days number two or more. The first event's day
// is found once, as the instants its midnight and the next one's stand at;
// the rest are compared against those, without asking the zone again.
bool spanTwoDays(const std::vector<const LogEvent*>& events) {
    if (events.size() < 2) return false;
    const CivilTime first = time::toLocal(events.front()->time());
    const auto dayStart = time::fromLocal(CivilTime{first.year, first.month, first.day});
    const auto nextStart = time::fromLocal(CivilTime{first.year, first.month, first.day + 1});
    // The two bounds are trusted only after checks: the first event lies between them, the
    // microsecond before the second is still the same local day, and the second itself is not. Day
    // + 1 may run past the month's end, and a zone may shift its clock around midnight; if a check
    // fails, each event is converted by itself instead.
    const bool boundsHold = dayStart && nextStart && *dayStart <= events.front()->time() &&
                            events.front()->time() < *nextStart &&
                            sameDay(time::toLocal(Instant{nextStart->micros - 1}), first) &&
                            !sameDay(time::toLocal(*nextStart), first);
    for (const LogEvent* event : events) {
        const Instant t = event->time();
        if (boundsHold) {
            // The upper bound is excluded: an event stamped exactly at the next midnight belongs
            // to another day. Events earlier than the first one's day count too, as the log need
            // not be in time order.
            if (t < *dayStart || t >= *nextStart) return true;
        } else if (!sameDay(time::toLocal(t), first)) {
            return true;
        }
    }
    return false;
}

}  // namespace

EventsPageModel::Kinds EventsPageModel::everyKind() {
    Kinds kinds;
    kinds.fill(true);
    return kinds;
}

// Gives the slot of a kind in both the toggles and the counts, so the two arrays must be sized and
// read by allKinds. A kind not listed there would share slot 0.
size_t EventsPageModel::position(Kind kind) {
    for (size_t i = 0; i < LogEvent::allKinds.size(); ++i)
        if (LogEvent::allKinds[i] == kind) return i;
    return 0;
}

// Without a live capture the page works over empty_, so the methods below need no test for a
// missing snapshot.
EventsPageModel::EventsPageModel(const PresetIndex& index, Query query)
    : index_(index), snapshot_(index.live() ? *index.live() : empty_), query_(std::move(query)) {
    std::unordered_set<std::string_view> present;
    for (const LogEvent& event : snapshot_.events) present.insert(event.source());
    for (const KnownSource& known : knownSources)
        if (present.count(known.key)) sources_.push_back({known.key, known.title});
    // "All" is offered from two listed sources on, and goes last so that the front entry, which
    // shown() falls back on, is a single source.
    if (sources_.size() >= 2) sources_.push_back({"all", "All"});
    sourceChanged();
}

// The steps build on one another: episodes, counts and the day test read all_, and refilter()
// comes last because it reads both all_ and episodes_.
void EventsPageModel::sourceChanged() {
    all_.clear();
    all_.reserve(snapshot_.events.size());
    const bool every = state_.source == "all";
    for (const LogEvent& event : snapshot_.events)
        if (every || event.source() == state_.source) all_.push_back(&event);

    // Built before any filter applies, so the list of episodes and their ids stay the same while
    // the user narrows the rows.
    episodes_ = Episodes::build(all_, Episodes::pageGap);
    kindCounts_.fill(0);
    problems_ = 0;
    std::unordered_map<std::string_view, int64_t> perDevice;
    std::vector<std::string_view> firstSeen;
    for (const LogEvent* event : all_) {
        ++kindCounts_[position(event->kind())];
        if (event->isProblem()) ++problems_;
        if (event->device().empty()) continue;
        // The count is zero before the increment just at a device's first event, which puts each
        // name into the list once.
        if (perDevice[event->device()]++ == 0) firstSeen.push_back(event->device());
    }
    std::stable_sort(firstSeen.begin(), firstSeen.end(), [](std::string_view a, std::string_view b) {
        return naturalLess(a, b);
    });
    devicesSeen_.assign(firstSeen.begin(), firstSeen.end());
    // A message may name a device that logged nothing itself, so the index's names join those seen
    // in the log.
    std::vector<std::string_view> known(firstSeen.begin(), firstSeen.end());
    for (const Device& device : index_.devices()) known.push_back(device.name);
    quotedNames_ = NamesInText(known);
    deviceItems_.clear();
    deviceItems_.reserve(firstSeen.size());
    // A device with 12 events reads "Amp 1  (12)", beside the bare name that the filter compares.
    // The number covers the whole source, whatever filters are on.
    for (std::string_view name : firstSeen)
        deviceItems_.push_back(
            {std::string(name), ShownText::name(name) + "  (" + ShownText::number(perDevice[name]) + ")"});
    // Judged over all of the source's events rather than the rows, so the stamps do not change
    // format as filters change.
    spansDays_ = spanTwoDays(all_);
    refilter();
}

void EventsPageModel::refilter() {
    rows_.clear();
    std::unordered_set<int64_t> episodeIds;
    bool byEpisode = false;
    // The episode narrows the rows only if its id is found; an id that matches none leaves them
    // unfiltered by episode.
    if (state_.episode) {
        for (const Episode& episode : episodes_) {
            if (episode.id != *state_.episode) continue;
            byEpisode = true;
            episodeIds.reserve(episode.events.size());
            for (const LogEvent* event : episode.events) episodeIds.insert(event->id());
            break;
        }
    }
    const CaseInsensitiveWords words(Query::searched(state_.text));
    // An event must pass every test that is switched on. The page's own text may match the
    // message, the device or the kind's title; the window's query looks at the message and device
    // alone.
    for (const LogEvent* event : all_) {
        if (byEpisode && !episodeIds.count(event->id())) continue;
        if (!state_.kinds[position(event->kind())]) continue;
        if (!state_.device.empty() && event->device() != state_.device) continue;
        if (state_.problemsOnly && !event->isProblem()) continue;
        if (!words.isEmpty() && !words.isIn(event->message()) && !words.isIn(event->device()) &&
            !words.isIn(rigmere::title(event->kind())))
            continue;
        if (!query_.isEmpty() && !query_.matches(event->message()) && !query_.matches(event->device())) continue;
        rows_.push_back(event);
    }
    // Turns the log's order round without comparing times. The rows were rebuilt from all_ just
    // above, so they are not reversed twice.
    if (state_.newestFirst) std::reverse(rows_.begin(), rows_.end());
}

void EventsPageModel::shown(const RenderCue& cue) {
    // The source is settled before the cue is handled, because changing it rebuilds the episodes
    // the cue picks from.
    if (!sources_.empty() && std::none_of(sources_.begin(), sources_.end(),
                                          [&](const Source& s) { return s.key == state_.source; }))
        chooseSource(sources_.front().key);
    if (!cue.is(RenderCue::Cue::episode) || episodes_.empty()) return;
    const Episode* pick = &episodes_.front();
    // Picks the worst severity, then the most lines, then the earliest. For severity and lines of
    // (2, 9), (3, 4), (3, 7) and (3, 7) it takes the third: more lines beat the second, and the
    // equal fourth does not replace it.
    for (const Episode& episode : episodes_) {
        if (episode.severity > pick->severity ||
            (episode.severity == pick->severity && episode.count() > pick->count()))
            pick = &episode;
    }
    setEpisode(pick->id);
}

void EventsPageModel::chooseSource(const std::string& key) {
    if (key == state_.source) return;
    state_.source = key;
    // Episode ids restart at 0 for each source, so an id kept from the old one would mean a
    // different burst. The device goes as well, since the new source may not have it; text, kinds
    // and the other filters carry over.
    state_.episode.reset();
    state_.device.clear();
    sourceChanged();
}

void EventsPageModel::pressEpisode(int64_t id) {
    // Pressing the chosen episode again lets it go. An empty optional equals no id, so the first
    // press always chooses.
    setEpisode(state_.episode == id ? std::nullopt : std::optional<int64_t>(id));
}

void EventsPageModel::clearEpisode() { setEpisode(std::nullopt); }

// Like the setters below, it returns early on an unchanged value, which spares a pass over the
// whole source.
void EventsPageModel::setEpisode(std::optional<int64_t> id) {
    if (id == state_.episode) return;
    state_.episode = id;
    refilter();
}

void EventsPageModel::setText(std::string text) {
    if (text == state_.text) return;
    state_.text = std::move(text);
    refilter();
}

void EventsPageModel::setDevice(std::string device) {
    if (device == state_.device) return;
    state_.device = std::move(device);
    refilter();
}

void EventsPageModel::setProblemsOnly(bool on) {
    if (on == state_.problemsOnly) return;
    state_.problemsOnly = on;
    refilter();
}

void EventsPageModel::setNewestFirst(bool on) {
    if (on == state_.newestFirst) return;
    state_.newestFirst = on;
    refilter();
}

void EventsPageModel::setKind(Kind kind, bool on) {
    if (state_.kinds[position(kind)] == on) return;
    state_.kinds[position(kind)] = on;
    refilter();
}

void EventsPageModel::allKinds() {
    if (state_.kinds == everyKind()) return;
    state_.kinds = everyKind();
    refilter();
}

void EventsPageModel::noKinds() {
    // A value-initialised Kinds has every flag off, and with it no event passes the filter.
    if (state_.kinds == Kinds{}) return;
    state_.kinds = Kinds{};
    refilter();
}

// The selection has no part in filtering, so the rows stay as they are. It may name an event that
// is filtered out, for which rowOf() finds nothing.
void EventsPageModel::select(std::optional<int64_t> id) { state_.selection = id; }

void EventsPageModel::setQuery(Query query) {
    if (query == query_) return;
    query_ = std::move(query);
    refilter();
}

std::string_view EventsPageModel::stampPattern() const { return spansDays_ ? LiveFmt::stampPattern : dayPattern; }

std::string EventsPageModel::stamp(Instant time) const { return time::format(time, stampPattern()); }

std::optional<size_t> EventsPageModel::rowOf(int64_t id) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->id() == id) return i;
    return std::nullopt;
}

ShownText EventsPageModel::captureLine() const {
    return shownSummary(snapshot_) + " · captured " + ShownText::worded(Fmt::date(snapshot_.capturedAt));
}

// Counts the whole source, so filters do not move these numbers; countText() is the one that sets
// the rows shown against the total.
ShownText EventsPageModel::linesCaption() const {
    return plural(int64_t(all_.size()), " line") + " · " + plural(int64_t(episodes_.size()), " episode") + " · " +
           plural(problems_, " alarm");
}

std::optional<ShownText> EventsPageModel::leaderCaption() const {
    const LiveDevice* leader = snapshot_.leaderDevice();
    if (!leader || leader->name.empty()) return std::nullopt;
    return "clock leader at capture · " + DanteWindowModel::shownTitle(index_, *leader);
}

std::optional<ShownText> EventsPageModel::outOfSyncCaption() const {
    const auto records = snapshot_.outOfSyncDevices();
    if (records.empty()) return std::nullopt;
    std::vector<ShownText> titles;
    titles.reserve(records.size());
    for (const LiveDevice* record : records) titles.push_back(DanteWindowModel::shownTitle(index_, *record));
    return "out of sync at capture · " + ShownText::joined(titles, ", ");
}

ShownText EventsPageModel::countText() const {
    return ShownText::number(int64_t(rows_.size())) + " of " + ShownText::number(int64_t(all_.size()));
}

ShownText EventsPageModel::deviceLabel() const {
    return state_.device.empty() ? ShownText(everyDevice) : ShownText::name(state_.device);
}

std::vector<EventsPageModel::KindToggle> EventsPageModel::kindToggles() const {
    std::vector<KindToggle> toggles;
    for (Kind kind : LogEvent::allKinds) {
        const int64_t n = count(kind);
        // Kinds the source lacks get no toggle, but their flags stay in the state and apply again
        // when another source has them.
        if (n <= 0) continue;
        toggles.push_back({kind, ShownText::worded(rigmere::title(kind)) + " " + ShownText::number(n), toneOf(kind),
                           state_.kinds[position(kind)]});
    }
    return toggles;
}

// The position must be below the number of episodes; it is not checked.
EventsPageModel::EpisodeEntry EventsPageModel::entry(size_t at) const {
    const Episode& episode = episodes_[at];
    EpisodeEntry e;
    e.id = episode.id;
    e.stamp = ShownText::worded(stamp(episode.start));
    e.detail = "· " + ShownText::worded(episode.durationText()) + " · " + plural(int64_t(episode.count()), " line");
    e.summary = episode.summary;
    constexpr size_t shownDevices = 6;
    std::vector<ShownText> devices;
    for (size_t i = 0; i < episode.devices.size() && i < shownDevices; ++i)
        devices.push_back(ShownText::name(episode.devices[i]));
    e.devices = ShownText::joined(devices, " · ");
    // Eight devices show as six names followed by " · +2"; six or fewer show no remainder.
    if (episode.devices.size() > shownDevices)
        e.devices += " · +" + ShownText::number(int64_t(episode.devices.size() - shownDevices));
    e.tone = episode.tone();
    e.chosen = state_.episode == episode.id;
    return e;
}

// The position counts within the filtered rows, must be below their number and is not checked.
EventsPageModel::Row EventsPageModel::row(size_t at) const {
    const LogEvent& event = *rows_[at];
    Row r;
    r.time = ShownText::worded(stamp(event.time()));
    r.kind = ShownText::worded(rigmere::title(event.kind()));
    r.kindTone = toneOf(event.kind());
    // The threshold is the one from which toneOfSeverity() gives warn or alarm.
    r.kindStands = severity(event.kind()) >= 2;
    if (event.device().empty()) {
        r.device = noDevice;
        r.deviceTone = DeviceTone::missing;
    } else {
        r.device = ShownText::name(event.device());
        // A named device is held or absent according to whether the index finds that name;
        // missing, above, is for events that name none.
        r.deviceTone = index_.device(event.device()) ? DeviceTone::held : DeviceTone::absent;
    }
    r.message = shownMessage(event.message());
    r.level = ShownText::name(event.level());
    return r;
}

ShownText EventsPageModel::shownMessage(std::string_view message) const { return quotedNames_.shownLine(message); }

const LogEvent* EventsPageModel::rowEvent(int64_t id) const {
    const auto at = rowOf(id);
    return at ? rows_[*at] : nullptr;
}

// Two devices sharing a name give two "Show" items, with ordinals 0 and 1, and then one "Only". A
// device the index lacks gets "Only" alone, and an event without a device, or a row filtered out,
// gets no menu.
std::vector<EventsPageModel::MenuItem> EventsPageModel::menu(int64_t id) const {
    const LogEvent* event = rowEvent(id);
    if (!event || event->device().empty()) return {};
    std::vector<MenuItem> items;
    const std::string device(event->device());
    // A log names a device by its name alone, so which of two devices of a
    // name it means is not known: each of them has an item, which names it.
    const size_t count = index_.countNamed(device);
    for (size_t ordinal = 0; ordinal < count; ++ordinal)
        if (const Device* shown = index_.device(device, ordinal))
            items.push_back({MenuItem::Action::show, "Show " + DanteWindowModel::deviceSentence(index_, *shown), device,
                             ordinal});
    items.push_back({MenuItem::Action::only, "Only " + Sentence::name(device), device});
    return items;
}

// Returns the name as logged, without asking whether the index holds such a device.
std::optional<std::string> EventsPageModel::primaryAction(int64_t id) const {
    const LogEvent* event = rowEvent(id);
    if (!event || event->device().empty()) return std::nullopt;
    return std::string(event->device());
}

}  // namespace rigmere
