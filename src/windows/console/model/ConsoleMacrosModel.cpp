/*
 * Builds the macros page in one pass over the index, inside the constructor. A key passes the
 * search as a whole: a match in its off macro brings its on macro along too. Passing keys are
 * grouped by comparing each with the last bank added, so the index has to give the keys of one
 * bank next to each other. Macros on no key are filtered one by one and kept apart.
 */
#include "windows/console/model/ConsoleMacrosModel.h"

namespace rigmere {
namespace {

// Blanks other than line breaks: spaces, tabs and the other space separators
// that a name may carry (no-break, thin and ideographic spaces among them).
size_t blankAt(const std::string& s, size_t i) {
    // Returns the blank's length in UTF-8 bytes, or 0. The cast matters where char is signed,
    // since a negative value would never equal 0xC2.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f') return 1;
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) return 2;
    // compare stops at the end of the string, so a sequence cut short simply fails to match and
    // needs no length test.
    if (c == 0xE1 && s.compare(i, 3, "\u1680") == 0) return 3;
    if (c == 0xE2 && i + 2 < s.size()) {
        const auto b = static_cast<unsigned char>(s[i + 1]), d = static_cast<unsigned char>(s[i + 2]);
        // These bytes cover U+2000 to U+200A and U+202F; the next test covers U+205F.
        if (b == 0x80 && (d <= 0x8A || d == 0xAF)) return 3;
        if (b == 0x81 && d == 0x9F) return 3;
    }
    if (c == 0xE3 && s.compare(i, 3, "\u3000") == 0) return 3;
    return 0;
}

std::string trimmed(const std::string& s) {
    size_t begin = 0;
    while (begin < s.size())
        if (size_t n = blankAt(s, begin)) begin += n;
        else break;
    size_t end = s.size();
    // Walk back over whole blanks: find the last non-blank from the front.
    size_t lastEnd = begin;
    // The last byte alone cannot identify a blank: 0xA0 ends both a no-break space (C2 A0) and "à"
    // (C3 A0). For " a b " begin is 1 and lastEnd moves to 2, then 4, giving "a b". A string of
    // blanks leaves lastEnd at begin, so the result is empty.
    for (size_t i = begin; i < end;) {
        if (size_t n = blankAt(s, i)) {
            i += n;
        } else {
            ++i;
            lastEnd = i;
        }
    }
    return s.substr(begin, lastEnd - begin);
}

bool passes(const ConsoleIndex& index, const std::vector<DigicoMacro>& macros, const Query& query) {
    // An empty list never passes, so a key is kept only through a macro it holds.
    for (const auto& m : macros)
        if (index.matches(m, query.sought())) return true;
    return false;
}

}  // namespace

std::vector<std::string> ConsoleMacrosModel::nameLines(const std::string& name) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        // Empty pieces are kept: "A, B," gives "A", "B" and "", and an empty name gives one empty
        // line.
        const size_t comma = name.find(',', start);
        lines.push_back(trimmed(name.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return lines;
}

ConsoleMacrosModel::Macro ConsoleMacrosModel::macro(const ConsoleIndex& index, const DigicoMacro& m) {
    Macro out;
    out.id = m.id;
    for (const std::string& line : nameLines(m.name)) out.nameLines.push_back(ShownText::name(line));
    // Bytes after the third are ignored.
    if (m.colour.size() >= 3) out.colour = std::array<uint8_t, 3>{m.colour[0], m.colour[1], m.colour[2]};
    out.commands.reserve(m.commands.size());
    for (const auto& command : m.commands)
        out.commands.push_back(ShownText::worded(index.commandText(command, ConsoleIndex::Names::isolated)));
    out.noCommands = m.commands.empty();
    // A missing count or one below 1 leaves unread empty.
    if (m.more && *m.more >= 1)
        out.unread = "and " + ShownText::number(*m.more) + " more " +
                     (*m.more == 1 ? ShownText("entry") : ShownText("entries")) + " Rigmere does not read yet";
    return out;
}

ConsoleMacrosModel::ConsoleMacrosModel(const ConsoleIndex& index, const Query& query) {
    subtitle = ShownText::number(index.session().macros.size()) +
               " macros on the smart keys, in banks of ten: each key's on macro and off macro side by side (the first "
               "press runs the on, the next the off; a key with one macro has it as its on), each macro's commands in "
               "the order the console runs them";
    for (const auto& key : index.macroKeys()) {
        if (!passes(index, key.on, query) && !passes(index, key.off, query)) continue;
        // Made only once a key has passed, so no bank is left without keys.
        if (banks.empty() || banks.back().number != key.bank()) banks.push_back({key.bank(), {}});
        Key row{key.key, key.keyInBank(), {}, {}};
        for (const auto& m : key.on) row.on.push_back(macro(index, m));
        for (const auto& m : key.off) row.off.push_back(macro(index, m));
        banks.back().keys.push_back(std::move(row));
    }
    for (const auto& m : index.macrosOnNoKey())
        if (index.matches(m, query.sought())) noKey.push_back(macro(index, m));
}

}  // namespace rigmere
