/*
 * Writes the text and table sections of the patch report, from the title and tiles down to the
 * patch list. The functions read the index or the live snapshot, collect rows of cells and hand
 * them to the Composer with matching columns; they share no state, so the caller decides which run
 * and in what order. The helpers at the top prepare names and labels from the files for display
 * and put a missing mark where a value is empty. Cells are matched to columns by position, so a
 * change to one list needs the same change in the other.
 */
#include "reports/PatchReportSections.h"

#include "live/LiveFmt.h"
#include "preset/DeviceTitle.h"
#include "preset/Fmt.h"
#include "util/FileNameText.h"
#include "util/NamesInText.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere::PatchSections {
namespace {

using K = Cell::Kind;
constexpr TextAlign R = TextAlign::right;
constexpr std::string_view dot = " \u00B7 ";

// The two overloads take signed counts and container sizes without a cast. A plain int matches
// neither exactly and would make the call ambiguous.
std::string num(int64_t n) { return std::to_string(n); }
std::string num(size_t n) { return std::to_string(n); }

// Puts the separator between parts, so "a" and "b" with ", " give "a, b", and an empty list gives
// an empty string. The parts go in as they are: use it for pieces already prepared for display,
// and joinNames for raw names.
std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// The file's names listed in one of our lines, each kept to itself so that
// one holding a direction override cannot reorder the others or our words.
std::string joinNames(const std::vector<std::string>& names, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += separator;
        out += text::isolated(names[i]);
    }
    return out;
}

// A file's own text in a cell or a title, as a label shows it.
std::string shown(std::string_view text) { return text::shownFileText(text); }

// Emptiness is tested on the raw text, before shown has a chance to alter it.
std::string orDash(std::string_view text) { return text.empty() ? std::string(Fmt::missing) : shown(text); }

// Lists values with their counts: one that formats to X and occurs 12 times reads "X (12)". The
// formatter is a plain function pointer, so a lambda with captures cannot be passed. Each
// formatted value is isolated from the count beside it.
std::string pairs(const std::vector<std::pair<std::string, int64_t>>& values, std::string (*format)(std::string_view)) {
    std::vector<std::string> items;
    items.reserve(values.size());
    for (const auto& [value, count] : values) items.push_back(text::isolated(format(value)) + " (" + num(count) + ")");
    return join(items, ", ");
}

// A section's head: the name, then the maker and model, with the device's
// place where another shares its name and model.
std::string headOf(const PresetIndex& index, const Device& device) {
    return text::isolated(device.name) + " \u2014 " + DeviceTitle::makerAndPlace(index, device);
}

// The address the monitor saw a device at, empty without one.
std::string knownAddress(const PresetIndex& index, const Device& device) {
    // Two gaps lead to the same empty result: no network match at all, or a match that holds
    // nothing for this device. Callers need to test only for an empty string.
    if (!index.network()) return {};
    auto info = index.network()->info(index, device);
    return info ? info->ip : std::string();
}

std::string primaryCell(const PresetIndex& index, const Device& device) {
    const std::string known = knownAddress(index, device);
    // The preset's own address comes first. If the primary interface has none but the monitor saw
    // one, that one is shown with "(DHCP)"; if neither has one, the interface's summary stands
    // alone. A device without a primary interface falls through to the monitor's address or the
    // missing mark.
    if (auto primary = device.primary()) {
        if (!primary->address.empty()) return shown(primary->summary());
        if (!known.empty()) return text::isolated(known) + " (DHCP)";
        return shown(primary->summary());
    }
    return orDash(known);
}

}  // namespace

