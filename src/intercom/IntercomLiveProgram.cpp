/*
 * Reads a presence table as text in three regex passes: party names, then programs, then the links
 * between them. The link pass needs the two maps filled by the earlier ones, so it must come last.
 * Rows are found by pattern wherever they stand, and text that matches none is ignored.
 */
#include "intercom/IntercomLiveProgram.h"

#include <algorithm>
#include <unordered_map>

#include "util/NaturalOrder.h"
#include "util/Numbers.h"
#include "util/Regex.h"
#include "util/Utf8.h"

namespace rigmere {

namespace {

// Every match of a pattern with its capture groups; a group that took no
// part in a match is the empty text.
template <typename Each>
void forEachMatch(const Regex& pattern, std::string_view text, Each each) {
    // The list is reused for each match and its views point into text, so the callback must copy
    // what it keeps.
    std::vector<std::string_view> groups;
    for (const auto& match : pattern.findAll(text)) {
        groups.clear();
        for (const auto& span : match.groups) groups.push_back(span.matched ? span.in(text) : std::string_view());
        each(groups);
    }
}

// The name runs to the first " ivp=", so it may contain spaces.
const Regex& partyLine() {
    static const Regex pattern(R"(\[ part-key\[ (\w+) \] name=\S+ dname=(.*?) ivp=)");
    return pattern;
}

const Regex& programLine() {
    static const Regex pattern(R"(\[ prog-key\[ (\w+) \] name=(.*?) \])");
    return pattern;
}

// Groups in order: party key, program key, kind, status, level.
const Regex& linkLine() {
    static const Regex pattern(
        R"re(link\[ part-key\[ (\w+) \] - prog-key\[ (\w+) \] \] partName="client_ivr\.(\w+)\.[^"]*" confName="[^"]*" status=(\d+) vol=(\d+))re");
    return pattern;
}

std::string_view group(const std::vector<std::string_view>& groups, size_t i) {
    return i < groups.size() ? groups[i] : std::string_view();
}

}  // namespace

std::vector<IntercomLiveProgram> IntercomLiveProgram::parse(std::string_view input) {
    // The matcher refuses invalid UTF-8 outright; repaired text still matches.
    std::string repaired;
    if (!utf8::isValid(input)) repaired = utf8::repair(input);
    std::string_view text = repaired.empty() ? input : std::string_view(repaired);

    std::unordered_map<std::string, std::string> partyNames;
    forEachMatch(partyLine(), text, [&](const auto& groups) {
        // A repeated party key takes the last name, while a repeated program key keeps its first
        // row.
        partyNames[std::string(group(groups, 1))] = std::string(group(groups, 2));
    });

    std::vector<IntercomLiveProgram> programs;
    std::unordered_map<std::string, size_t> programByKey;
    forEachMatch(programLine(), text, [&](const auto& groups) {
        std::string key(group(groups, 1));
        if (programByKey.contains(key)) return;
        // Stores a position, since pointers into programs would break as it grows.
        programByKey.emplace(key, programs.size());
        programs.push_back({std::string(group(groups, 2)), key, {}});
    });

    forEachMatch(linkLine(), text, [&](const auto& groups) {
        auto program = programByKey.find(std::string(group(groups, 2)));
        if (program == programByKey.end()) return;
        auto kind = group(groups, 3);
        // The kind is the word after "client_ivr.", so "client_ivr.pg.x" gives "pg" and is left
        // out. Links with a status other than 1 are dropped too.
        if (kind == "pg" || kind == "hxnBridge" || group(groups, 4) != "1") return;
        std::string partyKey(group(groups, 1));
        auto named = partyNames.find(partyKey);
        Listener listener;
        // A party without a row of its own is listed under its key.
        listener.name = named != partyNames.end() ? named->second : partyKey;
        listener.level = numbers::parseInt(group(groups, 5)).value_or(0);
        programs[program->second].listeners.push_back(std::move(listener));
    });

    for (auto& program : programs)
        std::stable_sort(program.listeners.begin(), program.listeners.end(),
                         [](const Listener& a, const Listener& b) { return naturalLess(a.name, b.name); });
    return programs;
}

}  // namespace rigmere
