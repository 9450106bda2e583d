/*
 * Turns a session's strips into the tables of the Channels and Outputs pages. Both pages get their
 * strips from consoleStripRows, which picks, orders and filters one family, and then hand the list
 * to a strip table or word it into a plain one. The lists hold pointers into the section's own
 * strips, so they are good only while that section stays unchanged; the constructors use them at
 * once and keep only the worded tables.
 */
#include "windows/console/model/ConsoleStripPagesModel.h"

#include <algorithm>

namespace rigmere {
namespace {

ShownText shown(size_t count) { return ShownText::number(count) + " shown"; }

// The session's own name for the family wins; the fallback serves only a session that lacks the
// section.
ShownText sectionTitle(const ConsoleIndex& index, int64_t family, const ShownText& fallback) {
    const DigicoSection* section = index.section(family);
    return section ? ShownText::name(section->name) : fallback;
}

}  // namespace

std::vector<const DigicoStrip*> consoleStripRows(const ConsoleIndex& index, int64_t family, bool showUnused,
                                                 const Query& query) {
    std::vector<const DigicoStrip*> rows;
    const DigicoSection* section = index.section(family);
    // A family the session lacks gives an empty list, just like one whose strips are all filtered
    // out; callers that must tell the two apart look up the section themselves.
    if (!section) return rows;
    rows.reserve(section->strips.size());
    for (const auto& strip : section->strips) rows.push_back(&strip);
    // Stable, so that equal numbers keep their session order: strips numbered 3, 1, 3 come out as
    // 1, the first 3, the second 3.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DigicoStrip* a, const DigicoStrip* b) { return a->number < b->number; });
    // A strip has to pass both tests. showUnused lifts only the first, so an unused strip must
    // still match the search.
    std::erase_if(rows, [&](const DigicoStrip* strip) {
        return !((showUnused || index.inUse(*strip)) && index.matches(*strip, query.sought()));
    });
    return rows;
}

// The index words its labels with each name through its step
// (Names::isolated): they are shown as worded text.
ShownText consoleEQTitle(const ConsoleIndex& index, const DigicoStrip& strip) {
    return ShownText::worded(index.stripLabel(strip, ConsoleIndex::Names::isolated)) + " \u00B7 EQ";
}

ConsoleChannelsModel::ConsoleChannelsModel(const ConsoleIndex& index, const Query& query, bool showUnused) {
    // Counted over the whole section, before search and toggle, so the number in the label stays
    // put while the user types. Without the section it is 0.
    size_t unused = 0;
    if (const DigicoSection* section = index.section(ConsoleWords::channels))
        unused = size_t(std::count_if(section->strips.begin(), section->strips.end(),
                                      [&](const DigicoStrip& strip) { return !index.inUse(strip); }));
    toggleLabel = "Show channels with no name and nothing patched (" + ShownText::number(unused) + ")";

    // This table is built even with no rows; its empty text then says whether nothing is set up or
    // nothing matches.
    const auto inputs = consoleStripRows(index, ConsoleWords::channels, showUnused, query);
    channels = ConsoleStripTableModel(index, sectionTitle(index, ConsoleWords::channels, "Input Channels"),
                                      shown(inputs.size()), inputs, query, ConsoleStripTableModel::Kind::channels,
                                      query.isEmpty() ? ShownText("No channel is set up.") : ShownText("No channel matches."));

    const auto matrix = consoleStripRows(index, ConsoleWords::matrixIn, showUnused, query);
    // With a search on, the table is made even without rows and shows its empty text; with no
    // search, no rows means no table.
    if (!matrix.empty() || !query.isEmpty()) {
        StripedTable table{sectionTitle(index, ConsoleWords::matrixIn, "Matrix Inputs"),
                            shown(matrix.size()),
                            {{"", 54}, {"Name", 190}, {"Input", 230}, {"Alt input", std::nullopt}},
                            {},
                            query,
                            "No matrix input matches.",
                            false};
        for (const DigicoStrip* strip : matrix)
            table.rows.push_back({ShownText::worded(index.shortLabel(*strip)),
                                  ShownText::worded(index.nameText(*strip, ConsoleIndex::Names::isolated)),
                                  ShownText::worded(index.label(strip->main, strip->stereo, ConsoleIndex::Names::isolated)),
                                  ShownText::worded(index.label(strip->alt, strip->stereo, ConsoleIndex::Names::isolated))});
        matrixInputs = std::move(table);
    }

    const auto talkback = consoleStripRows(index, ConsoleWords::talkbackIn, showUnused, query);
    // Made only when it has rows, during a search too, so the empty text passed below does not
    // come into view.
    if (!talkback.empty()) {
        StripedTable table{sectionTitle(index, ConsoleWords::talkbackIn, "Talkback Input"),
                            "",
                            {{"", 54}, {"Name", 190}, {"Input", 230}, {"Insert A", 170}, {"Insert B", std::nullopt}},
                            {},
                            query,
                            StripedTable::defaultEmpty,
                            false};
        for (const DigicoStrip* strip : talkback)
            table.rows.push_back({ShownText::worded(index.shortLabel(*strip)),
                                  ShownText::worded(index.nameText(*strip, ConsoleIndex::Names::isolated)),
                                  ShownText::worded(index.label(strip->main, strip->stereo, ConsoleIndex::Names::isolated)),
                                  ShownText::worded(index.insertLabel(*strip, 0, ConsoleIndex::Names::isolated)),
                                  ShownText::worded(index.insertLabel(*strip, 1, ConsoleIndex::Names::isolated))});
        talkbackInput = std::move(table);
    }
}

ConsoleOutputsModel::ConsoleOutputsModel(const ConsoleIndex& index, const Query& query, bool showUnused) {
    // The order of this list is the order of the tables on the page.
    for (int64_t family : {ConsoleWords::aux, ConsoleWords::groups, ConsoleWords::matrixOut, ConsoleWords::talkbackOut}) {
        const DigicoSection* section = index.section(family);
        if (!section) continue;
        const auto strips = consoleStripRows(index, family, showUnused, query);
        // During a search a family without a match goes; without one it
        // stays, to say that none of its busses is set up.
        if (strips.empty() && !query.isEmpty()) continue;
        tables.emplace_back(index, ShownText::name(section->name), shown(strips.size()), strips, query,
                            ConsoleStripTableModel::Kind::outputs);
    }
}

}  // namespace rigmere