void titleAndTiles(Composer& c, const PresetIndex& index) {
    const Preset& preset = index.preset();
    // The subtitle grows from left to right. Each later part brings its own leading dot, so
    // leaving out the file name or the moment does not leave a stray separator.
    std::string subtitle = preset.live ? "Dante Controller snapshot \u00B7 " + shown(preset.live->summary())
                                       : std::string("Dante Controller preset");
    if (!preset.fileName.empty()) subtitle += std::string(dot) + text::shownFileName(preset.fileName);
    if (preset.fileModified)
        subtitle += std::string(dot) + preset.momentVerb() + " " + Fmt::date(preset.fileModified);
    c.titleBlock(preset.name.empty() ? "Untitled preset" : shown(preset.name), subtitle);

    const PresetStats& stats = index.stats();
    // Five tiles are fixed. A network match adds one and a live capture adds two, so the row holds
    // between five and eight.
    std::vector<std::pair<std::string, std::string>> tiles{
        {num(stats.devices), "Devices"},
        {num(stats.subscriptions), "Subscriptions"},
        {num(stats.problems), "Need attention"},
        {num(stats.preferredLeaders.size()), "Preferred leaders"},
        {num(stats.multicastFlows), "Multicast flows"},
    };
    if (index.network()) tiles.push_back({num(index.network()->switchLoads(index).size()), "Switches"});
    if (preset.live) {
        tiles.push_back({num(preset.live->outOfSync().size()), "Out of sync"});
        tiles.push_back({num(preset.live->problemEvents()), "Alarms logged"});
    }
    c.facts(tiles);
}

// Stands in for the rest of the report when a capture is empty. The snapshot supplies the
// explanation, one paragraph for each of its lines.
void noDevices(Composer& c, const LiveSnapshot& live) {
    c.sectionBand("No devices in this export", shown(live.interfaceTitle()), 40);
    for (const std::string& line : live.emptyLines()) c.paragraph(shown(line), TextStyle::body());
}

// Gathers the lines first and writes them as a single paragraph at the end, so optional lines can
// be added in between without affecting the layout calls.
void summaryLines(Composer& c, const PresetIndex& index) {
    const PresetStats& stats = index.stats();
    std::vector<std::string> lines;
    lines.push_back("Sample rates: " + pairs(stats.sampleRates, Fmt::sampleRate));
    lines.push_back("Latencies: " + pairs(stats.latencies, Fmt::latency));
    lines.push_back("Preferred clock leader: " +
                    (stats.preferredLeaders.empty() ? std::string("none set") : joinNames(stats.preferredLeaders, ", ")));
    // The clock and link lines need a live capture; a saved preset goes straight on to the absent
    // transmitters.
    if (const auto& live = index.live()) {
        // Each device as its record names it: where two share a name, the
        // title says which.
        const auto titles = [&index](const std::vector<const LiveDevice*>& records) {
            std::vector<std::string> out;
            for (const LiveDevice* record : records) out.push_back(DeviceTitle::shown(index, *record));
            return out;
        };
        const LiveDevice* leader = live->leaderDevice();
        const auto outOfSync = titles(live->outOfSyncDevices());
        // A null leader and a leader without a name both read "leader unknown". The sync half of
        // the line is chosen separately and follows either wording.
        lines.push_back("Clock at capture: " +
                        (leader && !leader->name.empty() ? "leader " + DeviceTitle::shown(index, *leader)
                                                         : std::string("leader unknown")) +
                        (outOfSync.empty() ? std::string("; every other device in sync")
                                           : "; out of sync: " + join(outOfSync, ", ")));
        std::string links = "Links: ";
        const auto down = live->linksDown();
        if (down.empty()) {
            links += "all up";
        } else {
            // downTitles[i] and down[i] are read as one pair, so the snapshot's two lists must run
            // in the same order with one device entry per link. A device with two links down has
            // to appear twice.
            const auto downTitles = titles(live->linksDownDevices());
            std::vector<std::string> items;
            for (size_t i = 0; i < down.size(); ++i)
                items.push_back(downTitles[i] + " " + shown(text::lower(down[i].role)));
            links += "down \u2014 " + join(items, ", ");
        }
        // Slow links are added after either wording, so the line can read "all up" and still list
        // devices at 100 Mb.
        const auto slow = titles(live->slowLinkDevices());
        if (!slow.empty()) links += "; at 100 Mb \u2014 " + join(slow, ", ");
        lines.push_back(links);
    }
    if (!stats.missingDevices.empty()) {
        std::vector<std::string> names;
        for (const std::string& name : stats.missingDevices) {
            std::string item = text::isolated(name);
            // An absent transmitter has no device record in the preset, but the network may still
            // know the name. Its placement is then added in brackets after it.
            if (index.network())
                if (auto info = index.network()->absentDevice(name)) item += " (" + shown(info->placement()) + ")";
            names.push_back(item);
        }
        lines.push_back("Transmitters absent when this preset was saved (subscriptions still name them): " +
                        join(names, ", "));
    }
    // One line each.
    c.paragraph(join(lines, "\n"), TextStyle::bodyMuted());
}

