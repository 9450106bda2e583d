/*
 * Fills the hardware page's eight tables in one pass over the configured system, and fixes the
 * page's description and counts alongside them. A null `stations` means a plain save; otherwise
 * the snapshot's live status adds columns, cells and sort ranks. Helpers first gather and order
 * pointers into the system, then the constructor drops the entries the query does not match and
 * words the rest as cells. Rows and columns are built separately, so their number and order must
 * be changed together in both the save and the live branch.
 */
#include "windows/intercom/model/IntercomHardwarePageModel.h"

#include <algorithm>
#include <unordered_map>

#include "intercom/IntercomWords.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "windows/intercom/model/IntercomShown.h"

namespace rigmere {
namespace {

constexpr char dot[] = " \u00B7 ";

// Names, serials, addresses and other text taken from the file go through here on their way into a
// cell. Fixed words and figures worded by our own code use ShownText::worded instead.
ShownText shownFileText(std::string_view text) { return ShownText::name(text); }

ShownText joined(const std::vector<std::string>& parts, const ShownText& separator) {
    return shownNames(parts, separator);
}

// A port's channel as the lists word it, with the channel's name kept to itself.
ShownText channelCell(const IntercomHardwarePort& port) {
    // A mode is added only when it restricts the port: channel "A" with mode "Talk" gives "A (Talk
    // only)", while "Talk-Listen" or no mode gives just "A". A port without a channel gets an
    // empty cell whatever its mode.
    if (port.channel.empty() || port.mode == "Talk-Listen" || port.mode.empty()) return shownFileText(port.channel);
    return ShownText::name(port.channel) + " (" + ShownText::name(port.mode) + " only)";
}

// The test is on whether a value is present, so a stored 0 is shown as a number and only an absent
// one leaves the cell empty.
ShownText decimal(const std::optional<int64_t>& n) { return n ? ShownText::number(*n) : ShownText(); }

// Starts a table without rows. Storing the query here filters nothing: the caller must test each
// entry before adding its row. `columns` may be empty when the caller sets them afterwards, as the
// tables with separate save and live layouts do.
StripedTable tableOf(ShownText title, std::vector<StripedTable::Column> columns, ShownText empty,
                      const Query& query) {
    StripedTable table;
    table.title = std::move(title);
    table.columns = std::move(columns);
    table.empty = std::move(empty);
    table.query = query;
    return table;
}

// Sort rank from the status word: "Online" gives 0, "Offline" 1 and anything else 2. Without live
// status every unit ranks 0, so the order rests on the later sort keys alone.
int liveRank(const IntercomUnit& unit, const IntercomStations* stations) {
    if (!stations) return 0;
    const std::string status = stations->status(unit);
    return status == "Online" ? 0 : status == "Offline" ? 1 : 2;
}

// Null covers two cases, no live status at all and a unit the snapshot does not list, so callers
// need one test for both. The pointer leads into the `byUnit` map and is good only as long as that
// entry stays.
const IntercomStation* liveStation(const IntercomUnit& unit, const IntercomStations* stations) {
    if (!stations) return nullptr;
    const auto found = stations->byUnit.find(unit.number);
    return found == stations->byUnit.end() ? nullptr : &found->second;
}

// The role name a station reported can bring a unit in only when live status is present, so one
// search may find more units in a snapshot than in a save.
bool unitMatches(const IntercomUnit& unit, const Query& query, const IntercomStations* stations) {
    if (query.isEmpty()) return true;
    if (query.matches(unit.name) || query.matches(unit.serial) || query.matches(unit.device.title())) return true;
    const IntercomStation* station = liveStation(unit, stations);
    return station && query.matches(station->roleName);
}

// A row is found by its title, its addressing or its fixed address. The mask, gateway and DNS
// cells are shown but not searched.
bool interfaceMatches(const IntercomNetworkPort& port, const Query& query) {
    if (query.isEmpty()) return true;
    return query.matches(port.title()) || query.matches(port.addressing()) || query.matches(port.fixedAddress());
}

// Kinds are compared exactly, and ports keep the order of the configuration whatever the order of
// `kinds`. The pointers lead into the index's system, so they must not outlive it.
std::vector<const IntercomHardwarePort*> portsOf(const IntercomIndex& index, std::initializer_list<std::string_view> kinds,
                                                 const Query& query) {
    std::vector<const IntercomHardwarePort*> out;
    for (const IntercomHardwarePort& port : index.system().hardwarePorts)
        if (std::find(kinds.begin(), kinds.end(), port.kind) != kinds.end() && index.matches(port, query))
            out.push_back(&port);
    return out;
}

}  // namespace

ShownText IntercomHardwarePageModel::count(size_t n, const ShownText& word) {
    return shownCount(n, word);
}

// The result points into `system`, which must stay alive and unchanged while the pointers are
// used.
std::vector<const IntercomTransceiver*> IntercomHardwarePageModel::networkTransceivers(const IntercomSystem& system) {
    std::vector<const IntercomTransceiver*> out;
    for (const IntercomTransceiver& transceiver : system.transceivers)
        if (transceiver.isIP()) out.push_back(&transceiver);
    std::stable_sort(out.begin(), out.end(), [](const IntercomTransceiver* a, const IntercomTransceiver* b) {
        return naturalLess(a->name, b->name);
    });
    return out;
}

std::vector<const IntercomUnit*> IntercomHardwarePageModel::units(const IntercomSystem& system, bool wireless,
                                                                  const IntercomStations* stations) {
    struct Keyed {
        int rank, order;
        const IntercomUnit* unit;
    };
    // The rank and kind order are worked out once per unit before sorting, so the comparison does
    // not look up a status again each time two units meet.
    std::vector<Keyed> keyed;
    // Wireless units all get order 0, which takes the device kind out of their sorting. For the
    // others it counts after the rank: an online unit of order 3 still comes before an offline one
    // of order 1.
    for (const IntercomUnit& unit : system.units)
        if (unit.device.isWireless() == wireless)
            keyed.push_back({liveRank(unit, stations), wireless ? 0 : unit.device.order(), &unit});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        return IntercomStations::nameComesFirst(a.unit->name, b.unit->name);
    });
    std::vector<const IntercomUnit*> out;
    out.reserve(keyed.size());
    for (const Keyed& k : keyed) out.push_back(k.unit);
    return out;
}

