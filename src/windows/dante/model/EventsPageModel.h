#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preset/PresetIndex.h"
#include "preset/Query.h"
#include "util/NamesInText.h"
#include "util/Sentence.h"
#include "util/ShownText.h"
#include "windows/common/model/RenderCue.h"
#include "windows/dante/model/Episodes.h"

namespace rigmere {

// The events page of a support-data snapshot: the log of one source cut
// into episodes, and the table's lines after the page's filters and the
// window's search. What depends only on the source (its log, episodes,
// counts, devices and stamp format) is worked out when the source changes;
// the lines when any filter changes. Every action of the page goes through
// here, so the view only shows and forwards.
class EventsPageModel {
public:
    using Kind = LogEvent::Kind;
    using Kinds = std::array<bool, LogEvent::allKinds.size()>;  // by position in allKinds

    struct State {
        std::string source = "events";
        std::string text;
        Kinds kinds = everyKind();
        std::string device;  // empty: every device
        bool problemsOnly = false;
        bool newestFirst = false;
        std::optional<int64_t> episode;    // id of the chosen episode
        std::optional<int64_t> selection;  // id of the selected event
        bool operator==(const State&) const = default;
    };
    struct Source {
        std::string key;
        ShownText title;
        bool operator==(const Source&) const = default;
    };
    struct DeviceItem {
        std::string name;
        ShownText title;  // "Amp 2  (14)"
        bool operator==(const DeviceItem&) const = default;
    };
    struct KindToggle {
        Kind kind;
        ShownText title;  // "Muted 3"
        EventTone tone;
        bool on = false;
        bool operator==(const KindToggle&) const = default;
    };
    struct EpisodeEntry {
        int64_t id = 0;
        ShownText stamp;    // the start
        ShownText detail;   // "· 1 min 5 s · 12 lines"
        ShownText summary;
        ShownText devices;  // empty: no line
        EventTone tone = EventTone::ok;
        bool chosen = false;
        bool operator==(const EpisodeEntry&) const = default;
    };
    enum class DeviceTone { missing, held, absent };  // no name; a device of the preset; one it lacks
    struct Row {
        ShownText time;
        ShownText kind;
        EventTone kindTone = EventTone::ok;
        bool kindStands = false;  // severity 2 or more: semibold, in the kind's colour
        ShownText device;         // "—" when the line names none
        DeviceTone deviceTone = DeviceTone::missing;
        ShownText message;        // each device name it quotes through the name step
        ShownText level;
        bool operator==(const Row&) const = default;
    };
    struct MenuItem {
        enum class Action { show, only };
        Action action;
        Sentence title;
        std::string device;
        // For `show`, the device's place among the devices of its name.
        size_t ordinal = 0;
        bool operator==(const MenuItem&) const = default;
    };

    static constexpr char title[] = "Events";
    static constexpr char filterPrompt[] = "Filter lines — words in a message or a device";
    static constexpr char everyDevice[] = "Every device";
    static constexpr char alarmsOnly[] = "Alarms only";
    static constexpr char newestFirstTitle[] = "Newest first";
    static constexpr char allKindsTitle[] = "All kinds";
    static constexpr char noKindTitle[] = "None";
    static constexpr char episodesCaption[] = "Episodes · bursts with no minute of quiet inside";
    static constexpr char allEpisodesTitle[] = "All";
    static constexpr char noDevice[] = "—";
    static constexpr std::array<const char*, 5> columns = {"Time", "Kind", "Device", "Message", "Level"};

    static Kinds everyKind();
    static size_t position(Kind kind);

    // Without a live snapshot the page shows an empty one.
    EventsPageModel(const PresetIndex& index, Query query);

    const State& state() const { return state_; }
    const Query& query() const { return query_; }
    const PresetIndex& index() const { return index_; }
    const LiveSnapshot& snapshot() const { return snapshot_; }

    // What the page does each time it comes on screen: falls back to the
    // first source the snapshot has, then takes the render mode's episode cue.
    void shown(const RenderCue& cue);

    void chooseSource(const std::string& key);
    void pressEpisode(int64_t id);  // chooses it, or clears it when already chosen
    void clearEpisode();
    void setEpisode(std::optional<int64_t> id);
    void setText(std::string text);
    void setDevice(std::string device);
    void setProblemsOnly(bool on);
    void setNewestFirst(bool on);
    void setKind(Kind kind, bool on);
    void allKinds();
    void noKinds();
    void select(std::optional<int64_t> id);
    void setQuery(Query query);

    // Derived from the source.
    const std::vector<const LogEvent*>& all() const { return all_; }
    const std::vector<Source>& sources() const { return sources_; }
    const std::vector<Episode>& episodes() const { return episodes_; }
    const std::vector<std::string>& devicesSeen() const { return devicesSeen_; }
    int64_t count(Kind kind) const { return kindCounts_[position(kind)]; }
    int64_t problems() const { return problems_; }
    // Two days or more in the log: stamps carry the date.
    bool spansDays() const { return spansDays_; }
    std::string_view stampPattern() const;
    std::string stamp(Instant time) const;

    // Derived from every filter.
    const std::vector<const LogEvent*>& rows() const { return rows_; }
    // The line's position in `rows`, when it is there.
    std::optional<size_t> rowOf(int64_t id) const;

    // Words of the page.
    ShownText captureLine() const;
    ShownText linesCaption() const;
    std::optional<ShownText> leaderCaption() const;
    std::optional<ShownText> outOfSyncCaption() const;
    ShownText countText() const;
    ShownText deviceLabel() const;
    const std::vector<DeviceItem>& deviceItems() const { return deviceItems_; }
    std::vector<KindToggle> kindToggles() const;
    EpisodeEntry entry(size_t episode) const;
    Row row(size_t row) const;
    // A line's message as its row shows it: each device name it quotes, by
    // the names the file knows (its devices, and those its log names), takes
    // the name step, so a name's override ends with the name; the rest is
    // the log's own line.
    ShownText shownMessage(std::string_view message) const;

    // A line's context menu and double-click, by the line's id among `rows`.
    std::vector<MenuItem> menu(int64_t id) const;
    std::optional<std::string> primaryAction(int64_t id) const;

private:
    void sourceChanged();
    void refilter();
    const LogEvent* rowEvent(int64_t id) const;

    const PresetIndex& index_;
    LiveSnapshot empty_;
    const LiveSnapshot& snapshot_;
    Query query_;
    State state_;

    std::vector<Source> sources_;
    std::vector<const LogEvent*> all_;
    std::vector<Episode> episodes_;
    std::array<int64_t, LogEvent::allKinds.size()> kindCounts_{};
    int64_t problems_ = 0;
    std::vector<std::string> devicesSeen_;
    NamesInText quotedNames_{{}};
    std::vector<DeviceItem> deviceItems_;
    bool spansDays_ = false;
    std::vector<const LogEvent*> rows_;
};

}  // namespace rigmere
