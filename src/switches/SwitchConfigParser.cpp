/*
 * Turns the text of a NETGEAR switch configuration into a SwitchConfig. A claimed file is repaired
 * to valid UTF-8, then goes one of two ways: smart-switch text to a single reader, managed text
 * through an optional AV UI block, the header comments and the commands. One Reader carries the
 * result through every step, together with the maps that find a VLAN or port by its id and the
 * allowance for expanded lists. Records are sorted only after the last step, because those maps
 * hold positions in the unsorted vectors. The line and word helpers return views, so the text they
 * cut must outlive their results.
 */
#include "switches/SwitchConfigParser.h"

#include <algorithm>

#include "switches/SwitchConfigReader.h"
#include "switches/SwitchWords.h"
#include "util/NaturalOrder.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere::SwitchConfigParser {

namespace {

constexpr std::string_view kManagedStart = "!Current Configuration";
constexpr std::string_view kAVUIStart = "!AVUI Configuration";
constexpr std::string_view kSmartStart = "SYSTEM CONFIG FILE ::= BEGIN";
constexpr std::string_view kPreamble = "0x4e47";
constexpr size_t kClaimWindow = 1024;

// Trims white space, line breaks and byte-order marks at both ends.
std::string_view trimForClaim(std::string_view s) {
    // The byte-order mark U+FEFF is tested by itself, next to the white-space test, so a mark
    // before or among leading blanks doesn't hide the start marker.
    auto skippable = [](char32_t cp) { return cp == 0xFEFF || text::isWhitespaceOrNewline(cp); };
    size_t begin = 0;
    while (begin < s.size()) {
        size_t pos = begin;
        if (!skippable(utf8::next(s, pos))) break;
        begin = pos;
    }
    size_t end = s.size();
    while (end > begin) {
        // Walking backwards, start first steps over continuation bytes (10xxxxxx) to reach the
        // lead byte, so that next decodes a whole character. For a trailing EF BB BF it moves from
        // BF to EF and drops all three bytes at once.
        size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        size_t pos = start;
        if (!skippable(utf8::next(s, pos))) break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

// The length of a line break starting at `pos`, or 0.
size_t breakLength(std::string_view text, size_t pos) {
    auto byte = static_cast<unsigned char>(text[pos]);
    // The range 0x0A to 0x0D covers LF, VT, FF and CR. The longer breaks are matched by their
    // UTF-8 bytes: C2 85, E2 80 A8 and E2 80 A9, with a bounds check before each further byte is
    // read.
    if (byte >= 0x0A && byte <= 0x0D) return 1;
    if (byte == 0xC2 && pos + 1 < text.size() && static_cast<unsigned char>(text[pos + 1]) == 0x85) return 2;
    if (byte == 0xE2 && pos + 2 < text.size() && static_cast<unsigned char>(text[pos + 1]) == 0x80) {
        auto third = static_cast<unsigned char>(text[pos + 2]);
        if (third == 0xA8 || third == 0xA9) return 3;
    }
    return 0;
}

}  // namespace

// A text with n breaks gives n + 1 pieces, so an empty text still gives one empty piece. "a\r\nb"
// gives "a", "b" with oneBreak and "a", "", "b" with twoBreaks.
std::vector<std::string_view> splitLines(std::string_view text, CrLf crlf) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length = breakLength(text, pos);
        if (length == 0) {
            ++pos;
            continue;
        }
        if (crlf == CrLf::oneBreak && text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
            length = 2;
        lines.push_back(text.substr(start, pos - start));
        pos += length;
        start = pos;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Only the space character separates words; a tab stays inside its word.
Words splitWords(std::string_view line) {
    Words words;
    size_t pos = 0;
    while (pos < line.size()) {
        size_t space = line.find(' ', pos);
        if (space == std::string_view::npos) space = line.size();
        if (space > pos) words.push_back(line.substr(pos, space - pos));
        pos = space + 1;
    }
    return words;
}

std::string rest(const Words& words, size_t n) {
    std::string out;
    for (size_t i = n; i < words.size(); ++i) {
        if (i > n) out += ' ';
        out += words[i];
    }
    return out;
}

std::string_view trimSpacesAndTabs(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

std::string quoted(std::string_view line) {
    // An empty result can mean either no closed pair or an empty pair; callers can't tell the two
    // apart.
    size_t open = line.find('"');
    if (open == std::string_view::npos) return {};
    size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(line.substr(open + 1, close - open - 1));
}

std::string quotedOrRest(std::string_view line, std::string_view prefix) {
    // Only the length of prefix is used, not its text, so the caller must already have matched it.
    // The min keeps substr from throwing when the line is shorter than the prefix.
    return withoutQuotes(trimSpacesAndTabs(line.substr(std::min(prefix.size(), line.size()))));
}

std::string withoutQuotes(std::string_view value) {
    // Characters, not bytes: a lone multi-byte character is returned as it is.
    if (value.empty() || utf8::decode(value).size() < 2) return std::string(value);
    // Comparing bytes is enough here, since both quote marks are ASCII and can't occur inside a
    // multi-byte character. `"Hall"` becomes Hall, `""` becomes empty, and `"Hall'` stays as it is
    // because its ends differ.
    char first = value.front();
    if ((first == '"' || first == '\'') && value.back() == first) return std::string(value.substr(1, value.size() - 2));
    return std::string(value);
}

bool claims(std::string_view data) {
    // The window can end in the middle of a character, so the slice is repaired before it is
    // decoded.
    std::string head = utf8::repair(data.substr(0, std::min(data.size(), kClaimWindow)));
    std::string_view trimmed = trimForClaim(head);
    if (trimmed.starts_with(kManagedStart) || trimmed.starts_with(kAVUIStart) || trimmed.starts_with(kSmartStart))
        return true;
    // The preamble alone proves nothing: the managed marker must also begin a line within the same
    // window. A marker further into the file doesn't count.
    return trimmed.starts_with(kPreamble) && head.find("\n!Current Configuration") != std::string::npos;
}

SwitchConfig parse(std::string_view data, const std::string& fileName, std::optional<Instant> modified) {
    // This looks at no more than the window, so a foreign file is refused before its whole text is
    // repaired.
    if (!claims(data)) throw SwitchConfigError::notAConfig();
    std::string text = utf8::repair(data);

    Reader reader;
    reader.c.fileName = fileName;
    reader.c.fileModified = modified;

    if (trimForClaim(text).starts_with(kSmartStart)) {
        reader.readSmart(text);
    } else {
        std::string_view whole = text;
        std::map<int64_t, SwitchAVProfile> profiles;
        std::string_view body = whole;
        // Text before the managed marker can hold the AV UI block, and the header and commands are
        // read from the marker on. Without the marker the whole text is the body and no AV UI
        // block is looked for.
        size_t start = whole.find(kManagedStart);
        if (start != std::string_view::npos) {
            std::string_view head = whole.substr(0, start);
            if (head.find(kAVUIStart) != std::string_view::npos) {
                reader.c.hasAVUI = true;
                profiles = reader.readAVUI(head);
            }
            body = whole.substr(start);
        }
        reader.readHeader(body);
        reader.readCommands(body);
        // Profiles are attached after the commands, and vlanIndex creates the VLAN if no command
        // named it. The vector is indexed by the returned position because creating a VLAN can
        // move the records and would invalidate a reference taken earlier.
        for (auto& [id, profile] : profiles) reader.c.vlans[reader.vlanIndex(id)].profile = std::move(profile);
    }

    // Files usually list VLANs and ports in order already; a stable sort would
    // still move every record, so sort only what is out of order.
    SwitchConfig& c = reader.c;
    // Sorting makes the positions in the Reader's maps stale, so vlanIndex and portIndex must not
    // be called from here on.
    auto vlanOrder = [](const SwitchVLAN& a, const SwitchVLAN& b) { return a.id < b.id; };
    if (!std::is_sorted(c.vlans.begin(), c.vlans.end(), vlanOrder))
        std::stable_sort(c.vlans.begin(), c.vlans.end(), vlanOrder);
    auto portOrder = [](const SwitchPort& a, const SwitchPort& b) {
        // Physical ports come before LAG interfaces; natural order within each group puts 1/0/2
        // before 1/0/10.
        if (a.isLAG() != b.isLAG()) return !a.isLAG();
        return naturalLess(a.id, b.id);
    };
    if (!std::is_sorted(c.ports.begin(), c.ports.end(), portOrder))
        std::stable_sort(c.ports.begin(), c.ports.end(), portOrder);
    // reader.c is a member of a local, which the language doesn't move implicitly on return;
    // without std::move the configuration would be copied.
    return std::move(reader.c);
}

size_t Reader::vlanIndex(int64_t id) {
    // The next free position is offered with the id and ignored if the id is known. Ids 10, 20, 10
    // give positions 0, 1, 0 and two records. Map and vector must grow together, so VLANs have to
    // be added through this method.
    auto [it, inserted] = vlanByID_.try_emplace(id, c.vlans.size());
    if (inserted) {
        SwitchVLAN vlan;
        vlan.id = id;
        c.vlans.push_back(std::move(vlan));
    }
    return it->second;
}

size_t Reader::portIndex(std::string_view id) {
    // Works as vlanIndex does, but keyed by the id's exact text. The key is an owned string, since
    // the view may not outlive the parse step that made it.
    auto [it, inserted] = portByID_.try_emplace(std::string(id), c.ports.size());
    if (inserted) {
        SwitchPort port;
        port.id = std::string(id);
        c.ports.push_back(std::move(port));
    }
    return it->second;
}

std::string Reader::keep(std::string_view line) {
    SwitchWords::Masked result = SwitchWords::masked(line);
    c.secretsMasked += result.count;
    return std::move(result.line);
}

void Reader::countSecrets(std::string_view line) { c.secretsMasked += SwitchWords::masked(line).count; }

// An empty optional means either that the text is no list or that its cost exceeds what is left. A
// refused list costs nothing, so a smaller one can still be read later. For example, 4094 created
// VLANs cost 4094 × 64 = 262016; sixteen such lists fit in 4194304, the seventeenth doesn't, and
// the remaining 2048 still allows 32 VLANs.
std::optional<std::vector<int64_t>> Reader::list(std::string_view text, ListUse use) {
    auto numbers = SwitchWords::list(text);
    if (!numbers) return std::nullopt;
    int64_t cost = static_cast<int64_t>(numbers->size()) * (use == ListUse::createsVLANs ? kVLANWeight : 1);
    if (cost > listAllowance_) return std::nullopt;
    listAllowance_ -= cost;
    return numbers;
}

void Reader::readHeader(std::string_view text) {
    // The value between double quotes on the rest of the line after `key`.
    auto quotedValue = [text](std::string_view key) -> std::optional<std::string> {
        size_t at = text.find(key);
        if (at == std::string_view::npos) return std::nullopt;
        std::string_view tail = text.substr(at + key.size());
        // Cutting at the first LF or CR keeps an unclosed quote from pairing with one on a later
        // line. A missing break is npos, the largest value, so min picks the other one or keeps
        // the whole tail.
        tail = tail.substr(0, std::min(tail.find('\n'), tail.find('\r')));
        size_t open = tail.find('"');
        if (open == std::string_view::npos) return std::nullopt;
        size_t close = tail.find('"', open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return std::string(tail.substr(open + 1, close - open - 1));
    };

    if (auto description = quotedValue("!System Description")) {
        std::vector<std::string_view> parts;
        std::string_view remaining = *description;
        // Each round adds a piece before testing for the end, so parts[0] exists even for an empty
        // description.
        while (true) {
            size_t comma = remaining.find(", ");
            parts.push_back(remaining.substr(0, comma));
            if (comma == std::string_view::npos) break;
            remaining = remaining.substr(comma + 2);
        }
        Words modelWords;
        for (std::string_view word : text::split(parts[0], ' '))
            if (!word.empty()) modelWords.push_back(word);
        // "NETGEAR X1 Desk Switch, 1.2, B3" gives model X1, model words "Desk Switch", firmware
        // 1.2 and boot code B3. With the brand alone, first lies past the end and both model
        // fields stay empty.
        size_t first = !modelWords.empty() && modelWords[0] == "NETGEAR" ? 1 : 0;
        c.model = first < modelWords.size() ? std::string(modelWords[first]) : std::string();
        c.modelWords = rest(modelWords, first + 1);
        if (parts.size() > 1) c.firmware = std::string(parts[1]);
        if (parts.size() > 2) c.bootcode = std::string(parts[2]);
    }
    // Must follow the description, because the version on its own line replaces the firmware taken
    // from there.
    if (auto version = quotedValue("!System Software Version")) c.firmware = *version;
    if (auto upTime = quotedValue("!System Up Time")) c.upTime = *upTime;

    constexpr std::string_view kPackages = "!Additional Packages";
    constexpr std::string_view kSystemTime = "!Current System Time:";
    int seen = 0;
    for (std::string_view raw : splitLines(text, CrLf::oneBreak)) {
        if (raw.empty()) continue;
        // Only the first twelve non-empty lines are examined, which keeps the search near the
        // header. A line of blanks counts too, as it is trimmed only afterwards.
        if (++seen > 12) break;
        std::string_view line = trimSpacesAndTabs(raw);
        if (line.starts_with(kPackages))
            c.packages = std::string(trimSpacesAndTabs(line.substr(kPackages.size())));
        else if (line.starts_with(kSystemTime))
            c.systemTime = std::string(trimSpacesAndTabs(line.substr(kSystemTime.size())));
    }
}

}  // namespace rigmere::SwitchConfigParser
