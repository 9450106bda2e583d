/*
 * Words the roles page into plain data that a view can paint. The constructor walks the given
 * departments, keeps the roles the query matches, and turns each into a row whose key slots pass
 * through keyLines and then IntercomKeyCellModel::of. Only after that walk does it word the
 * heading and the counts. headingOnly takes the shorter path, sharing wordHeading but touching no
 * role. A caller can stop the walk through the overtaken callback, and the model is then
 * incomplete and fit only to be dropped.
 */
#include "windows/intercom/model/IntercomRolesModel.h"

#include <algorithm>

#include "windows/intercom/model/IntercomShown.h"

namespace rigmere {
namespace {

using Cell = IntercomKeyCellModel;

ShownText joined(const std::vector<std::string>& parts) { return shownNames(parts, ", "); }

// The range must be taken before the text is moved into the result, since a moved-from text no
// longer has to hold the words the search ran over.
IntercomRolesModel::Text marked(ShownText text, const Query& query) {
    auto range = highlightRange(text.text(), query);
    return {std::move(text), range};
}

// What a key points at, its names joined by " + " and each kept to itself.
void names(Cell& cell, const IntercomKey& key, const Query& query) {
    std::vector<std::string> targets;
    targets.reserve(key.targets.size());
    for (const auto& target : key.targets) targets.push_back(target.name());
    // The search runs over the joined text, so the range counts from the start of the whole cell
    // and not from the start of one name.
    cell.text = shownNames(targets, " + ");
    cell.highlight = highlightRange(cell.text.text(), query);
}

}  // namespace

// Starts from a blank cell and fills in only what the key's kind calls for, so fields a kind does
// not set keep their defaults. A slot without a key record returns at once with body blank and at
// most its caption, which differs from a record of kind empty, shown as a dash.
IntercomKeyCellModel IntercomKeyCellModel::of(const std::optional<IntercomKey>& key, std::optional<ShownText> caption,
                                              const IntercomIndex& index, const Query& query) {
    Cell cell;
    cell.caption = std::move(caption);
    if (!key) return cell;
    using Kind = IntercomKey::Kind;
    switch (key->kind) {
    case Kind::channel:
    case Kind::unknown: {
        cell.body = Body::names;
        // An unknown kind shares the channel layout, so its targets, latch and tally still show,
        // and only the tone tells it apart.
        cell.warn = key->kind == Kind::unknown;
        names(cell, *key, query);
        cell.latchText = ShownText::name(key->latch());
        // A latching key gets its latch word plain and any other key gets it as a chip. Without a
        // word, latch stays none, so no empty chip is asked for.
        if (!cell.latchText.empty()) cell.latch = key->isLatching() ? Latch::plain : Latch::chip;
        cell.tally = key->tally;
        // Only channel keys carry an activation worth showing.
        if (key->kind == Kind::channel)
            if (auto shown = index.behaviourShown(*key)) cell.activation = ShownText::name(*shown);
        break;
    }
    case Kind::program:
        if (key->targets.empty()) {
            cell.body = Body::quiet;
            cell.text = "No program";
        } else {
            cell.body = Body::program;
            names(cell, *key, query);
        }
        break;
    case Kind::call:
        cell.body = Body::quiet;
        cell.text = "Call key";
        break;
    case Kind::reply:
        cell.body = Body::quiet;
        cell.text = "Reply key";
        break;
    case Kind::empty: cell.body = Body::dash; break;
    }
    return cell;
}

// Every role gets at least one line, even with no slots, because n is raised to 1. Seven slots
// give two lines: the first holds slots 0 to 4, the second slots 5 and 6 followed by three empty
// columns.
std::vector<IntercomRolesModel::KeyLine> IntercomRolesModel::keyLines(const IntercomRole& role,
                                                                      const IntercomIndex& index, const Query& query) {
    const size_t slots = role.keys.size();
    const size_t n = std::max<size_t>(slots, 1);
    std::vector<KeyLine> lines;
    // Division by five rounded up: 5 slots reserve (5 + 4) / 5 = 1 line, 6 reserve 2.
    lines.reserve((n + 4) / 5);
    for (size_t first = 0; first < n; first += 5) {
        KeyLine line;
        for (size_t c = 0; c < 5; ++c) {
            const size_t slot = first + c;
            // Skipping leaves the column as nullopt, the empty filler. The test against slots
            // matters for a role without keys, where slot 0 is below n = 1 but role.keys[0] does
            // not exist.
            if (slot >= n || slot >= slots) continue;
            std::optional<ShownText> caption;
            if (role.namesItsKeys()) caption = ShownText::name(role.keyTitle(int64_t(slot)));
            line[c] = IntercomKeyCellModel::of(role.keys[slot], std::move(caption), index, query);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The total counts all roles of the departments walked, while shown counts only those the query
// keeps. Both are complete only when the walk runs to its end, so the count is worded last.
IntercomRolesModel::IntercomRolesModel(const IntercomIndex& index,
                                       const std::vector<const IntercomDepartment*>& departments, const Query& query,
                                       const IntercomStations* stations, const std::function<bool()>& overtaken) {
    size_t total = 0, shown = 0;
    for (const IntercomDepartment* department : departments) {
        total += department->roles.size();
        if (overtaken && overtaken()) return;
        // Where each kept role stands in the index's roles, which hold the
        // departments one after another.
        const std::optional<size_t> start = index.firstPlace(*department);
        // These two run in parallel: ordinals[i] belongs to kept[i], so they must be pushed
        // together.
        std::vector<const IntercomRole*> kept;
        std::vector<size_t> ordinals;
        for (size_t i = 0; i < department->roles.size(); ++i) {
            const IntercomRole& role = department->roles[i];
            if (!index.matches(role, query)) continue;
            kept.push_back(&role);
            // The place is counted over all roles of the department, not over the kept ones. With
            // a start of 40, the role at i = 3 is looked up at 43 even if the three before it were
            // filtered out. A department without a place in the index gives 0.
            ordinals.push_back(start ? index.ordinal(*start + i) : 0);
        }
        // A department with no kept role gets no block, though its roles have already been added
        // to the total.
        if (kept.empty()) continue;
        shown += kept.size();
        // The department words its summary with each name through its step.
        Block block{department->code, ShownText::name(department->title()),
                    ShownText::worded(department->summaryOf(kept)), {}};
        block.rows.reserve(kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            // Asks after every 256th row, first at i = 255, so a long department can be given up
            // midway without paying for the callback on each row. The block under construction is
            // dropped, as it joins blocks only once finished.
            if (i % 256 == 255 && overtaken && overtaken()) return;
            const IntercomRole& role = *kept[i];
            Row row;
            row.roleId = role.id;
            row.ordinal = ordinals[i];
            row.name = marked(ShownText::name(role.name), query);
            row.device = ShownText::name(role.device.title());
            // Registered units win: the stations are asked only for a role without units, so a row
            // never fills both units and held.
            if (!role.units.empty()) {
                row.units = marked(joined(role.units), query);
            } else if (stations) {
                auto held = stations->names(role);
                if (!held.empty()) row.held = marked(joined(held), query);
            }
            row.keys = keyLines(role, index, query);
            block.rows.push_back(std::move(row));
        }
        blocks.push_back(std::move(block));
    }
    wordHeading(index, departments, stations);
    // An empty query gives a plain count such as "12 roles", and any other query gives "3 of 12",
    // even when all of them match.
    if (query.isEmpty())
        count = shownCount(total, "role");
    else
        count = ShownText::number(static_cast<long long>(shown)) + " of " + ShownText::number(static_cast<long long>(total));
    // Worded whether or not a block is left; the view has to look at blocks to know if it applies.
    noMatch = "No role matches \u201C" + ShownText::name(query.raw()) + "\u201D.";
}

IntercomRolesModel IntercomRolesModel::headingOnly(const IntercomIndex& index,
                                                   const std::vector<const IntercomDepartment*>& departments,
                                                   const IntercomStations* stations) {
    IntercomRolesModel model;
    model.wordHeading(index, departments, stations);
    return model;
}

void IntercomRolesModel::wordHeading(const IntercomIndex& index,
                                     const std::vector<const IntercomDepartment*>& departments,
                                     const IntercomStations* stations) {
    // Only a list of exactly one department takes that department's title and words. An empty list
    // is titled "Roles" too, which keeps front() from being called on it.
    if (departments.size() == 1) {
        title = ShownText::name(departments.front()->title());
        if (const auto& shown = departments.front()->words) words = ShownText::name(*shown);
    } else {
        title = "Roles";
    }
    if (stations)
        stationNote = "A station named under a wired role is the one that held it when this snapshot was made (" +
                      ShownText::number(stations->holding()) + " reported a role). A configuration alone never says.";
    if (std::string usual = index.usualBehaviourName(); !usual.empty()) usualBehaviour = ShownText::name(usual);
}

}  // namespace rigmere
