/*
 * Turns an indexed intercom system into CSV tables, and a comparison of two systems into one more.
 * The dispatcher picks a builder by kind; the builder collects rows of text in the order of its
 * headings and hands both to document. The snapshot of stations is optional: with a null pointer
 * the tables are still made, with the cells or rows that depend on it left empty or out. The
 * changes table is built from a diff and is not reached through the dispatcher.
 */
#include "intercom/IntercomCsv.h"

#include <unordered_map>
#include <vector>

#include "intercom/IntercomListing.h"
#include "intercom/IntercomText.h"
#include "intercom/IntercomWords.h"
#include "util/Text.h"
#include "util/WorkProgress.h"

namespace rigmere {

// These words are also what intercomCSVKindFromRawValue compares against, so they must stay
// distinct from one another. The switch has no default, which lets a compiler warn when a new kind
// is not handled; the empty return covers a value outside the enumerators.
std::string_view rawValue(IntercomCSVKind kind) {
    switch (kind) {
        case IntercomCSVKind::roles: return "roles";
        case IntercomCSVKind::channels: return "channels";
        case IntercomCSVKind::hardware: return "hardware";
        case IntercomCSVKind::settings: return "settings";
        case IntercomCSVKind::logic: return "logic";
        case IntercomCSVKind::programs: return "programs";
    }
    return {};
}

// Wording for people, which may differ from the raw value: settings reads "Role Settings" and
// logic reads "GPIO and Logic".
std::string_view title(IntercomCSVKind kind) {
    switch (kind) {
        case IntercomCSVKind::roles: return "Roles";
        case IntercomCSVKind::channels: return "Channels";
        case IntercomCSVKind::hardware: return "Hardware";
        case IntercomCSVKind::settings: return "Role Settings";
        case IntercomCSVKind::logic: return "GPIO and Logic";
        case IntercomCSVKind::programs: return "Programs";
    }
    return {};
}

// The match is exact, including case: "roles" is found, "Roles" gives nullopt. A new kind has to
// be in allIntercomCSVKinds as well as in rawValue to be found here.
std::optional<IntercomCSVKind> intercomCSVKindFromRawValue(std::string_view raw) {
    for (IntercomCSVKind kind : allIntercomCSVKinds)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

}  // namespace rigmere

namespace rigmere::CSV {

namespace {

namespace txt = intercomText;
using Rows = std::vector<std::vector<std::string>>;

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    return text::join(parts, separator);
}

// No value gives an empty cell, while a value of 0 is still written as a number, so the two stay
// apart in the table.
std::string optionalNumber(const std::optional<int64_t>& value) { return value ? txt::number(*value) : std::string(); }

std::string onlineWord(bool online) { return online ? "Online" : "Offline"; }

}  // namespace

// Only the channels table uses the notes, and only roles, hardware and programs use the stations;
// the other tables ignore what they are not passed.
std::string intercom(IntercomCSVKind kind, const IntercomIndex& index, const FileNotes& notes,
                     const IntercomStations* stations) {
    switch (kind) {
        case IntercomCSVKind::roles: return intercomRoles(index, stations);
        case IntercomCSVKind::channels: return intercomChannels(index, notes);
        case IntercomCSVKind::hardware: return intercomHardware(index, stations);
        case IntercomCSVKind::settings: return intercomSettings(index);
        case IntercomCSVKind::logic: return intercomLogic(index);
        case IntercomCSVKind::programs: return intercomPrograms(index, stations);
    }
    return {};
}

// Writes one row per filled key, with the department, role, device and units repeated on it. A
// role without a filled key therefore has no row.
std::string intercomRoles(const IntercomIndex& index, const IntercomStations* stations) {
    Rows rows;
    for (const auto& department : index.departments()) {
        std::string departmentTitle = department.title();
        for (const auto& role : department.roles) {
            // A cancelled export stops between roles.
            WorkProgress::checkCurrent();
            std::vector<std::string> units = role.units;
            // Units named by the role itself take precedence; the snapshot's names step in only
            // when there are none. The list is a copy, so the index is left unchanged.
            if (units.empty() && stations) units = stations->names(role);
            std::string unitText = joined(units, " ");
            for (size_t slot = 0; slot < role.keys.size(); ++slot) {
                const auto& key = role.keys[slot];
                // An empty slot gets no row but still counts as a position: with slots 0 and 2
                // filled, the third key is titled from slot 2, not 1.
                if (!key) continue;
                // A key of unknown kind is treated like a channel key for latch and tally, so
                // those details are not lost, but its behaviour cell stays blank. Other kinds
                // leave all three blank.
                bool talks = key->kind == IntercomKey::Kind::channel || key->kind == IntercomKey::Kind::unknown;
                rows.push_back({departmentTitle, role.name, role.device.title(), unitText,
                                role.keyTitle(static_cast<int64_t>(slot)), key->names(),
                                std::string(IntercomKey::rawValue(key->kind)), talks ? key->latch() : "",
                                talks ? (key->tally ? "On" : "Off") : "",
                                key->kind == IntercomKey::Kind::channel ? key->behaviour() : ""});
            }
        }
    }
    return document({"Department", "Role", "Device", "Unit", "Key", "On the key", "Kind", "Talk key", "In-Use Tally",
                     "Key behaviour"},
                    rows);
}

// Goes through the system's channels rather than the roles, so a channel that no role holds is
// listed too. A channel without a note gets an empty last cell.
std::string intercomChannels(const IntercomIndex& index, const FileNotes& notes) {
    Rows rows;
    for (const auto& channel : index.system().channels) {
        std::vector<std::string> ports;
        ports.reserve(channel.ports.size());
        for (const auto& use : channel.ports) ports.push_back(use.text());
        rows.push_back({txt::number(channel.id), channel.name, joined(ports, "; "), index.holdersLine(channel.id),
                        txt::number(index.roleCount(channel.id)), notes.channel(channel.id)});
    }
    return document({"No.", "Channel", "Arcadia ports", "Roles", "Role count", "Note"}, rows);
}

std::string intercomSettings(const IntercomIndex& index) {
    Rows rows;
    for (const auto& department : index.departments()) {
        std::string departmentTitle = department.title();
        for (const auto& role : department.roles) {
            // Checked once per role, as in intercomRoles, so a cancelled export does not run
            // through the remaining roles.
            WorkProgress::checkCurrent();
            for (const auto& setting : IntercomListing::settings(role.settings)) {
                // The last cell is blank when the setting has no usual value to compare with.
                rows.push_back({departmentTitle, role.name, role.device.title(), std::string(title(setting.group())),
                                setting.label(), setting.field, setting.value, setting.usual.value_or("")});
            }
        }
    }
    return document({"Department", "Role", "Device", "Group", "Setting", "In the save", "Value", "Most of its kind"},
                    rows);
}

// Four sources with different details share six columns, and the first cell tells them apart.
// Cells that do not apply are filled with empty strings to keep later ones under their headings;
// the off delay exists only for base station GPIO.
std::string intercomLogic(const IntercomIndex& index) {
    Rows rows;
    const IntercomSystem& system = index.system();
    for (const auto& gpio : system.gpio)
        rows.push_back({"Base station GPIO", gpio.name(), gpio.label, gpio.kind(), joined(gpio.does, "; "),
                        optionalNumber(gpio.offDelay)});
    for (const auto& event : system.events) {
        // An action "mute" on port "Relay 1" with channel "Stage" reads "Mute on Relay 1 (on
        // Stage)"; without a channel the bracket is left out.
        std::string does = txt::capitalized(event.action) + " on " + event.port;
        if (!event.channel.empty()) does += " (on " + event.channel + ")";
        rows.push_back({"Logic event", event.role, "", "", does, ""});
    }
    for (const auto& use : index.gpioInUse())
        rows.push_back({"Station GPIO", use.role->name, use.gpio.name, use.gpio.kindWords(), joined(use.gpio.does, "; "), ""});
    for (const auto& input : index.logicInputs())
        rows.push_back({"Beltpack logic input", input.role->name, input.input, "Input", input.does, ""});
    return document({"Part", "What", "Label", "Kind", "Does", "Off delay"}, rows);
}

std::string intercomPrograms(const IntercomIndex& index, const IntercomStations* stations) {
    Rows rows;
    for (const auto& source : index.programSources()) {
        // Only a station input gets On or Off; for other sources the cell stays blank instead of
        // suggesting a switch.
        bool station = source.kind == IntercomProgramSource::Kind::stationInput;
        std::vector<std::string> heard;
        // A source that is off is written with nobody hearing it, even if heardBy lists roles. The
        // pointers in heardBy are followed unchecked and must not be null.
        if (source.on)
            for (const IntercomRole* role : source.heardBy) heard.push_back(role->name);
        rows.push_back({"Program source", source.name, source.comesIn(), station ? (source.on ? "On" : "Off") : "",
                        joined(source.channels, "; "), joined(heard, "; ")});
    }
    // These rows show who was listening when the snapshot was taken, as opposed to what the save
    // provides for, so they keep their own first cell.
    if (stations) {
        for (const auto& program : stations->programs) {
            std::vector<std::string> listeners;
            listeners.reserve(program.listeners.size());
            for (const auto& listener : program.listeners) listeners.push_back(stations->words(listener));
            rows.push_back({"At the snapshot", program.name, "", "", "", joined(listeners, "; ")});
        }
    }
    for (const auto& key : index.programKeys())
        rows.push_back({"Program key", key.takes, "", "", "", key.role->name + " (" + key.key + ")"});
    return document({"Part", "Program", "Comes in on", "On", "Sent to", "Heard by"}, rows);
}

// Network ports, transceivers, units and hardware ports share one wide table. Each row starts as
// 28 empty cells and is filled by column name, so whatever a kind of hardware lacks stays blank.
std::string intercomHardware(const IntercomIndex& index, const IntercomStations* stations) {
    const IntercomSystem& system = index.system();
    constexpr size_t columns = 28;
    // The enumerators index the row directly, so their order must match the headings at the end
    // and their number must equal columns. onTransceiver is 27, the last valid index; a column
    // added here but not to columns would write past the row.
    enum Column : size_t {
        kind, name, label, channel, connection, serial, host, software, linePower, termination, callSignal, inputGain,
        outputGain, vox, pinout, dataPair, role, atSnapshot, address, addressing, mask, gateway, dns, aesAddress,
        aesAddressing, band, packsOnIt, onTransceiver
    };
    Rows rows;
    rows.reserve(system.networkPorts.size() + system.transceivers.size() + system.units.size() +
                 system.hardwarePorts.size());

    for (const auto& port : system.networkPorts) {
        std::vector<std::string> row(columns);
        row[kind] = "Base station network";
        row[name] = port.title();
        row[connection] = port.connector ? "Rear connector " + txt::number(*port.connector) : "No rear connector";
        row[address] = port.fixedAddress();
        row[addressing] = port.addressing();
        row[mask] = port.fixedMask();
        row[gateway] = port.fixedGateway();
        row[dns] = joined(port.dns, " ");
        rows.push_back(std::move(row));
    }

    for (const auto& transceiver : system.transceivers) {
        std::vector<std::string> row(columns);
        row[kind] = transceiver.isIP() ? "IP transceiver" : "E1 transceiver";
        row[name] = transceiver.name;
        row[connection] = transceiver.connection();
        row[serial] = transceiver.serial;
        row[host] = transceiver.host;
        row[software] = transceiver.software;
        // The saved address goes in first and is replaced further down if the snapshot has IVC
        // details for this transceiver.
        row[address] = transceiver.address;
        if (stations) {
            auto live = stations->byTransceiver.find(transceiver.number);
            if (live == stations->byTransceiver.end()) {
                // "Not listed" means that a snapshot exists but lacks this transceiver; without a
                // snapshot the cell stays blank.
                row[atSnapshot] = "Not listed";
            } else {
                row[atSnapshot] = onlineWord(live->second.online);
                if (const auto& ivc = live->second.ivc) {
                    row[address] = ivc->address;
                    row[addressing] = IntercomWords::addressing(ivc->mode);
                    row[mask] = ivc->mask;
                    row[gateway] = ivc->gateway;
                }
                if (const auto& aes = live->second.aes67) {
                    row[aesAddress] = aes->address;
                    row[aesAddressing] = IntercomWords::addressing(aes->mode);
                }
                row[band] = live->second.bandWords();
            }
            // Stands outside the lookup above, so packs are also asked for when the transceiver
            // itself is not in the snapshot.
            row[packsOnIt] = joined(stations->packs(transceiver), " ");
        }
        rows.push_back(std::move(row));
    }

    // Maps role ids to names so that each unit needs no search through the roles. The pointers
    // refer to names inside the system, which must stay unchanged while the map is in use. If an
    // id occurs twice, try_emplace keeps the first.
    std::unordered_map<int64_t, const std::string*> roleNames;
    roleNames.reserve(system.roles.size());
    for (const auto& r : system.roles) roleNames.try_emplace(r.id, &r.name);
    for (const auto& unit : system.units) {
        std::vector<std::string> row(columns);
        row[kind] = unit.device.title();
        row[name] = unit.name;
        row[serial] = unit.serial;
        row[software] = unit.software;
        const IntercomStation* live = nullptr;
        if (stations)
            if (auto found = stations->byUnit.find(unit.number); found != stations->byUnit.end()) live = &found->second;
        // The role set in the save wins. A unit without one, or with an id that matches no role,
        // falls back to the role name from the snapshot, and to a blank cell if it is not there
        // either.
        if (auto named = unit.roleSet ? roleNames.find(*unit.roleSet) : roleNames.end(); named != roleNames.end())
            row[role] = *named->second;
        else if (live)
            row[role] = live->roleName;
        if (stations) {
            // Asked for even when the unit was not found in the snapshot, whereas the address
            // needs a found station.
            row[atSnapshot] = stations->status(unit);
            if (live) row[address] = live->address;
            if (unit.device.isWireless()) row[onTransceiver] = stations->transceiver(unit, system);
        }
        rows.push_back(std::move(row));
    }

    for (const auto& port : system.hardwarePorts) {
        std::vector<std::string> row(columns);
        // The kind comes from the port itself here, unlike the fixed words used for network ports
        // and transceivers.
        row[kind] = port.kind;
        row[name] = port.name;
        row[label] = port.label;
        row[channel] = IntercomWords::channel(port);
        row[linePower] = IntercomWords::onOff(port.power);
        row[termination] = IntercomWords::onOff(port.termination);
        row[callSignal] = IntercomWords::onOff(port.callSignal);
        row[inputGain] = IntercomWords::gain(port.inputGain);
        row[outputGain] = IntercomWords::gain(port.outputGain);
        row[vox] = IntercomWords::vox(port);
        row[pinout] = IntercomWords::pinout(port);
        row[dataPair] = IntercomWords::dataPair(port);
        rows.push_back(std::move(row));
    }

    // These headings follow the order of Column one for one; a change to either list needs the
    // same change in the other.
    return document({"Kind", "Name", "Label", "Channel", "Connection", "Serial", "Host", "Software", "Line power",
                     "Termination", "Call signal", "Input gain", "Output gain", "VOX", "Pinout", "Data pair", "Role",
                     "At the snapshot", "Address", "Addressing", "Subnet mask", "Gateway", "DNS", "AES67 address",
                     "AES67 addressing", "Band", "Beltpacks on it", "On transceiver"},
                    rows);
}

// Keeps the order of the diff, one row per change. Area and kind are written as their raw values,
// not as titles.
std::string intercomChanges(const IntercomDiff& diff) {
    Rows rows;
    rows.reserve(diff.changes.size());
    for (const auto& change : diff.changes)
        rows.push_back({std::string(rawValue(change.area)), std::string(rawValue(change.kind)), change.department,
                        change.subject, change.field, change.before, change.after});
    return document({"Area", "Change", "Department", "What", "Field", "Before", "After"}, rows);
}

}  // namespace rigmere::CSV
