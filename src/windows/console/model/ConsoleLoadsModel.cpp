/*
 * Searches and words the loads of a log in two stages. `Loads` walks the log once, folding the
 * searched texts and numbering the stamp patterns; `keptBy` then runs each search over those
 * folded texts and returns places, not copies. The model holds the shared `Loads` with the chosen
 * places, and `row` goes through `kept` to the load it words. A place is only meaningful with the
 * `Loads` it was chosen from, so the two must be passed together.
 */
#include "windows/console/model/ConsoleLoadsModel.h"

#include <unordered_map>

#include "util/Fold.h"

namespace rigmere {
namespace {

// Empty pieces are dropped, so doubled, leading or trailing backslashes change nothing:
// "d:\\sd7q\\_session.ses" gives "d:", "sd7q" and "_session.ses". When no backslash is left, `end`
// is the path's size and `start` passes it, which ends the loop.
std::vector<std::string> pieces(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

ConsoleChip roleChip(ConsoleSessionLoad::Role role) {
    switch (role) {
    case ConsoleSessionLoad::Role::master: return {"Audio master", ConsoleTone::selection, false, {}};
    case ConsoleSessionLoad::Role::standby: return {"Not audio master", ConsoleTone::inkContext, false, {}};
    case ConsoleSessionLoad::Role::powerUp: return {"Power-up", ConsoleTone::inkFaint, false, {}};
    }
    return {"Not audio master", ConsoleTone::inkContext, false, {}};
}

}  // namespace

const std::vector<ConsoleLoadsModel::Column>& ConsoleLoadsModel::columns() {
    static const std::vector<Column> columns{{"Loaded", 160}, {"Session", 280}, {"How", 250}, {"This engine", {}}};
    return columns;
}

std::string ConsoleLoadsModel::shortName(const std::string& path) {
    const auto parts = pieces(path);
    return parts.empty() ? path : parts.back();
}

std::string ConsoleLoadsModel::folder(const std::string& path) {
    auto parts = pieces(path);
    // The last piece is the file, so a path of one piece has an empty folder.
    if (!parts.empty()) parts.pop_back();
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
    return out;
}

ConsoleLoadsModel::Loads::Loads(const ConsoleLog& log) : log_(log) {
    size_t bytes = 0;
    // Totals the bytes of the texts first, so that room for three texts a load is asked for once,
    // ahead of the adding.
    for (const auto& load : log.loads) bytes += load.file.size() + load.stamp.size() + load.savedAs.value_or("").size();
    searched_.reserve(3 * size(), bytes);
    patternOf_.reserve(size());
    kindOf_.reserve(size());
    std::unordered_map<std::string, uint32_t> known;
    for (size_t i = 0; i < size(); ++i) {
        const ConsoleSessionLoad& each = load(i);
        // These three texts must be added for every load and in step, an absent saved-as path as
        // an empty text, because `matches` finds load i at 3 * i to 3 * i + 2.
        searched_.add(each.file);
        searched_.add(each.stamp);
        searched_.add(each.savedAs.value_or(""));
        std::string pattern = each.stamp;
        for (char& c : pattern)
            if (c >= '0' && c <= '9') c = '0';
        // A new pattern gets the next free number, a known one keeps its own: "12:05" and "09:41"
        // both become "00:00" and share a number. `patterns_` grows only on a new one, so a number
        // is also its place there.
        auto [at, added] = known.try_emplace(std::move(pattern), uint32_t(patterns_.size()));
        if (added) patterns_.push_back(at->first);
        patternOf_.push_back(at->second);
        // Needs role values below 3, or two kinds would share a number. Pattern 2 with role value
        // 1 gives 7.
        kindOf_.push_back(at->second * 3 + uint32_t(each.role));
    }
}

bool ConsoleLoadsModel::Loads::matches(size_t i, std::string_view foldedQuery) const {
    return searched_.matches(3 * i, foldedQuery) || searched_.matches(3 * i + 1, foldedQuery) ||
           searched_.matches(3 * i + 2, foldedQuery);
}

std::vector<uint32_t> ConsoleLoadsModel::keptBy(const Loads& loads, const Query& query,
                                                const std::function<bool()>& overtaken) {
    std::vector<uint32_t> kept;
    kept.reserve(loads.size());
    // Folded once here, since `matches` expects a query folded like the stored texts.
    const std::string needle = fold(query.sought());
    for (size_t i = 0; i < loads.size(); ++i) {
        // Asked at the first load and then every 4096th, which keeps the cost of the call small.
        // After a break the list holds only the places found so far.
        if (overtaken && i % 4096 == 0 && overtaken()) break;
        if (query.isEmpty() || loads.matches(i, needle)) kept.push_back(uint32_t(i));
    }
    return kept;
}

// `walked` is copied here and not moved, because the same argument list also reads it and the
// order of evaluation isn't fixed. Without a walk nothing is kept.
ConsoleLoadsModel::ConsoleLoadsModel(const ConsoleFile& file, std::shared_ptr<const Loads> walked, Query query)
    : ConsoleLoadsModel(file, walked, query, walked ? keptBy(*walked, query) : std::vector<uint32_t>()) {}

// `total` reads the member `loads`, as `walked` has been moved from by then. This relies on
// `loads` being declared before `total`.
ConsoleLoadsModel::ConsoleLoadsModel(const ConsoleFile& file, std::shared_ptr<const Loads> walked, Query query,
                                     std::vector<uint32_t> chosen)
    : loads(std::move(walked)), kept(std::move(chosen)), total(loads ? loads->size() : 0), query(std::move(query)) {
    std::optional<std::string> letter;
    if (file.engine()) letter = file.engine()->engineLetter();
    // The pair is taken to be A and B: "A" gives B, and any other letter gives A.
    other = letter ? "engine " + (*letter == "A" ? ShownText("B") : ShownText("A")) : ShownText("the other engine");
    subtitle = subtitleFor(file);
    note = "Only the engine that is the audio master logs the StartConsole switch as a session starts; the other "
           "logs nothing at that moment. So a load with no StartConsole was made while " +
           other +
           " was the audio master. A load straight after the software started is the power-up's: both engines claim "
           "it until the switcher settles. A session that arrives as d:\\sd7q\\_session.ses came from " +
           other + ", which this engine then saves under the show's own name.";
}

// The `Loads` made here refers to `log` and doesn't copy it, so the log must outlive the model.
ConsoleLoadsModel::ConsoleLoadsModel(const ConsoleFile& file, const ConsoleLog& log, Query query)
    : ConsoleLoadsModel(file, std::make_shared<const Loads>(log), std::move(query)) {}

// `i` must be below `size()`, and `loads` must be set; neither is checked.
ConsoleLoadsModel::Row ConsoleLoadsModel::row(size_t i) const {
    const ConsoleSessionLoad& load = loads->load(kept[i]);
    Row row;
    row.stamp = ShownText::name(load.stamp);
    // A load from the partner goes by the name it was saved under, when there is one; otherwise
    // the row shows the load's own file name.
    row.session = ShownText::name(load.fromPartner && load.savedAs ? shortName(*load.savedAs) : load.fileName());
    row.how = load.fromPartner ? "received from " + other : "from its own disk (" + ShownText::name(folder(load.file)) + ")";
    row.role = roleChip(load.role);
    if (load.role == ConsoleSessionLoad::Role::powerUp) row.remark = "both engines claim it until the switcher settles";
    return row;
}

ShownText ConsoleLoadsModel::subtitleFor(const ConsoleFile& file) {
    std::optional<std::string> letter;
    if (file.engine()) letter = file.engine()->engineLetter();
    return "every session this engine loaded" + (letter ? " (engine " + ShownText::name(*letter) + ")" : ShownText()) +
           ", newest first, and whether it was the audio master as the session started";
}

ShownText ConsoleLoadsModel::countText() const { return ShownText::number(kept.size()) + " of " + ShownText::number(total); }

}  // namespace rigmere
