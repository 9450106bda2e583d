/*
 * Builds the overview page's content in one pass over a PresetIndex: title and subtitle, then
 * number tiles, then facts worded as text. The live snapshot and the network are optional, and
 * each adds its own tiles and facts when present. An empty live export ends the build early with
 * notice lines in place of both. The helpers turn names, counts and lines worded elsewhere into
 * ShownText, so that build joins finished pieces.
 */
#include "windows/dante/model/OverviewModel.h"

#include <cctype>

#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/ShownSnapshot.h"

namespace rigmere {

namespace {

// Lines the live snapshot and the network match word themselves, each name
// in them through the label step.
ShownText wordedElsewhere(const std::string& line) { return ShownText::worded(line); }

// Keeps the order of `counts` and passes each value through `format` before its count, so a value
// shown as X and counted 3 times reads "X (3)". No counts give an empty text.
ShownText tallies(const std::vector<std::pair<std::string, int64_t>>& counts, std::string (*format)(std::string_view)) {
    std::vector<ShownText> items;
    for (const auto& [value, count] : counts)
        items.push_back(ShownText::name(format(value)) + " (" + ShownText::number(count) + ")");
    return ShownText::joined(items, ", ");
}

std::string lowered(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for bytes outside ASCII; hence the cast.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A live preset is described by its snapshot's summary and a saved one by its format version, when
// it has one. Both take their date from fileModified.
ShownText subtitleOf(const Preset& preset) {
    const ShownText file = ShownText::fileName(preset.fileName);
    const ShownText date = ShownText::worded(Fmt::date(preset.fileModified));
    if (preset.live) return file + " · " + shownSummary(*preset.live) + " · captured " + date;
    ShownText text = file + " · saved " + date;
    if (!preset.version.empty()) text += " · preset format " + ShownText::name(preset.version);
    return text;
}

// Each record as the window shows its device: two of one name by their model.
std::vector<ShownText> titles(const PresetIndex& index, const std::vector<const LiveDevice*>& records) {
    // The result has one title per record in the same order, which addLiveFacts relies on when it
    // pairs titles with links.
    std::vector<ShownText> out;
    out.reserve(records.size());
    for (const LiveDevice* record : records) out.push_back(DanteWindowModel::shownTitle(index, *record));
    return out;
}

// An empty text means that the snapshot names no leader; each caller puts its own wording in its
// place.
ShownText leaderTitle(const PresetIndex& index, const LiveSnapshot& live) {
    const LiveDevice* leader = live.leaderDevice();
    return leader ? DanteWindowModel::shownTitle(index, *leader) : ShownText();
}

// The interface fact is added even for an empty snapshot, whereas the clock and link facts need
// records to speak of.
void addLiveFacts(const PresetIndex& index, const LiveSnapshot& live, std::vector<OverviewModel::Fact>& facts) {
    using Tone = OverviewModel::Tone;
    facts.push_back({"Dante interface", wordedElsewhere(live.interfaceLine()),
                     live.interfaceStatus == "inactive" ? Tone::warn : Tone::ink});
    if (live.isEmpty()) return;
    const ShownText leader = leaderTitle(index, live);
    const auto outOfSync = titles(index, live.outOfSyncDevices());
    // Reads like "leader A · out of sync: B, C". Only devices out of sync turn the tone to warn;
    // an unknown leader alone does not.
    facts.push_back({"Clock at capture",
                     (leader.empty() ? ShownText("leader unknown") : "leader " + leader) +
                         (outOfSync.empty() ? ShownText(" · every other device in sync")
                                            : " · out of sync: " + ShownText::joined(outOfSync, ", ")),
                     outOfSync.empty() ? Tone::ink : Tone::warn});
    const auto down = live.linksDown();
    const auto downTitles = titles(index, live.linksDownDevices());
    std::vector<ShownText> downNames;
    // Titles and links are paired by index, so linksDown and linksDownDevices must list the same
    // links in the same order.
    for (size_t i = 0; i < down.size(); ++i) downNames.push_back(downTitles[i] + " " + ShownText::name(lowered(down[i].role)));
    ShownText links = down.empty() ? ShownText("all up") : "down: " + ShownText::joined(downNames, ", ");
    const auto slow = titles(index, live.slowLinkDevices());
    // Slow links are added to the text but leave the tone alone: only a link that is down warns.
    if (!slow.empty()) links += " · at 100 Mb: " + ShownText::joined(slow, ", ");
    facts.push_back({"Links", links, down.empty() ? Tone::ink : Tone::warn});
}

}  // namespace

OverviewModel OverviewModel::build(const PresetIndex& index) {
    OverviewModel model;
    const Preset& preset = index.preset();
    const PresetStats& stats = index.stats();
    const auto& live = preset.live;
    const auto& network = index.network();
    model.title = preset.name.empty() ? ShownText("Untitled preset") : ShownText::name(preset.name);
    model.subtitle = subtitleOf(preset);
    model.showNetwork = network.has_value();
    model.emptyExport = live && live->isEmpty();
    // An export without content stops here, after the title, subtitle and network flag are set and
    // before any tile or fact is added.
    if (model.emptyExport) {
        for (const std::string& line : live->emptyLines()) model.noticeLines.push_back(wordedElsewhere(line));
        return model;
    }

    // The counts come as different integer types; the cast brings them all to the one type handed
    // to ShownText::number.
    auto count = [](auto n) { return ShownText::number(int64_t(n)); };
    // The third value flags a tile by its count. Preferred leaders are flagged from two on, since
    // a single one is no cause for notice, while problems are flagged from one on.
    model.tiles = {
        {count(stats.devices), "Devices", false, false},
        {count(stats.subscriptions), "Subscriptions", false, false},
        {count(stats.problems), attentionLabel, stats.problems > 0, false},
        {count(stats.preferredLeaders.size()), "Preferred leaders", stats.preferredLeaders.size() > 1, false},
        {count(stats.multicastFlows), "Multicast flows", false, false},
    };
    model.attentionOpens = stats.problems >= 1;
    if (live) {
        const ShownText leader = leaderTitle(index, *live);
        const size_t outOfSync = live->outOfSync().size();
        const size_t linksDown = live->linksDown().size();
        const int64_t alarms = live->problemEvents();
        // This is the one tile whose value is a name instead of a number, and the one with its
        // last flag set. Without a known leader it shows Fmt::missing.
        model.tiles.push_back({leader.empty() ? ShownText::worded(Fmt::missing) : leader, "Clock leader", false, true});
        model.tiles.push_back({count(outOfSync), "Out of sync", outOfSync != 0, false});
        model.tiles.push_back({count(linksDown), "Links down", linksDown != 0, false});
        model.tiles.push_back({count(alarms), "Alarms logged", alarms > 0, false});
    }
    if (network) model.tiles.push_back({count(network->switchLoads(index).size()), "Switches", false, false});

    auto& facts = model.facts;
    facts.push_back({"Sample rates", tallies(stats.sampleRates, Fmt::sampleRate), Tone::ink});
    facts.push_back({"Latencies", tallies(stats.latencies, Fmt::latency), Tone::ink});
    std::vector<ShownText> leaders;
    // Walks the devices themselves because the fact needs their titles, in index order, where the
    // tile above needed just a number.
    for (const Device& device : index.devices())
        if (device.isPreferredLeader()) leaders.push_back(DeviceTitle::shownText(index, device));
    facts.push_back({"Preferred leader", leaders.empty() ? ShownText("None set") : ShownText::joined(leaders, ", "), Tone::ink});
    if (live) addLiveFacts(index, *live, facts);
    if (!stats.missingDevices.empty()) {
        std::vector<ShownText> names;
        for (const std::string& name : stats.missingDevices) {
            ShownText item = ShownText::name(name);
            // A device absent from the preset may still be known to the network; its placement
            // then follows the name in brackets. Without a network, or without a record, the bare
            // name stands.
            if (network)
                if (auto record = network->absentDevice(name)) item += " (" + wordedElsewhere(record->placement()) + ")";
            names.push_back(std::move(item));
        }
        facts.push_back({preset.isSnapshot() ? ShownText("Absent at capture") : ShownText("Absent when saved"),
                         ShownText::joined(names, " · ") + " — named by subscriptions", Tone::warn});
    }
    // The network fact is added either way: as a hint on importing a system when there is none,
    // otherwise as the system's summary followed by the devices it could not fully place.
    if (!network) {
        facts.push_back({"Network", "No Portolan system places these devices — File ▸ Import Portolan System… to add one",
                         Tone::secondary});
    } else {
        ShownText text = wordedElsewhere(network->summary());
        auto joinedTitles = [](const std::vector<std::string>& titles) {
            std::vector<ShownText> shown;
            for (const std::string& title : titles) shown.push_back(wordedElsewhere(title));
            return ShownText::joined(shown, ", ");
        };
        const std::vector<std::string> unplaced = network->unplacedTitles(index);
        // Each list is added only when it has entries, so a fully placed preset shows the summary
        // alone.
        if (!unplaced.empty()) text += " · not placed: " + joinedTitles(unplaced);
        // Known to the system, yet on no port: "placed" above, and no box
        // on the network map, whose foot names them the same way.
        const std::vector<std::string> portless = network->portlessTitles(index);
        if (!portless.empty()) text += " · in the system on no port: " + joinedTitles(portless);
        facts.push_back({"Network", text, Tone::ink});
    }
    return model;
}

}  // namespace rigmere