void devices(Composer& c, const PresetIndex& index) {
    // A network match changes the table's shape. Without it a Type column stands third, making 11
    // columns; with it Type is dropped and Switch and Port close the row, making 12. The tests on
    // network in the row loop mirror those around the columns and must change together with them.
    const auto& network = index.network();
    c.sectionBand("Devices", num(index.stats().devices) + " devices", 40);
    std::vector<Column> columns{{"Device", std::nullopt, 1.5}, {"Make / model", std::nullopt, 1.6}};
    if (!network) columns.push_back({"Type", std::nullopt, 1});
    for (Column col : std::vector<Column>{{"Tx", 24, 1, R},
                                          {"Rx", 24, 1, R},
                                          {"In", 26, 1, R},
                                          {"Out", 28, 1, R},
                                          {"Rate", 38, 1, R},
                                          {"Latency", 44, 1, R},
                                          {"Primary", 76},
                                          // As wide as the primary's: the widest
                                          // address fits a line whole.
                                          {"Secondary", 76}})
        columns.push_back(col);
    if (network) {
        columns.push_back({"Switch", std::nullopt, 1.3});
        columns.push_back({"Port", 44});
    }

    std::vector<std::vector<Cell>> rows;
    rows.reserve(index.devices().size());
    for (const Device& d : index.devices()) {
        const DeviceStats s = index.stats(d);
        // A model and a type are each read whole: the cell wraps before
        // them, and their column widens to hold them.
        std::vector<Cell> row{{shown(d.name), K::strong},
                              {DeviceTitle::makerAndPlace(index, d), K::normal, {shown(d.modelName)}}};
        if (!network) row.push_back({shown(d.deviceTypeString), K::muted, {shown(d.deviceTypeString)}});
        auto secondary = d.secondary();
        // These eight cells line up with the eight columns from Tx to Secondary, so a new one goes
        // into both lists at the same position.
        for (Cell cell : std::vector<Cell>{{num(d.txChannels.size())},
                                           {num(d.rxChannels.size())},
                                           {num(s.subscriptionsIn)},
                                           {num(s.feedsOut)},
                                           {shown(Fmt::sampleRate(d.sampleRate))},
                                           {shown(Fmt::latency(d.unicastLatency))},
                                           {primaryCell(index, d)},
                                           {secondary ? shown(secondary->summary()) : std::string(Fmt::missing)}})
            row.push_back(std::move(cell));
        if (network) {
            auto info = network->info(index, d);
            // Three cases: the network has nothing on the device, it knows the port and so the
            // switch, or it has a record without a port. In the last case a located note gives
            // "beyond an uplink" and its absence gives the missing mark.
            if (!info) {
                row.push_back({"not placed", K::muted});
            } else if (auto port = info->port()) {
                row.push_back({shown(port->switchName)});
            } else {
                row.push_back({info->locatedNote.empty() ? std::string(Fmt::missing) : "beyond an uplink", K::muted});
            }
            std::string ports;
            K kind = K::normal;
            if (info) {
                std::vector<std::string> parts;
                for (const PortInfo& p : info->ports) parts.push_back(shown(p.shortText()));
                ports = join(parts, ", ");
                // The cell lists all ports, but the first alone decides the warning. A speed of
                // 100 warns and 1000 does not; 0 falls below the range and stays normal.
                if (!info->ports.empty() && info->ports.front().speedMb >= 1 && info->ports.front().speedMb <= 999)
                    kind = K::warn;
            }
            row.push_back({orDash(ports), kind});
        }
        rows.push_back(std::move(row));
    }
    c.table(columns, rows, true, {});
}

