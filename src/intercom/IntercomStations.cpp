/*
 * Joins the live status of a snapshot to the configuration and puts the result into words. The
 * constructor does the joining: it indexes the configured units and roles by number, names the
 * beltpacks and stations from them, and fills the lookup maps. The const methods then answer from
 * those maps, so no pointer into the configuration is kept after construction. An endpoint that
 * the configuration doesn't know still gets a name made from its number.
 */
#include "intercom/IntercomStations.h"

#include <algorithm>

#include "intercom/IntercomText.h"

namespace rigmere {

namespace txt = intercomText;

namespace {

// Stable sort by name order with each key folded once.
template <typename T, typename Name>
void sortByName(std::vector<T>& items, Name nameOf) {
    // Sorts pairs of key and old index, then moves the items out in that order. The old vector
    // holds moved-from items until the last line replaces it.
    std::vector<std::pair<std::u32string, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) keys.emplace_back(txt::nameKey(nameOf(items[i])), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const auto& key : keys) sorted.push_back(std::move(items[key.second]));
    items = std::move(sorted);
}

const char* onlineWord(bool online) { return online ? "Online" : "Offline"; }

}  // namespace

std::string IntercomLiveAddress::words() const {
    std::string modeWord = mode == "static" ? "Static" : mode == "dhcp" ? "DHCP" : mode;
    if (address.empty()) return modeWord;
    if (modeWord.empty()) return address;
    return address + " \u00B7 " + modeWord;
}

// True for the 256 numbers from 16777216 (65536 * 256, firstNumber) to 16777471. The cast turns a
// negative number into a huge one, which can't match.
bool IntercomLiveTransceiver::isTransceiverNumber(int64_t n) { return (static_cast<uint64_t>(n) >> 8) == 65536; }

bool IntercomStations::nameComesFirst(std::string_view a, std::string_view b) { return txt::nameLess(a, b); }

IntercomStations::IntercomStations(const std::vector<IntercomLiveUnit>& live,
                                   const std::vector<IntercomLiveTransceiver>& transceivers,
                                   const std::vector<IntercomLivePack>& packs, std::vector<IntercomLiveProgram> programs,
                                   const IntercomSystem& system)
    : programs(std::move(programs)) {
    // For a repeated number the last live entry wins here, while try_emplace below keeps the first
    // configured unit or role.
    for (const auto& transceiver : transceivers) byTransceiver[transceiver.number] = transceiver;

    std::unordered_map<int64_t, const IntercomUnit*> unitByNumber;
    for (const auto& unit : system.units) unitByNumber.try_emplace(unit.number, &unit);

    for (const auto& pack : packs) {
        byPack[pack.number] = pack;
        // A pack on no transceiver stays in byPack, so status() still finds it, but it joins no
        // packsOn list.
        if (!pack.transceiver) continue;
        auto unit = unitByNumber.find(pack.number);
        packsOn[*pack.transceiver].push_back(unit != unitByNumber.end() ? unit->second->name
                                                                       : "beltpack " + txt::number(pack.number));
    }
    // Sorting waits until every pack has been added, so each list is sorted just once.
    for (auto& [number, names] : packsOn) sortByName(names, [](const std::string& name) -> const std::string& { return name; });

    std::unordered_map<int64_t, const IntercomRole*> roleById;
    for (const auto& role : system.roles) roleById.try_emplace(role.id, &role);

    for (const auto& unit : live) {
        IntercomStation station;
        auto configured = unitByNumber.find(unit.number);
        station.name = configured != unitByNumber.end() ? configured->second->name : "unit " + txt::number(unit.number);
        station.type = unit.type;
        station.online = unit.online;
        station.address = unit.address;
        station.powerline = unit.powerline;
        if (unit.roleSet) {
            // A role id that the configuration lacks leaves roleSet empty, so the station is
            // neither listed in byRole nor counted by holding().
            if (auto role = roleById.find(*unit.roleSet); role != roleById.end()) {
                station.roleSet = *unit.roleSet;
                station.roleName = role->second->name;
            }
        }
        // The copy into byUnit must come before the move into byRole, which empties the station's
        // strings.
        byUnit[unit.number] = station;
        if (station.roleSet) byRole[*station.roleSet].push_back(std::move(station));
    }
    for (auto& [role, stations] : byRole) sortByName(stations, [](const IntercomStation& s) -> const std::string& { return s.name; });

    // Station names can repeat. A later station's role fills in for an empty one, but a role name
    // already found is never replaced.
    for (const auto& [number, station] : byUnit) {
        auto [found, inserted] = roleNameByStation_.try_emplace(station.name, station.roleName);
        if (!inserted && found->second.empty()) found->second = station.roleName;
    }
}

