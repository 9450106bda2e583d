/*
 * Builds the rows of the cues table and shares the table's width among its columns. The
 * constructor makes one pass over the session's cues for the group counts, then a second that
 * keeps a cue only if it passes both the group and the search, so the counts and `total` never
 * shrink with the search. The width functions stand apart from the rows: both read `columns()` and
 * `yields`, and must treat a column alike.
 */
#include "windows/console/model/ConsoleCuesModel.h"

#include <unordered_map>

#include "windows/common/model/TableColumns.h"

namespace rigmere {

const std::vector<ConsoleCuesModel::Column>& ConsoleCuesModel::columns() {
    static const std::vector<Column> columns{{"Cue", 70},  {"Name", 250},           {"Group", 190},
                                             {"Note", 190}, {"MIDI out", std::nullopt}, {"Stored", 128}};
    return columns;
}

namespace {

// The number and the stored time keep their room; the texts may give some up.
bool yields(size_t column) { return column >= 1 && column <= 3; }

}  // namespace

// Each column goes to the fitter as its wanted width and its least. A yielding column may shrink
// to `keptShare`, so Name goes from 250 to about 167; Cue and Stored have a least equal to their
// width.
std::vector<double> ConsoleCuesModel::columnWidths(double inner) {
    std::vector<TableColumn> fit;
    for (size_t c = 0; c < columns().size(); ++c) {
        const auto& given = columns()[c].width;
        if (!given) fit.push_back({std::nullopt, 0, leastFlexible, true});
        else fit.push_back({*given, 0, yields(c) ? *given * keptShare : *given, false});
    }
    return fitTableColumns(fit, inner);
}

// Adds the same leasts as `columnWidths`: 70 + 420 (two thirds of 630) + 140 + 128 = 758.
double ConsoleCuesModel::leastInner() {
    double sum = 0;
    for (size_t c = 0; c < columns().size(); ++c) {
        const auto& given = columns()[c].width;
        sum += !given ? leastFlexible : yields(c) ? *given * keptShare : *given;
    }
    return sum;
}

ConsoleCuesModel::ConsoleCuesModel(const ConsoleIndex& index, const Query& query, int64_t group) {
    const auto& session = index.session();
    total = session.cues.size();
    subtitle = ShownText::number(total) +
               " cues (the console's snapshots) in its order: the number, the name, the Snapshot Group it belongs to, "
               "its note, the MIDI it sends and when it was last stored \u00B7 MIDI as stored, numbers 0\u2013127, "
               "channels 1\u201316";
    if (!session.groups.empty()) {
        // One count per group, over every cue, whatever the search.
        std::unordered_map<int64_t, size_t> perGroup;
        for (const auto& cue : session.cues) ++perGroup[cue.group];
        groupItems.push_back({"Every group", 0});
        for (size_t i = 0; i < session.groups.size(); ++i) {
            // Cues number their groups from 1, leaving 0 free for "Every group".
            const int64_t number = int64_t(i) + 1;
            // A group no cue belongs to has no entry, and is listed with 0.
            const auto it = perGroup.find(number);
            const size_t count = it == perGroup.end() ? 0 : it->second;
            groupItems.push_back(
                {ShownText::name(session.groups[i]) + "  (" + ShownText::number(count) + ")", number});
        }
    }
    for (const auto& cue : session.cues) {
        if (group != 0 && cue.group != group) continue;
        if (!index.matches(cue, query.sought())) continue;
        const bool unnamed = cue.name.empty();
        // The note keeps the lines its user typed; every other text is one line.
        rows.push_back({ShownText::worded(cue.numberText()), unnamed ? ShownText("(no name)") : ShownText::name(cue.name),
                        ShownText::name(index.groupName(cue)), ShownText::lines(cue.note),
                        ShownText::worded(index.midiText(cue)), ShownText::name(cue.stored), unnamed});
    }
}

ShownText ConsoleCuesModel::countText() const {
    return ShownText::number(rows.size()) + " of " + ShownText::number(total);
}

}  // namespace rigmere
