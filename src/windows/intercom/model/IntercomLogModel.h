#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "intercom/IntercomSnapshot.h"
#include "preset/Query.h"
#include "util/ShownText.h"

namespace rigmere {

// One unit log of a snapshot: read when the page is first shown, then its
// level marks hide lines and the search narrows them. The selection is kept
// by line id, so a selected line the filters now hide is still selected and
// still copied.
class IntercomLogModel {
public:
    enum class Tone { faint, warn, alarm };
    struct Level {
        std::string mark;
        int64_t count = 0;
        bool operator==(const Level&) const = default;
    };

    static constexpr char levelsToolTip[] = "The log's own level marks. Untick one to hide its lines.";
    static constexpr char showEveryLevel[] = "Show every level";
    static inline const ShownText columnTitles[4] = {"Time (the unit's clock, UTC)", "Level", "From", "Line"};

    explicit IntercomLogModel(LogFile file);

    const LogFile& file() const { return file_; }
    ShownText title() const;

    // Takes the log's lines (they stay the snapshot's); later calls do nothing.
    void load(const std::vector<LogLine>& lines);
    bool loaded() const { return lines_ != nullptr; }
    const std::vector<LogLine>& lines() const;

    // The marks in plain ascending byte order with their line counts.
    const std::vector<Level>& levels() const { return levels_; }
    const std::set<std::string>& hidden() const { return hidden_; }
    void setShown(const std::string& mark, bool shown);
    void showEveryMark() { hidden_.clear(); }
    // "Levels", or "Levels (2 of 3)" while marks are hidden.
    ShownText levelsTitle() const;
    // A menu item's text: the mark, two blanks and its count in brackets.
    static std::string levelItem(const Level& level);

    // Shows the lines the marks and `query` keep, chosen here and now.
    void apply(const Query& query);
    // The lines of `lines` the hidden marks and `query` keep, as places in
    // it: a walk of every line, which gives up (with what it has) once
    // `overtaken` says so.
    static std::vector<size_t> choose(const std::vector<LogLine>& lines, const std::set<std::string>& hidden,
                                      const Query& query, const std::function<bool()>& overtaken = {});
    // Shows the lines `choose` gave for `query` and the marks hidden now.
    void show(Query query, std::vector<size_t> shown);
    const std::vector<size_t>& shown() const { return shown_; }
    const Query& query() const { return query_; }
    ShownText countText() const;

    std::set<int64_t>& selected() { return selected_; }
    const std::set<int64_t>& selected() const { return selected_; }
    // The rows a context menu opened on a line acts on: the selection when
    // the line is in it, else that line; none on empty space.
    std::set<int64_t> menuRows(std::optional<int64_t> line) const;
    static std::string copyTitle(size_t rows);
    // The lines with these ids, in log order, each its non-empty parts
    // joined by two blanks, joined by line feeds.
    std::string text(const std::set<int64_t>& ids) const;

    static Tone levelTone(const LogLine& line) {
        return line.isError() ? Tone::alarm : line.isWarning() ? Tone::warn : Tone::faint;
    }

private:
    LogFile file_;
    const std::vector<LogLine>* lines_ = nullptr;
    std::vector<Level> levels_;
    std::set<std::string> hidden_;
    std::vector<size_t> shown_;
    Query query_;
    std::set<int64_t> selected_;
};

}  // namespace rigmere
