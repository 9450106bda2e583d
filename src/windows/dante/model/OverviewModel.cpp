#include "windows/dante/model/OverviewModel.h"

#include <cctype>

#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "windows/dante/model/DanteWindowModel.h"

namespace rigmere {

namespace {

std::string tallies(const std::vector<std::pair<std::string, int64_t>>& counts, std::string (*format)(std::string_view)) {
    std::vector<std::string> items;
    for (const auto& [value, count] : counts)
        items.push_back(text::isolated(format(value)) + " (" + std::to_string(count) + ")");
    return text::join(items, ", ");
}

std::string lowered(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string subtitleOf(const Preset& preset) {
    if (preset.live) return text::shownFileName(preset.fileName) + " · " + preset.live->summary() + " · captured " + Fmt::date(preset.fileModified);
    std::string text = text::shownFileName(preset.fileName) + " · saved " + Fmt::date(preset.fileModified);
    if (!preset.version.empty()) text += " · preset format " + text::isolated(preset.version);
    return text;
}

// Each record as the window shows its device (each name through the label
// step): two of one name by their model.
std::vector<std::string> titles(const PresetIndex& index, const std::vector<const LiveDevice*>& records) {
    std::vector<std::string> out;
    out.reserve(records.size());
    for (const LiveDevice* record : records) out.push_back(DanteWindowModel::shownDeviceTitle(index, *record));
    return out;
}

std::string leaderTitle(const PresetIndex& index, const LiveSnapshot& live) {
    const LiveDevice* leader = live.leaderDevice();
    return leader ? DanteWindowModel::shownDeviceTitle(index, *leader) : std::string();
}

void addLiveFacts(const PresetIndex& index, const LiveSnapshot& live, std::vector<OverviewModel::Fact>& facts) {
    using Tone = OverviewModel::Tone;
    facts.push_back({"Dante interface", live.interfaceLine(), live.interfaceStatus == "inactive" ? Tone::warn : Tone::ink});
    if (live.isEmpty()) return;
    const std::string leader = leaderTitle(index, live);
    const auto outOfSync = titles(index, live.outOfSyncDevices());
    facts.push_back({"Clock at capture",
                     (leader.empty() ? std::string("leader unknown") : "leader " + leader) +
                         (outOfSync.empty() ? std::string(" · every other device in sync")
                                            : " · out of sync: " + text::join(outOfSync, ", ")),
                     outOfSync.empty() ? Tone::ink : Tone::warn});
    const auto down = live.linksDown();
    const auto downTitles = titles(index, live.linksDownDevices());
    std::vector<std::string> downNames;
    for (size_t i = 0; i < down.size(); ++i)
        downNames.push_back(downTitles[i] + " " + lowered(down[i].role));
    std::string links = down.empty() ? std::string("all up") : "down: " + text::join(downNames, ", ");
    const auto slow = titles(index, live.slowLinkDevices());
    if (!slow.empty()) links += " · at 100 Mb: " + text::join(slow, ", ");
    facts.push_back({"Links", links, down.empty() ? Tone::ink : Tone::warn});
}

}  // namespace

OverviewModel OverviewModel::build(const PresetIndex& index) {
    OverviewModel model;
    const Preset& preset = index.preset();
    const PresetStats& stats = index.stats();
    const auto& live = preset.live;
    const auto& network = index.network();
    model.title = preset.name.empty() ? "Untitled preset" : text::shownFileText(preset.name);
    model.subtitle = subtitleOf(preset);
    model.showNetwork = network.has_value();
    model.emptyExport = live && live->isEmpty();
    if (model.emptyExport) {
        model.noticeLines = live->emptyLines();
        return model;
    }

    auto count = [](auto n) { return std::to_string(int64_t(n)); };
    model.tiles = {
        {count(stats.devices), "Devices", false, false},
        {count(stats.subscriptions), "Subscriptions", false, false},
        {count(stats.problems), attentionLabel, stats.problems > 0, false},
        {count(stats.preferredLeaders.size()), "Preferred leaders", stats.preferredLeaders.size() > 1, false},
        {count(stats.multicastFlows), "Multicast flows", false, false},
    };
    model.attentionOpens = stats.problems >= 1;
    if (live) {
        const std::string leader = leaderTitle(index, *live);
        const size_t outOfSync = live->outOfSync().size();
        const size_t linksDown = live->linksDown().size();
        const int64_t alarms = live->problemEvents();
        model.tiles.push_back({leader.empty() ? std::string(Fmt::missing) : leader, "Clock leader", false, true});
        model.tiles.push_back({count(outOfSync), "Out of sync", outOfSync != 0, false});
        model.tiles.push_back({count(linksDown), "Links down", linksDown != 0, false});
        model.tiles.push_back({count(alarms), "Alarms logged", alarms > 0, false});
    }
    if (network) model.tiles.push_back({count(network->switchLoads(index).size()), "Switches", false, false});

    auto& facts = model.facts;
    facts.push_back({"Sample rates", tallies(stats.sampleRates, Fmt::sampleRate), Tone::ink});
    facts.push_back({"Latencies", tallies(stats.latencies, Fmt::latency), Tone::ink});
    std::vector<std::string> leaders;
    for (const Device& device : index.devices())
        if (device.isPreferredLeader()) leaders.push_back(DanteWindowModel::shownDeviceTitle(index, device));
    facts.push_back({"Preferred leader", leaders.empty() ? std::string("None set") : text::join(leaders, ", "), Tone::ink});
    if (live) addLiveFacts(index, *live, facts);
    if (!stats.missingDevices.empty()) {
        std::vector<std::string> names;
        for (const std::string& name : stats.missingDevices) {
            std::string item = text::isolated(name);
            if (network)
                if (auto record = network->absentDevice(name)) item += " (" + record->placement() + ")";
            names.push_back(std::move(item));
        }
        facts.push_back({preset.isSnapshot() ? "Absent at capture" : "Absent when saved",
                         text::join(names, " · ") + " — named by subscriptions", Tone::warn});
    }
    if (!network) {
        facts.push_back({"Network", "No Portolan system places these devices — File ▸ Import Portolan System… to add one",
                         Tone::secondary});
    } else {
        std::string text = network->summary();
        const std::vector<std::string> unplaced = network->unplacedTitles(index);
        if (!unplaced.empty()) text += " · not placed: " + text::join(unplaced, ", ");
        // Known to the system, yet on no port: "placed" above, and no box
        // on the network map, whose foot names them the same way.
        const std::vector<std::string> portless = network->portlessTitles(index);
        if (!portless.empty()) text += " · in the system on no port: " + text::join(portless, ", ");
        facts.push_back({"Network", text, Tone::ink});
    }
    return model;
}

}  // namespace rigmere
