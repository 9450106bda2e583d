// Reads a Portolan HTML report without building a document tree: the page is
// cut into title, stamp, sections, tables, rows and cells by a small scanner
// that finds the monitor's own markup and passes over everything else. The
// scanner does what the lazy "tag(.*?)end-tag" patterns would, in one pass
// over the page, so hostile pages cost linear time.
#include <algorithm>
#include <map>
#include <set>

#include "network/NetworkError.h"
#include "network/NetworkText.h"
#include "network/PortolanReaders.h"
#include "util/NaturalOrder.h"
#include "util/Numbers.h"
#include "util/Text.h"

namespace rigmere::Portolan {

namespace {

// Joins switch name and port in portKey, and placePorts splits on it again. A switch name that
// held this character would give more than two parts there, and its ports would be passed over.
constexpr char kUnitSeparator = '\x1F';
// Both uses cut at the first occurrence: the report name stands before it in the page title, and
// in a port mark it parts the port from the speed text.
constexpr std::string_view kDash = " \u2014 ";
// Compared with section titles after stripTags has run, so the match is against decoded and
// trimmed text.
constexpr std::string_view kSwitchPrefix = "SWITCH \u00B7 ";

// One pass from left to right; text put in by a replacement is not searched again. `from` must not
// be empty, or `pos` would stop advancing and the loop would not end.
std::string replaceAllLiteral(std::string text, std::string_view from, std::string_view to) {
    if (text.find(from) == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        size_t found = text.find(from, pos);
        if (found == std::string::npos) break;
        out.append(text, pos, found - pos);
        out.append(to);
        pos = found + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

// An element "<open ...>content</close>" found from `from`: `content` is the
// text between, `next` where the following search starts.
struct Element {
    // A view into the searched text, which must outlive the element.
    std::string_view content;
    size_t next = 0;
};

// A bare tag: "<table>", "<tr>", "<h2>"; the content runs to the first closing tag.
std::optional<Element> findBare(std::string_view page, size_t from, std::string_view open, std::string_view close) {
    size_t start = page.find(open, from);
    if (start == std::string_view::npos) return std::nullopt;
    size_t contentStart = start + open.size();
    size_t end = page.find(close, contentStart);
    // An element that is never closed counts as not found, which also ends the caller's loop at
    // that point.
    if (end == std::string_view::npos) return std::nullopt;
    return Element{page.substr(contentStart, end - contentStart), end + close.size()};
}

// A cell tag that may carry attributes: "<td" up to the first ">", then the
// content to the first "</td>".
std::optional<Element> findCell(std::string_view row, size_t from, std::string_view openPrefix, std::string_view close) {
    size_t start = row.find(openPrefix, from);
    if (start == std::string_view::npos) return std::nullopt;
    size_t tagEnd = row.find('>', start + openPrefix.size());
    if (tagEnd == std::string_view::npos) return std::nullopt;
    size_t end = row.find(close, tagEnd + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return Element{row.substr(tagEnd + 1, end - tagEnd - 1), end + close.size()};
}

std::vector<std::string_view> allCells(std::string_view row, std::string_view openPrefix, std::string_view close) {
    std::vector<std::string_view> cells;
    size_t pos = 0;
    // The search resumes behind the previous closing tag, so cells come out in row order; the
    // first cell that does not close ends the list.
    while (auto cell = findCell(row, pos, openPrefix, close)) {
        cells.push_back(cell->content);
        pos = cell->next;
    }
    return cells;
}

// Where "$" matches at the end of the page: before one final line break, if any.
size_t pageEnd(std::string_view page) {
    // Tested before the single characters: a plain "\n" would match the same page and leave the
    // "\r" behind.
    if (page.ends_with("\r\n")) return page.size() - 2;
    // The last three take more than one byte in UTF-8, so the length of the matched break is
    // subtracted, not 1.
    for (std::string_view br : {"\n", "\r", "\x0B", "\x0C", "\u0085", "\u2028", "\u2029"})
        if (page.ends_with(br)) return page.size() - br.size();
    return page.size();
}

// The title is an owned, cleaned copy, while the body is a view into the page and stays valid just
// as long as the page does.
struct Section {
    std::string title;
    std::string_view body;
};

std::vector<Section> sections(std::string_view page) {
    std::vector<Section> result;
    size_t end = pageEnd(page);
    size_t pos = 0;
    while (true) {
        auto heading = findBare(page, pos, "<h2>", "</h2>");
        if (!heading) break;
        size_t bodyStart = heading->next;
        // An absent marker gives npos, the largest size_t, and so drops out of the minimum. The
        // max keeps bodyEnd from falling below bodyStart, where the length would wrap round to a
        // huge value.
        size_t bodyEnd = std::min({page.find("<h2>", bodyStart), page.find("</body>", bodyStart), std::max(end, bodyStart)});
        result.push_back(Section{stripTags(heading->content), page.substr(bodyStart, bodyEnd - bodyStart)});
        // A closing body tag ends the section's text but not the search, so a heading behind it
        // still opens a section.
        pos = bodyEnd;
    }
    return result;
}

std::optional<std::string> title(std::string_view page) {
    size_t pos = 0;
    while (true) {
        size_t start = page.find("<title>", pos);
        if (start == std::string_view::npos) return std::nullopt;
        // 7 is the length of the opening title tag.
        size_t contentStart = start + 7;
        size_t lt = page.find('<', contentStart);
        if (lt == std::string_view::npos) return std::nullopt;
        if (page.substr(lt).starts_with("</title>")) return std::string(page.substr(contentStart, lt - contentStart));
        // Another tag inside the title rejects this candidate, and the search goes on for a
        // further title element.
        pos = start + 1;
    }
}

// "1/0/7" gives 7, and so does "7/", because empty parts are ignored. An empty text or a lone "/"
// gives none.
std::optional<int64_t> lastPortNumber(std::string_view designation) {
    std::string_view last;
    for (std::string_view part : text::split(designation, '/'))
        if (!part.empty()) last = part;
    if (last.empty()) return std::nullopt;
    return numbers::parseInt(last);
}

// Switch "core" and port 7 give "core", U+001F, "7". The port is text here, so in the ordered maps
// port 10 of a switch comes before port 2.
std::string portKey(std::string_view switchName, int64_t port) {
    return std::string(switchName) + kUnitSeparator + std::to_string(port);
}

std::optional<Instant> stampDate(std::string_view page) {
    static const Regex stamp("Portolan [0-9.]+ \u00B7 ([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2})");
    auto m = stamp.find(page);
    if (!m) return std::nullopt;
    std::string_view text = m->groups[1].in(page);
    // The pattern fixes the width of the fields, so these offsets hold for any match and std::stoi
    // sees nothing but digits. In "2026-05-01 18:30" year, month and day start at 0, 5 and 8.
    int year = std::stoi(std::string(text.substr(0, 4)));
    int month = std::stoi(std::string(text.substr(5, 2)));
    int day = std::stoi(std::string(text.substr(8, 2)));
    // Turns away a date such as 30 February before the text reaches time::parse.
    if (!NetworkText::dayExists(year, month, day)) return std::nullopt;
    return time::parse(text, "yyyy-MM-dd HH:mm");
}

// insert reports true just for the first copy, so b, a, b becomes b, a.
std::vector<std::string> distinctInOrder(const std::vector<std::string>& items) {
    std::vector<std::string> distinct;
    TextSet seen;
    for (const std::string& item : items)
        if (seen.insert(item).second) distinct.push_back(item);
    return distinct;
}

// Works in two stages. The section readers gather rows, speeds and addresses into the fields
// below; the later steps then combine them, because a device table may name a switch whose own
// section comes further down the page. An instance reads one page, once.
class ReportReader {
public:
    ReportReader(std::string_view page, const std::string& fallbackName) : page_(page), fallbackName_(fallbackName) {}

    Parsed read() {
        readName();
        parsed_.date = stampDate(page_);
        std::vector<Section> all = sections(page_);
        // A page without a single closed h2 heading is not taken for a report.
        if (all.empty()) throw NetworkError::noSections();
        for (const Section& section : all) {
            if (section.title.starts_with(kSwitchPrefix)) readSwitchSection(section);
            else readDeviceSection(section);
        }
        // The order matters: readDevices falls back on the ports placed here, applyLiveGroups
        // joins onto the records readDevices stored, and finishSwitches may rename switches, so it
        // runs last.
        placePorts();
        readDevices();
        applyLiveGroups();
        finishSwitches();
        // Moves the result out, which leaves the reader spent.
        return std::move(parsed_);
    }

private:
    // Looks up by nameKey, so different spellings of a switch find the same address. An unknown
    // switch gives the empty text. Complete only after all sections have been read.
    std::string ipOf(std::string_view switchName) const {
        auto found = switchAddress_.find(NetworkText::nameKey(switchName));
        return found == switchAddress_.end() ? std::string() : found->second;
    }

    void readName() {
        parsed_.name = fallbackName_;
        auto t = title(page_);
        if (!t) return;
        std::string stripped = stripTags(*t);
        size_t dash = stripped.find(kDash);
        if (dash != std::string::npos) parsed_.name = stripped.substr(0, dash);
    }

    void readSwitchSection(const Section& section) {
        // read() has already checked the prefix, so the substr cannot start beyond the end of the
        // title.
        std::string name(text::trimWhitespace(std::string_view(section.title).substr(kSwitchPrefix.size())));
        switchSections_.push_back(name);
        static const Regex portMark("<span class=\"(up|down)\" title=\"([^\"]*)\">");
        for (const Regex::Match& m : portMark.findAll(section.body)) {
            std::string mark = stripTags(m.groups[2].in(section.body));
            size_t dash = mark.find(kDash);
            // A mark without the dash has no speed to give; skipping it leaves the port open for
            // the LINK column below.
            if (dash == std::string::npos) continue;
            auto port = lastPortNumber(std::string_view(mark).substr(0, dash));
            if (!port) continue;
            portSpeed_[portKey(name, *port)] = NetworkText::speedMb(std::string_view(mark).substr(dash + kDash.size()));
        }
        for (const Table& table : tables(section.body)) {
            for (const Row& row : table) {
                auto port = lastPortNumber(row.value("PORT"));
                if (!port) continue;
                std::string key = portKey(name, *port);
                // Lower case here matches the lower-case addresses that readDevices looks up.
                // Repeats are kept and dropped later in placePorts.
                if (const std::string* mac = row.get("MAC"); mac && !mac->empty())
                    portAddresses_[key].push_back(text::lower(*mac));
                // Marks were read first and take precedence over the LINK column. Among table rows
                // the first LINK stays, even when it reads as 0, because the test is for the key
                // and not for the speed.
                if (const std::string* link = row.get("LINK"); link && !portSpeed_.contains(key))
                    portSpeed_[key] = NetworkText::speedMb(*link);
            }
        }
    }

    void readDeviceSection(const Section& section) {
        static const Regex countSuffix(" \u00B7 [0-9]+$");
        std::string group = countSuffix.replaceAll(section.title, "");
        for (const Table& table : tables(section.body)) {
            for (const Row& row : table) {
                const std::string* name = row.get("NAME");
                if (!name || name->empty()) continue;
                const std::string* mac = row.get("MAC");
                // A filled MAC cell makes the row a device. The same table can hold both device
                // rows and live rows, since the choice is made row by row.
                if (mac && !mac->empty()) {
                    deviceRows_.emplace_back(group, row);
                    if (group.starts_with("SWITCHES") || row.value("TYPE").starts_with("SWITCH")) addSwitchRow(row);
                } else if (row.has("FIRMWARE") || row.has("RATE") || row.has("CHANNELS")) {
                    // Reached without an address when one of the three live columns is present,
                    // even if its cell is empty. The row's name is known to be filled, and
                    // applyLiveGroups groups by it.
                    liveRows_.push_back(row);
                }
            }
        }
    }

    void addSwitchRow(const Row& row) {
        std::string id = text::lower(row.value("MAC"));
        // The first row for an address defines the switch; later rows with the same address change
        // nothing.
        if (!switchIds_.insert(id).second) return;
        std::string model = row.value("MODEL/MAKER");
        if (model.empty()) model = replaceAllLiteral(row.value("TYPE"), kSwitchPrefix, "");
        std::string name = row.value("NAME");
        std::string ip = row.value("IP");
        // Must come before the push_back below, which moves `name` and `ip` away. A later switch
        // with the same name key replaces the address.
        switchAddress_[NetworkText::nameKey(name)] = ip;
        parsed_.switches.push_back(SwitchInfo{std::move(id), std::move(name), std::move(ip), std::move(model), ""});
    }

    // An address seen on several ports belongs to the port that shows the
    // fewest distinct addresses; ports are taken up in ascending key order.
    void placePorts() {
        std::map<std::string, size_t> distinctCount;
        std::map<std::string, std::vector<std::string>> distinctByKey;
        // Counts are taken over distinct addresses, so an address listed twice on a port does not
        // make that port look busier.
        for (const auto& [key, list] : portAddresses_) {
            distinctByKey[key] = distinctInOrder(list);
            distinctCount[key] = distinctByKey[key].size();
        }
        for (const auto& [key, addresses] : distinctByKey) {
            // A port showing five or more distinct addresses places none of them; it still has its
            // count in distinctCount.
            if (addresses.size() >= 5) continue;
            std::vector<std::string_view> parts;
            for (std::string_view part : text::split(key, kUnitSeparator))
                if (!part.empty()) parts.push_back(part);
            // Undoes portKey. Empty parts were left out, so a key with an empty switch name yields
            // one part and is skipped.
            if (parts.size() != 2) continue;
            auto port = numbers::parseInt(parts[1]);
            if (!port) continue;
            for (const std::string& address : addresses) {
                auto held = parsed_.portByMAC.find(address);
                if (held != parsed_.portByMAC.end()) {
                    auto heldCount = distinctCount.find(portKey(held->second.switchName, held->second.port));
                    // The holder keeps the address on a tie. With 3 addresses on the holder and 2
                    // here the address moves; with 2 and 2 it stays with the port whose key sorted
                    // first.
                    if (heldCount != distinctCount.end() && heldCount->second <= addresses.size()) continue;
                }
                auto speed = portSpeed_.find(key);
                // ipOf can answer for any switch row by now, since all sections have been read. A
                // speed that was never given is stored as 0.
                parsed_.portByMAC[address] = PortInfo{std::string(parts[0]), ipOf(parts[0]), *port,
                                                      speed == portSpeed_.end() ? 0 : speed->second, "", false, false, ""};
            }
        }
    }

    void readDevices() {
        for (const auto& [group, row] : deviceRows_) {
            std::string mac = text::lower(row.value("MAC"));
            std::string name = row.value("NAME");
            auto cell = NetworkText::parsePortCell(row.value("SWITCH PORT"), row.value("LINK"), row.value("VLAN"),
                                                   [this](std::string_view s) { return ipOf(s); });
            // Finds the word anywhere in the type and in any case.
            bool dante = text::upper(row.value("TYPE")).find("DANTE") != std::string::npos;
            NetworkInfo info;
            info.mac = mac;
            info.ip = row.value("IP");
            info.hostname = name;
            info.group = group;
            info.vendor = row.value("MODEL/MAKER");
            info.lastSeen = parsed_.date;
            if (dante) info.danteName = name;
            // A port named in the device's own cell goes before one worked out from the switch
            // tables. With neither, `ports` stays as NetworkInfo starts it.
            if (cell.port) {
                info.ports = {*cell.port};
            } else if (auto placed = parsed_.portByMAC.find(mac); placed != parsed_.portByMAC.end()) {
                info.ports = {placed->second};
            }
            info.net = row.value("NET");
            info.state = row.value("STATE");
            // Kept whether or not a port was found, as a cell can hold both a port and a note.
            info.locatedNote = cell.remark;
            std::string lowered = text::lower(name);
            // The maps hold separate copies, so applyLiveGroups has to write them again after a
            // change. The move into byMAC must stay last because it empties `info`.
            parsed_.byHost[lowered] = info;
            if (dante) parsed_.byDante[lowered] = info;
            parsed_.byMAC[mac] = std::move(info);
        }
    }

    // Rows that share one lower-case name. A group is created by adding a row to it, so `rows` is
    // not empty and apply may call front().
    struct LiveGroup {
        std::vector<Row> rows;
        std::vector<PortInfo> ports;
        std::string remark;
    };

    void apply(NetworkInfo& record, const LiveGroup& group) const {
        const Row& first = group.rows.front();
        // Several live rows can share a name. The one with the record's own IP gives the values;
        // when none matches, the first row does.
        const Row* live = &first;
        for (const Row& row : group.rows) {
            const std::string* ip = row.get("IP");
            if (ip && *ip == record.ip) {
                live = &row;
                break;
            }
        }
        LiveValues values = parseLive(*live);
        // An empty port list leaves the device's ports alone, and a note the device already has is
        // kept over the group's remark.
        if (!group.ports.empty()) record.ports = group.ports;
        if (record.locatedNote.empty()) record.locatedNote = group.remark;
        // The name comes from the first row, not from the chosen one. Name and firmware are
        // replaced only if their column exists; the values below are overwritten regardless, with
        // empty text or 0 for a missing column.
        if (const std::string* name = first.get("NAME")) record.danteName = *name;
        if (const std::string* firmware = live->get("FIRMWARE")) record.danteVersion = *firmware;
        record.maker = live->value("MAKER");
        record.model = live->value("MODEL");
        record.liveSampleRate = values.rate;
        record.liveBits = values.bits;
        record.liveLatencyUs = values.latencyUs;
        record.liveChannels = values.channels;
    }

    // Live rows carry a device's Dante values; they join the device whose
    // host name or Dante name they give. Groups are taken up by ascending name.
    void applyLiveGroups() {
        std::map<std::string, LiveGroup> groups;
        for (const Row& row : liveRows_) groups[text::lower(row.value("NAME"))].rows.push_back(row);

        // Records by lower-case host name and Dante name, so a group finds its
        // devices without scanning the whole table.
        std::map<std::string, std::set<std::string>> byHostKey, byDanteKey;
        // Devices without a Dante name gather under the empty key, which no group looks up,
        // because live rows without a name were dropped earlier.
        for (const auto& [mac, info] : parsed_.byMAC) {
            byHostKey[text::lower(info.hostname)].insert(mac);
            byDanteKey[text::lower(info.danteName)].insert(mac);
        }

        auto ipR = [this](std::string_view s) { return ipOf(s); };
        for (auto& [key, group] : groups) {
            std::vector<PortInfo> found;
            for (const Row& row : group.rows) {
                auto cell = NetworkText::parsePortCell(row.value("SWITCH PORT"), row.value("LINK"), row.value("VLAN"), ipR);
                if (cell.port) found.push_back(*cell.port);
                // The last row with a remark decides the group's remark, while ports are collected
                // from all rows.
                if (!cell.remark.empty()) group.remark = cell.remark;
            }
            group.ports = distinctInPortOrder(found);

            // A set of its own, so a device matched by both names is updated once, and the changes
            // to byDanteKey below do not disturb the loop.
            std::set<std::string> macs;
            if (auto h = byHostKey.find(key); h != byHostKey.end()) macs.insert(h->second.begin(), h->second.end());
            if (auto d = byDanteKey.find(key); d != byDanteKey.end()) macs.insert(d->second.begin(), d->second.end());
            for (const std::string& mac : macs) {
                NetworkInfo& record = parsed_.byMAC[mac];
                std::string oldDante = text::lower(record.danteName);
                apply(record, group);
                std::string newDante = text::lower(record.danteName);
                // apply may have renamed the device. Moving its index entry lets later groups find
                // it under the new name and no longer under the old one.
                if (newDante != oldDante) {
                    byDanteKey[oldDante].erase(mac);
                    byDanteKey[newDante].insert(mac);
                }
                // Refreshes the copies made in readDevices. When a group matches several devices,
                // byDante ends up with the one whose MAC sorts last.
                parsed_.byHost[text::lower(record.hostname)] = record;
                parsed_.byDante[key] = record;
            }
            // From here on the group matched no device. Its record is built from the live rows
            // alone and, having no MAC, is stored under its Dante name only.
            if (!macs.empty()) continue;

            const Row& first = group.rows.front();
            NetworkInfo record;
            record.ip = first.value("IP");
            record.hostname = first.value("NAME");
            record.group = "Dante";
            record.vendor = first.value("MAKER");
            record.lastSeen = parsed_.date;
            record.danteName = first.value("NAME");
            record.danteVersion = first.value("FIRMWARE");
            record.ports = group.ports;
            apply(record, group);
            parsed_.byDante[key] = std::move(record);
        }
    }

    void finishSwitches() {
        std::vector<std::pair<std::string, std::string>> sectionKeys;  // name key, section name
        sectionKeys.reserve(switchSections_.size());
        TextMap<std::string> firstSectionByKey;
        // try_emplace keeps the first spelling when two sections have the same name key.
        for (const std::string& s : switchSections_) firstSectionByKey.try_emplace(NetworkText::nameKey(s), s);
        TextSet switchKeys;
        for (SwitchInfo& info : parsed_.switches) {
            std::string key = NetworkText::nameKey(info.name);
            // The section's spelling replaces the one from the device table. This leaves the name
            // key unchanged, so switchKeys and ipOf are not affected.
            if (auto section = firstSectionByKey.find(key); section != firstSectionByKey.end()) info.name = section->second;
            switchKeys.insert(NetworkText::nameKey(info.name));
        }
        for (const std::string& s : switchSections_) {
            // Skips sections that already have a switch, and repeated sections too, since the key
            // is inserted on first sight. The rest become switches with the section name as id and
            // no address or model.
            if (!switchKeys.insert(NetworkText::nameKey(s)).second) continue;
            parsed_.switches.push_back(SwitchInfo{s, s, "", "", ""});
        }
        // Sorted after the renaming and the additions, both of which affect the order.
        sortInSwitchOrder(parsed_.switches);
    }

    // Not owned; the page must stay alive while the reader works.
    std::string_view page_;
    std::string fallbackName_;
    Parsed parsed_;
    // Name key to IP, filled by addSwitchRow.
    TextMap<std::string> switchAddress_;
    // This map and the next are keyed by portKey.
    std::map<std::string, int64_t> portSpeed_;
    std::map<std::string, std::vector<std::string>> portAddresses_;
    std::vector<std::string> switchSections_;
    // Group name and row, in page order, so that a later row for the same device replaces an
    // earlier one.
    std::vector<std::pair<std::string, Row>> deviceRows_;
    std::vector<Row> liveRows_;
    TextSet switchIds_;
};

}  // namespace

// If two columns have the same name, the later cell wins.
void Row::set(std::string column, std::string cell) { cells_.insert_or_assign(std::move(column), std::move(cell)); }

// Null means the column is absent, which differs from an empty cell. The pointer refers to the
// stored cell and is valid while that cell remains in the row.
const std::string* Row::get(std::string_view column) const {
    auto found = cells_.find(column);
    return found == cells_.end() ? nullptr : &found->second;
}

std::string stripTags(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    size_t pos = 0;
    while (pos < markup.size()) {
        size_t lt = markup.find('<', pos);
        if (lt == std::string_view::npos) break;
        size_t gt = markup.find('>', lt + 1);
        // A "<" with no ">" after it is not a tag, so the rest of the text is kept as it stands.
        if (gt == std::string_view::npos) break;
        out.append(markup.substr(pos, lt - pos));
        if (gt == lt + 1) out.append("<>");  // "<>" holds no tag
        pos = gt + 1;
    }
    out.append(markup.substr(std::min(pos, markup.size())));
    // Entities are decoded after the tags have gone, so an escaped "&lt;b&gt;" survives as the
    // text "<b>" instead of being removed.
    out = replaceAllLiteral(std::move(out), "&amp;", "&");
    out = replaceAllLiteral(std::move(out), "&lt;", "<");
    out = replaceAllLiteral(std::move(out), "&gt;", ">");
    out = replaceAllLiteral(std::move(out), "&quot;", "\"");
    out = replaceAllLiteral(std::move(out), "&#39;", "'");
    out = replaceAllLiteral(std::move(out), "&nbsp;", " ");
    // Trimming comes last, so spaces produced by decoding are cut from the ends as well.
    return std::string(text::trimWhitespaceAndNewlines(out));
}

std::vector<Table> tables(std::string_view markup) {
    std::vector<Table> result;
    size_t pos = 0;
    while (auto table = findBare(markup, pos, "<table>", "</table>")) {
        pos = table->next;
        Table rows;
        // Starts empty for each table, so headers do not carry over from one table to the next.
        std::vector<std::string> columns;
        size_t rowPos = 0;
        while (auto row = findBare(table->content, rowPos, "<tr>", "</tr>")) {
            rowPos = row->next;
            std::vector<std::string_view> headers = allCells(row->content, "<th", "</th>");
            // One th cell is enough to make the row a header. It replaces the column names for the
            // rows that follow and adds no data row.
            if (!headers.empty()) {
                columns.clear();
                // Upper case lets the readers ask for "PORT" or "MAC" whatever case the page uses.
                for (std::string_view h : headers) columns.push_back(text::upper(stripTags(h)));
                continue;
            }
            // Rows ahead of the first header have no column names and are dropped.
            if (columns.empty()) continue;
            std::vector<std::string_view> cells = allCells(row->content, "<td", "</td>");
            Row data;
            // Cells beyond the last column are dropped. With three columns and two cells the third
            // column stays absent, so get() returns null for it.
            for (size_t i = 0; i < cells.size() && i < columns.size(); ++i) data.set(columns[i], stripTags(cells[i]));
            rows.push_back(std::move(data));
        }
        result.push_back(std::move(rows));
    }
    return result;
}

LiveValues parseLive(const Row& row) {
    // An absent column and an unreadable cell both give none, which leaves the field at 0.
    auto num = [](const std::string* cell) -> std::optional<double> {
        if (!cell) return std::nullopt;
        return NetworkText::digitsAndPoints(*cell);
    };
    LiveValues values;
    std::string rate = text::lower(row.value("RATE"));
    // "48 kHz" keeps 48 and is multiplied to 48000, while "48000" has no k and is taken as it is.
    if (auto x = NetworkText::digitsAndPoints(rate))
        values.rate = NetworkText::saturatingTimes(*x, rate.find('k') != std::string::npos ? 1000 : 1);
    std::string latency = text::lower(row.value("LATENCY"));
    // The result is in microseconds: "0.25 ms" gives 250, and a figure without "ms" is taken as
    // microseconds already.
    if (auto x = NetworkText::digitsAndPoints(latency))
        values.latencyUs = NetworkText::saturatingTimes(*x, latency.find("ms") != std::string::npos ? 1000 : 1);
    if (auto x = num(row.get("BITS"))) values.bits = NetworkText::truncated(*x);
    if (auto x = num(row.get("CHANNELS"))) values.channels = NetworkText::truncated(*x);
    return values;
}

// A fresh reader is made per call, since read() moves its result out.
Parsed parseReport(std::string_view page, const std::string& fallbackName) { return ReportReader(page, fallbackName).read(); }

}  // namespace rigmere::Portolan
