/*
 * Keeps a filtered view of one log without copying its lines: it borrows the snapshot's vector and
 * stores the places of the lines to show. Loading counts the level marks and applies the current
 * query; after that `choose` picks places and `show` puts them in force, so the walk can be run
 * apart from the model. Changing the hidden marks does not refresh the view, so a call to `apply`
 * or `show` must follow. The selection holds line ids, not places, and filtering leaves it alone.
 */
#include "windows/intercom/model/IntercomLogModel.h"

#include <map>

#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere {

IntercomLogModel::IntercomLogModel(LogFile file) : file_(std::move(file)) {}

ShownText IntercomLogModel::title() const {
    return file_.name == "tmp/firmwareReport.txt" ? ShownText("Firmware report") : ShownText::fileName(file_.title());
}

// Before loading this returns a shared empty vector, so callers can walk the lines without a null
// test.
const std::vector<LogLine>& IntercomLogModel::lines() const {
    static const std::vector<LogLine> none;
    return lines_ ? *lines_ : none;
}

// Only the address is kept, so the vector must outlive this model and stay unchanged, or the
// stored places no longer fit it.
void IntercomLogModel::load(const std::vector<LogLine>& lines) {
    if (lines_) return;
    lines_ = &lines;
    // std::map orders by bytes: "ERR" and "WRN" before "error" and "warn".
    std::map<std::string, int64_t> counts;
    for (const LogLine& line : lines)
        if (!line.level.empty()) ++counts[line.level];
    levels_.reserve(counts.size());
    for (auto& [mark, count] : counts) levels_.push_back({mark, count});
    // A query applied before loading was stored even though there were no lines to search, and it
    // takes effect here.
    apply(query_);
}

void IntercomLogModel::setShown(const std::string& mark, bool shown) {
    if (shown) hidden_.erase(mark);
    else hidden_.insert(mark);
}

ShownText IntercomLogModel::levelsTitle() const {
    if (hidden_.empty()) return "Levels";
    // A hidden mark that this log does not contain must not lower the figure: with three levels
    // and "ERR" and an unknown mark hidden, only "ERR" counts and the title reads "Levels (2 of
    // 3)".
    size_t hiddenKnown = 0;
    for (const Level& level : levels_) hiddenKnown += hidden_.count(level.mark);
    return "Levels (" + ShownText::number(static_cast<long long>(levels_.size() - hiddenKnown)) + " of " +
           ShownText::number(static_cast<long long>(levels_.size())) + ")";
}

std::string IntercomLogModel::levelItem(const Level& level) {
    return level.mark + "  (" + std::to_string(level.count) + ")";
}

void IntercomLogModel::apply(const Query& query) { show(query, choose(lines(), hidden_, query)); }

std::vector<size_t> IntercomLogModel::choose(const std::vector<LogLine>& lines, const std::set<std::string>& hidden,
                                             const Query& query, const std::function<bool()>& overtaken) {
    std::vector<size_t> kept;
    kept.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Asked at the first line and then every 4096, so 10000 lines mean three calls. When it
        // stops early the result is partial, and empty if it stops at once.
        if (overtaken && i % 4096 == 0 && overtaken()) break;
        const LogLine& line = lines[i];
        if (!hidden.empty() && hidden.count(line.level)) continue;
        if (!query.isEmpty() && !query.matches(line.text) && !query.matches(line.source) && !query.matches(line.stamp))
            continue;
        kept.push_back(i);
    }
    return kept;
}

void IntercomLogModel::show(Query query, std::vector<size_t> shown) {
    query_ = std::move(query);
    shown_ = std::move(shown);
}

ShownText IntercomLogModel::countText() const {
    if (!loaded()) return "reading\u2026";
    return ShownText::number(static_cast<long long>(shown_.size())) + " of " +
           ShownText::number(static_cast<long long>(lines_->size())) + " lines";
}

std::set<int64_t> IntercomLogModel::menuRows(std::optional<int64_t> line) const {
    if (!line) return {};
    if (selected_.count(*line)) return selected_;
    return {*line};
}

std::string IntercomLogModel::copyTitle(size_t rows) {
    return rows < 2 ? "Copy Line" : "Copy " + std::to_string(rows) + " Lines";
}

std::string IntercomLogModel::text(const std::set<int64_t>& ids) const {
    std::string out;
    if (ids.empty()) return out;
    bool first = true;
    // Walking the log, not the ids, gives log order, and ids without a line add nothing.
    for (const LogLine& line : lines()) {
        if (!ids.count(line.id)) continue;
        // A flag is used because `out` may still be empty after a line whose parts are all empty,
        // and the next line needs its line feed even then.
        if (!first) out += '\n';
        first = false;
        bool any = false;
        for (const std::string* part : {&line.stamp, &line.level, &line.source, &line.text}) {
            if (part->empty()) continue;
            if (any) out += "  ";
            out += *part;
            any = true;
        }
    }
    return out;
}

}  // namespace rigmere