int64_t IntercomStations::online() const {
    return std::count_if(byUnit.begin(), byUnit.end(), [](const auto& entry) { return entry.second.online; });
}

// Counts the stations whose reported role was found in the configuration, not every unit that
// reported one.
int64_t IntercomStations::holding() const {
    return std::count_if(byUnit.begin(), byUnit.end(), [](const auto& entry) { return entry.second.roleSet.has_value(); });
}

// Stations are looked up before beltpacks, so a number present in both takes the station's state.
// "Not listed" means the snapshot has no live entry for it, which is different from "Offline".
std::string IntercomStations::status(const IntercomUnit& unit) const {
    if (auto station = byUnit.find(unit.number); station != byUnit.end()) return onlineWord(station->second.online);
    if (auto pack = byPack.find(unit.number); pack != byPack.end()) return onlineWord(pack->second.online);
    return "Not listed";
}

std::string IntercomStations::status(const IntercomTransceiver& transceiver) const {
    auto live = byTransceiver.find(transceiver.number);
    return live == byTransceiver.end() ? "Not listed" : onlineWord(live->second.online);
}

std::vector<std::string> IntercomStations::packs(const IntercomTransceiver& transceiver) const {
    auto found = packsOn.find(transceiver.number);
    return found == packsOn.end() ? std::vector<std::string>() : found->second;
}

// Empty when the unit has no live pack entry or its pack reports no transceiver. Otherwise the
// configured name is used, with a numbered fallback.
std::string IntercomStations::transceiver(const IntercomUnit& unit, const IntercomSystem& system) const {
    auto pack = byPack.find(unit.number);
    if (pack == byPack.end() || !pack->second.transceiver) return {};
    int64_t number = *pack->second.transceiver;
    for (const auto& configured : system.transceivers)
        if (configured.number == number) return configured.name;
    // The 1-based antenna index; computed unsigned so no number can overflow.
    auto index = static_cast<uint64_t>(number) - static_cast<uint64_t>(IntercomLiveTransceiver::firstNumber - 1);
    // Number 16777218 less 16777215 gives "transceiver 3".
    return "transceiver " + txt::number(static_cast<int64_t>(index));
}

// Keeps the name order set by the constructor. A role that no station holds gives an empty list.
std::vector<std::string> IntercomStations::names(const IntercomRole& role) const {
    std::vector<std::string> out;
    auto found = byRole.find(role.id);
    if (found == byRole.end()) return out;
    for (const auto& station : found->second) out.push_back(station.online ? station.name : station.name + " (offline)");
    return out;
}

// A listener "Desk" whose station holds the role "Director" and hears at level 0 becomes "Desk
// (Director, level 0)". A role named like the station is dropped, as it would only repeat the
// name, and with nothing left to add the bare name is returned.
std::string IntercomStations::words(const IntercomLiveProgram::Listener& listener) const {
    std::string roleName;
    if (auto found = roleNameByStation_.find(listener.name); found != roleNameByStation_.end()) roleName = found->second;
    if (roleName == listener.name) roleName.clear();
    std::vector<std::string> parts;
    if (!roleName.empty()) parts.push_back(roleName);
    if (listener.level == 0) parts.push_back("level 0");
    if (parts.empty()) return listener.name;
    std::string out = listener.name + " (" + parts[0];
    for (size_t i = 1; i < parts.size(); ++i) out += ", " + parts[i];
    return out + ")";
}

}  // namespace rigmere