IntercomHardwarePageModel::IntercomHardwarePageModel(const IntercomIndex& index, const Query& query,
                                                     const IntercomStations* stations)
    : description(stations ? ShownText(liveDescription) : ShownText(saveDescription)) {
    const IntercomSystem& system = index.system();
    const bool live = stations != nullptr;

    // Whatever is not on the network counts as an E1 position, kept in configuration order. The
    // network count is the remainder, so the two sum to all transceivers: 15 in the system with 12
    // here leaves 3.
    std::vector<const IntercomTransceiver*> e1;
    for (const IntercomTransceiver& transceiver : system.transceivers)
        if (!transceiver.isIP()) e1.push_back(&transceiver);
    const size_t networkCount = system.transceivers.size() - e1.size();
    // These totals are taken from the whole system before any filtering, so they stay the same
    // while the user searches.
    counts = count(networkCount, "transceiver") + dot + count(e1.size(), "E1 position") + dot +
             count(system.units.size(), "unit") + dot + count(system.hardwarePorts.size(), "port");

    // 1. The base station's own network.
    StripedTable& network = tables[0];
    network = tableOf("Base station network",
                      {{"Interface", 190}, {"Rear connector", 130}, {"Addressing", 170}, {"Fixed address", 170},
                       {"Subnet mask", 170}, {"Gateway", 170}, {"DNS", std::nullopt}},
                      "The save holds no network settings for the base station.", query);
    // Set only by an interface that passed the search, so the note speaks of Dante only when such
    // a row is in the table.
    bool dante = false;
    for (const IntercomNetworkPort& port : system.networkPorts) {
        if (!interfaceMatches(port, query)) continue;
        if (port.interface.starts_with("dante")) dante = true;
        network.rows.push_back({shownFileText(port.title()), shownFileText(port.connectorWords()),
                                shownFileText(port.addressing()), shownFileText(port.fixedAddress()),
                                shownFileText(port.fixedMask()), shownFileText(port.fixedGateway()), joined(port.dns, ", ")});
    }
    network.note = count(network.rows.size(), "interface") + " \u00B7 whether each address is fixed or asked for (DHCP)" +
                   (dante ? ShownText("; the save holds none for the Dante ones") : ShownText());

    // 2. Transceivers on the network.
    StripedTable& ip = tables[1];
    // The columns are left empty here because they depend on whether there is live status; they
    // are set just below.
    ip = tableOf("Transceivers on the network", {}, "The save sets up no transceiver on the network.", query);
    // The rows made in the loop must match the layout chosen here cell for cell: nine with live
    // status, six from a save.
    if (live)
        ip.columns = {{"Name", 150},           {"Serial", 100},          {"Host name", 170},
                      {"Software", 90},        {"Power level", 80},      {"At the snapshot", 110},
                      {"IVC address", std::nullopt}, {"AES67 address", std::nullopt}, {"Beltpacks on it", std::nullopt}};
    else
        ip.columns = {{"Name", 190},     {"Serial", 120},      {"Host name", std::nullopt},
                      {"Software", 120}, {"Power level", 100}, {"Fixed address", 150}};
    for (const IntercomTransceiver* t : networkTransceivers(system)) {
        if (!index.matches(*t, query)) continue;
        if (!live) {
            ip.rows.push_back({shownFileText(t->name), shownFileText(t->serial), shownFileText(t->host),
                               shownFileText(t->software), decimal(t->powerLevel), shownFileText(t->address)});
            continue;
        }
        // Both stay empty when the snapshot does not list this transceiver, or lists it without
        // that interface, so the row still has its nine cells.
        ShownText ivc, aes67;
        if (const auto found = stations->byTransceiver.find(t->number); found != stations->byTransceiver.end()) {
            if (found->second.ivc) ivc = shownFileText(found->second.ivc->words());
            if (found->second.aes67) aes67 = shownFileText(found->second.aes67->words());
        }
        ip.rows.push_back({shownFileText(t->name), shownFileText(t->serial), shownFileText(t->host),
                           shownFileText(t->software), decimal(t->powerLevel), shownFileText(stations->status(*t)), ivc,
                           aes67, joined(stations->packs(*t), ", ")});
    }
    ip.note = count(ip.rows.size(), "transceiver") +
              (live ? ShownText(" \u00B7 online or not, each interface's address, and the beltpacks on it, as this "
                                "snapshot's live status reported")
                    : ShownText(" \u00B7 the address each one uses is in a Support Info snapshot, not in a save"));

    // 3. Transceivers on the E1 lines.
    StripedTable& lines = tables[2];
    lines = tableOf(live ? ShownText("Transceivers on the E1 lines") : ShownText("Transceiver positions on the E1 lines"), {},
                    "The save sets up no position on an E1 line.", query);
    lines.note = count(e1.size(), "position") + ", five to a line \u00B7 ";
    if (live) {
        // Holds copies, not pointers, because `places` is given a vector of transceivers.
        std::vector<IntercomTransceiver> online;
        for (const IntercomTransceiver* t : e1)
            if (stations->status(*t) == "Online") online.push_back(*t);
        lines.note += online.empty() ? ShownText("none online at the snapshot")
                                     : ShownText::number(static_cast<long long>(online.size())) +
                                           " online at the snapshot: " +
                                           ShownText::worded(IntercomTransceiver::places(online));
        lines.columns = {{"Name", 150},        {"Where", 180},          {"Software", 100}, {"Sync offset", 90},
                         {"At the snapshot", 120}, {"Band", 80}, {"Beltpacks on it", std::nullopt}};
    } else {
        // A save has no online status to report, so the note names the positions with a software
        // version recorded instead.
        std::vector<IntercomTransceiver> recorded;
        for (const IntercomTransceiver* t : e1)
            if (!t->software.empty()) recorded.push_back(*t);
        lines.note += recorded.empty() ? ShownText("no software recorded at any")
                                       : "software recorded at " + ShownText::worded(IntercomTransceiver::places(recorded));
        lines.columns = {{"Name", 190}, {"Where", std::nullopt}, {"Software", 120}, {"Sync offset", 120}};
    }
    // These rows keep the configuration's order, unlike the network transceivers, which are sorted
    // by name.
    for (const IntercomTransceiver* t : e1) {
        if (!index.matches(*t, query)) continue;
        // Four cells serve both layouts; live status appends three more, making the seven its
        // columns expect.
        StripedTable::Row row{shownFileText(t->name), shownFileText(t->connection()), shownFileText(t->software),
                                     decimal(t->syncOffset)};
        if (live) {
            const auto found = stations->byTransceiver.find(t->number);
            row.push_back(shownFileText(stations->status(*t)));
            // The band needs the transceiver's own entry in the snapshot and is left empty without
            // one. The status and the beltpacks are asked for either way.
            row.push_back(found == stations->byTransceiver.end() ? ShownText()
                                                                 : shownFileText(found->second.bandWords()));
            row.push_back(joined(stations->packs(*t), ", "));
        }
        lines.rows.push_back(std::move(row));
    }

    // 4. HelixNet stations and beltpacks.
    StripedTable& helix = tables[3];
    helix = tableOf("HelixNet stations and beltpacks", {}, "The base station has no HelixNet unit registered.", query);
    if (live)
        helix.columns = {{"Name", 190},           {"Kind", 190},           {"Serial", 120}, {"Software", 110},
                         {"At the snapshot", 130}, {"Role it held", std::nullopt}, {"Address", 150}};
    else
        helix.columns = {{"Name", 190}, {"Kind", std::nullopt}, {"Serial", 160}, {"Software", 130}};
    // `units` has already sorted these, and skipping the ones that do not match keeps that order.
    // Passing false picks the units that are not wireless.
    for (const IntercomUnit* unit : units(system, false, stations)) {
        if (!unitMatches(*unit, query, stations)) continue;
        StripedTable::Row row{shownFileText(unit->name), shownFileText(unit->device.title()),
                                     shownFileText(unit->serial), shownFileText(unit->software)};
        if (live) {
            // A unit the snapshot does not list still gets a status cell, followed by an empty
            // role and an empty address to keep the seven cells in step with the columns.
            const IntercomStation* station = liveStation(*unit, stations);
            row.push_back(shownFileText(stations->status(*unit)));
            row.push_back(station ? shownFileText(station->roleName) : ShownText());
            row.push_back(station ? shownFileText(station->address) : ShownText());
        }
        helix.rows.push_back(std::move(row));
    }
    // The unit count follows the search, but the online and holding figures come from the whole
    // snapshot and do not change with it.
    helix.note = count(helix.rows.size(), "unit") +
                 (live ? dot + ShownText::number(stations->online()) + " online and " +
                             ShownText::number(stations->holding()) + " holding a role when this snapshot was made"
                       : ShownText(" \u00B7 a save does not say which role each holds; a Support Info snapshot does"));

    // 5. Wireless beltpacks.
    std::unordered_map<int64_t, const std::string*> roleNames;
    roleNames.reserve(system.roles.size());
    // Two roles may share an id, and try_emplace keeps the first one met, so the name shown is
    // that of the earlier role in the configuration. The map points at names inside `system`,
    // which outlives it here.
    for (const IntercomRole& role : system.roles) roleNames.try_emplace(role.id, &role.name);
    StripedTable& wireless = tables[4];
    wireless = tableOf("Wireless beltpacks", {}, "The base station has no wireless beltpack registered.", query);
    if (live)
        wireless.columns = {{"Name", 170},     {"Kind", 170},           {"Serial", 110}, {"Software", 100},
                            {"Role", 160},     {"At the snapshot", 120}, {"On transceiver", std::nullopt}};
    else
        wireless.columns = {{"Name", 190}, {"Kind", 190}, {"Serial", 120}, {"Software", 110}, {"Role", std::nullopt}};
    for (const IntercomUnit* unit : units(system, true, stations)) {
        if (!unitMatches(*unit, query, stations)) continue;
        // Stays empty when the beltpack has no role set, or when its id belongs to no role in the
        // system.
        std::string role;
        if (unit->roleSet)
            if (const auto found = roleNames.find(*unit->roleSet); found != roleNames.end()) role = *found->second;
        StripedTable::Row row{shownFileText(unit->name), shownFileText(unit->device.title()),
                                     shownFileText(unit->serial), shownFileText(unit->software), shownFileText(role)};
        // The role comes from the configuration and is shown either way; live status adds only the
        // last two of the seven cells.
        if (live) {
            row.push_back(shownFileText(stations->status(*unit)));
            row.push_back(shownFileText(stations->transceiver(*unit, system)));
        }
        wireless.rows.push_back(std::move(row));
    }
    wireless.note = count(wireless.rows.size(), "beltpack") +
                    (live ? ShownText(" \u00B7 each tied to its role in the configuration; online or not, and the "
                                      "transceiver it was on, at the snapshot")
                          : ShownText(" \u00B7 each tied to its role in the configuration"));

    // 6–8. The audio ports.
    const auto portTable = [&](size_t at, const ShownText& title, std::initializer_list<std::string_view> kinds,
                               std::vector<StripedTable::Column> columns, auto cells) {
        // `at` is the table's place in the page's fixed order. `cells` turns one port into a row
        // and must return as many cells as `columns` has entries.
        StripedTable& table = tables[at];
        table = tableOf(title, std::move(columns), StripedTable::defaultEmpty, query);
        for (const IntercomHardwarePort* port : portsOf(index, kinds, query)) table.rows.push_back(cells(*port));
        // This assigns the note, so anything to be added to it has to come after the call.
        table.note = count(table.rows.size(), "port");
    };
    namespace Words = IntercomWords;
    // The port settings in our words: figures with their units, on or off.
    const auto worded = [](const std::string& words) { return ShownText::worded(words); };
    // Nine columns and nine cells. Switches go through onOff and gains through gain, so their text
    // is ours and passes through `worded`; the label, channel and standard are the file's own.
    portTable(5, "2-wire ports", {"2W"},
              {{"Port", 120}, {"Label", 150}, {"Channel", std::nullopt}, {"Standard", 110}, {"Line power", 100},
               {"Termination", 110}, {"Call signal", 100}, {"Input gain", 90}, {"Output gain", 90}},
              [&worded](const IntercomHardwarePort& p) {
                  return StripedTable::Row{shownFileText(p.name), shownFileText(p.label), channelCell(p),
                                                  shownFileText(p.lineMode), worded(Words::onOff(p.power)),
                                                  worded(Words::onOff(p.termination)), worded(Words::onOff(p.callSignal)),
                                                  worded(Words::gain(p.inputGain)), worded(Words::gain(p.outputGain))};
              });
    // Three kinds share this table. Their rows are mixed in configuration order, not grouped by
    // kind.
    portTable(6, "4-wire ports, stage announce and program", {"4W", "SA", "PGM"},
              {{"Port", 120}, {"Label", 150}, {"Channel", std::nullopt}, {"Call signal", 100}, {"Pinout", 100},
               {"Data pair", 110}, {"Input gain", 90}, {"Output gain", 90}},
              [&worded](const IntercomHardwarePort& p) {
                  // The pinout and data pair are worked out from the whole port, not from one
                  // field as the gains are.
                  return StripedTable::Row{shownFileText(p.name), shownFileText(p.label), channelCell(p),
                                                  worded(Words::onOff(p.callSignal)), shownFileText(Words::pinout(p)),
                                                  shownFileText(Words::dataPair(p)), worded(Words::gain(p.inputGain)),
                                                  worded(Words::gain(p.outputGain))};
              });
    portTable(7, "Dante ports", {"Dante"},
              {{"Port", 120}, {"Label", 170}, {"Channel", std::nullopt}, {"VOX", 240}, {"Input gain", 90},
               {"Output gain", 90}},
              [&worded](const IntercomHardwarePort& p) {
                  return StripedTable::Row{shownFileText(p.name), shownFileText(p.label), channelCell(p),
                                                  shownFileText(Words::vox(p)),
                                                  worded(Words::gain(p.inputGain)), worded(Words::gain(p.outputGain))};
              });
    // Must follow the Dante portTable call, which would otherwise overwrite it. The list names
    // every line in `danteLines`, whatever the search.
    if (!system.danteLines.empty()) tables[7].note += " \u00B7 network sockets switched on: " + joined(system.danteLines, ", ");
}

}  // namespace rigmere