// The caller checks that there are problems; this function writes its band and table without
// testing for an empty list.
void needsAttention(Composer& c, const PresetIndex& index) {
    const auto& problems = index.problems();
    c.sectionBand("Needs attention", num(problems.size()) + " subscriptions", 40);
    // The wording depends on where the data came from: a live capture can include subscriptions
    // that had not connected yet, while a saved preset knows just the devices seen when it was
    // saved.
    c.paragraph(index.isSnapshot()
                    ? "These receive channels were unresolved when Dante Controller captured this snapshot: their "
                      "transmitter was not on the network, has no channel by that label, or the subscription had not "
                      "connected. Dante keeps a subscription by name; it connects the moment a matching transmitter "
                      "appears."
                    : "These receive channels are subscribed to a transmitter that was absent when the preset was "
                      "saved \u2014 Dante Controller saves only the devices it can see at that moment \u2014 or to a "
                      "channel label the transmitter does not have. Dante keeps the subscription by name; it connects "
                      "the moment a matching transmitter appears.",
                TextStyle::bodyMuted());
    std::vector<std::vector<Cell>> rows;
    rows.reserve(problems.size());
    // The receiver is looked up as a device in the index. The transmitter goes by the name stored
    // in the subscription, because the device it names may not be there.
    for (const Subscription& s : problems)
        rows.push_back({{DeviceTitle::shown(index, index.receiver(s)), K::strong},
                        {num(s.rxChannelId)},
                        {shown(s.rxName)},
                        {DeviceTitle::shownOfName(index, s.txDevice)},
                        {shown(s.txChannel)},
                        {s.statusLabel(), K::warn}});
    c.table({{"Receiver", std::nullopt, 1.3},
             {"Rx #", 30, 1, R},
             {"Receive channel", std::nullopt, 1.2},
             {"Transmitter", std::nullopt, 1.3},
             {"Tx channel", std::nullopt, 1.2},
             {"Why", std::nullopt, 1.4}},
            rows, true, {});
}

void events(Composer& c, const LiveSnapshot& live) {
    // A message that quotes a device shows the name through the name step,
    // found by the names the snapshot and its log know.
    std::vector<std::string_view> known;
    // The list holds views rather than copies, so the snapshot's strings must stay unchanged while
    // quoted is in use. Names from the log are added because a message may quote a device that is
    // not among the snapshot's devices.
    known.reserve(live.devices.size() + live.events.size());
    for (const LiveDevice& device : live.devices) known.push_back(device.name);
    for (const LogEvent& e : live.events)
        if (!e.device().empty()) known.push_back(e.device());
    const NamesInText quoted(known);
    std::vector<std::vector<Cell>> rows;
    for (const LogEvent& e : live.events) {
        // Gateway lines are dropped here, after the names were collected, so a name known just
        // from a gateway line is still recognised in other messages.
        if (e.source() == "gateway") continue;
        rows.push_back({{time::format(e.time(), LiveFmt::stampPattern)},
                        {std::string(title(e.kind())), severity(e.kind()) >= 2 ? K::warn : K::normal},
                        {orDash(e.device()), K::strong},
                        {quoted.shownLine(e.message()).text()}});
    }
    // Written after the loop because its line count is the number of rows kept: ten events with
    // three from the gateway read "7 lines".
    c.sectionBand("Events", num(rows.size()) + " lines \u00B7 " + num(live.problemEvents()) + " alarms", 40);
    c.paragraph("Dante Controller's event log as captured: every mute, lost or regained sync, clock leader change "
                "and address warning, in time order. The gateway log stays in the app.",
                TextStyle::bodyMuted());
    c.table({{"Time", 96}, {"Kind", 66}, {"Device", std::nullopt, 1.1}, {"Message", std::nullopt, 2.6}}, rows, true,
            {});
}

void sources(Composer& c, const PresetIndex& index) {
    c.sectionBand("Sources", num(index.stats().sourcesInUse) + " transmit channels in use, by transmitter", 40);
    c.paragraph("Every transmit channel that feeds somebody, and everyone it feeds. Read each line as: this source "
                "goes to these destinations.",
                TextStyle::bodyMuted());
    for (const Device& d : index.devices()) {
        std::vector<std::vector<Cell>> rows;
        for (const TxChannel& ch : d.txChannels) {
            // Feeds are looked up by the channel's label, not its number, as subscriptions refer
            // to a transmit channel by name.
            const auto& feeds = index.feeds(d, ch.label);
            if (feeds.empty()) continue;
            std::vector<std::string> to;
            to.reserve(feeds.size());
            // A destination reads channel@device. A receive channel without a name falls back to
            // its number, so channel 7 becomes "7@" followed by the device title.
            for (const Subscription& s : feeds)
                to.push_back(text::isolated(s.rxName.empty() ? std::to_string(s.rxChannelId) : s.rxName) + "@" +
                             DeviceTitle::shown(index, index.receiver(s)));
            rows.push_back({{num(ch.id)}, {orDash(ch.label), K::strong}, {join(to, ", ")}, {num(feeds.size())}});
        }
        // The rows are built before the heading so that a device feeding nobody leaves no heading
        // behind.
        if (rows.empty()) continue;
        // The first count is rows, meaning channels in use, and the last is subscriptions fed. One
        // channel of 16 feeding five receivers reads "1 of 16 transmit channels feeding 5
        // receivers".
        c.subhead(headOf(index, d),
                  num(rows.size()) + " of " + num(d.txChannels.size()) + " transmit channels feeding " +
                      num(index.stats(d).feedsOut) + " receivers",
                  40);
        c.table({{"Tx #", 30, 1, R},
                 {"Transmit channel", std::nullopt, 1.2},
                 {"Destinations", std::nullopt, 3},
                 {"Count", 34, 1, R}},
                rows, true, {});
    }
}

// The same connections as in sources, seen from the receiving end: one row for each subscription,
// grouped under its receiver.
void patchList(Composer& c, const PresetIndex& index) {
    const auto& network = index.network();
    c.sectionBand("Patch list", num(index.stats().subscriptions) + " subscriptions, by receiver", 40);
    c.paragraph("Every receive channel that has a source, device by device. Read each line as: this receive channel "
                "listens to that transmit channel.",
                TextStyle::bodyMuted());
    for (const Device& d : index.devices()) {
        const auto& subs = index.subscriptions(d);
        // A device that receives nothing gets neither a heading nor an empty table.
        if (subs.empty()) continue;
        c.subhead(headOf(index, d),
                  num(subs.size()) + " of " + num(d.rxChannels.size()) + " receive channels subscribed", 40);
        std::vector<std::vector<Cell>> rows;
        rows.reserve(subs.size());
        for (const Subscription& s : subs) {
            // A problem outranks the path: the cell then holds the status as a warning, even with
            // a network match. Otherwise it shows the path through the network in muted text, or
            // stays blank without a match.
            Cell note = isProblem(s.status) ? Cell(s.statusLabel(), K::warn)
                                            : Cell(network ? network->shownPathText(index, s) : std::string(), K::muted);
            rows.push_back(
                {{num(s.rxChannelId)}, {orDash(s.rxName), K::strong}, {DeviceTitle::shownOfName(index, s.txDevice)},
                 {shown(s.txChannel)}, note});
        }
        c.table({{"Rx #", 30, 1, R},
                 {"Receive channel", std::nullopt, 1.2},
                 {"From device", std::nullopt, 1.3},
                 {"From channel", std::nullopt, 1.2},
                 {"Note", std::nullopt, 1}},
                rows, true, {});
    }
}

}  // namespace rigmere::PatchSections
