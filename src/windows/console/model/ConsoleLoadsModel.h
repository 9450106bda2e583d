#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/ConsoleFile.h"
#include "console/ConsoleLog.h"
#include "preset/Query.h"
#include "windows/common/model/FoldedTexts.h"
#include "windows/console/model/ConsoleChip.h"

namespace rigmere {

// The session-loads page: every load of the log, newest first, that the
// search finds, with how the session came and this engine's role. A row is
// worded when it is asked for: a log may hold hundreds of thousands of loads,
// of which a screen shows a few dozen.
struct ConsoleLoadsModel {
    struct Column {
        ShownText title;
        std::optional<double> width;
        bool operator==(const Column&) const = default;
    };
    struct Row {
        ShownText stamp;    // never highlighted
        ShownText session;  // highlighted
        ShownText how;      // never highlighted
        ConsoleChip role;
        ShownText remark;   // a power-up's words after its chip; else empty
        bool operator==(const Row&) const = default;
    };

    // The loads of a log, newest first, as the page looks through them: the
    // texts the search reads (each load's file, stamp and saved-as path),
    // folded once, and each stamp's pattern (its digits as 0s), of which a
    // log has a few, for the table to measure once each. The one walk of the
    // whole log the page makes; its result never changes, so a window makes
    // it once per file. The log must outlive it.
    class Loads {
    public:
        explicit Loads(const ConsoleLog& log);
        size_t size() const { return log_.loads.size(); }
        // The i-th newest load.
        const ConsoleSessionLoad& load(size_t i) const { return log_.loads[size() - 1 - i]; }
        // Whether the search keeps the i-th newest load: its file, its stamp
        // or its saved-as path holds the folded query.
        bool matches(size_t i, std::string_view foldedQuery) const;
        uint32_t stampPattern(size_t i) const { return patternOf_[i]; }
        // What a row's height follows from: its stamp's pattern and its role,
        // as one number (pattern × 3 + role), kept beside the loads so that
        // laying out every row reads no load.
        uint32_t rowKind(size_t i) const { return kindOf_[i]; }
        const std::vector<std::string>& stampPatterns() const { return patterns_; }

    private:
        const ConsoleLog& log_;
        FoldedTexts searched_;  // three a load, newest first
        std::vector<uint32_t> patternOf_;
        std::vector<uint32_t> kindOf_;
        std::vector<std::string> patterns_;
    };

    static constexpr char title[] = "Session loads";
    static constexpr char tableTitle[] = "Loads";
    static constexpr char noLoad[] = "No session load matches.";
    static const std::vector<Column>& columns();

    ShownText subtitle;
    ShownText note;
    ShownText other;  // the words that name the other engine of the pair
    std::shared_ptr<const Loads> loads;  // none while the log is walked
    std::vector<uint32_t> kept;  // the places in `loads` the search keeps, in order
    size_t total = 0;
    Query query;

    ConsoleLoadsModel(const ConsoleFile& file, std::shared_ptr<const Loads> loads, Query query);
    // With the places `keptBy` chose for `query` already.
    ConsoleLoadsModel(const ConsoleFile& file, std::shared_ptr<const Loads> loads, Query query,
                      std::vector<uint32_t> kept);
    // Walks the log itself, for a page made at once.
    ConsoleLoadsModel(const ConsoleFile& file, const ConsoleLog& log, Query query);

    // The places of `loads` the search keeps, in order: a walk of every
    // load, which gives up (with what it has) once `overtaken` says so.
    static std::vector<uint32_t> keptBy(const Loads& loads, const Query& query,
                                        const std::function<bool()>& overtaken = {});

    size_t size() const { return kept.size(); }
    bool empty() const { return kept.empty(); }
    // The i-th row shown.
    Row row(size_t i) const;
    ConsoleSessionLoad::Role role(size_t i) const { return loads->load(kept[i]).role; }
    uint32_t stampPattern(size_t i) const { return loads->stampPattern(kept[i]); }
    uint32_t rowKind(size_t i) const { return loads->rowKind(kept[i]); }

    ShownText countText() const;
    static ShownText subtitleFor(const ConsoleFile& file);
    // The last piece of a path between backslashes; the path itself when it has none.
    static std::string shortName(const std::string& path);
    // The pieces of a path before its last, joined by single backslashes.
    static std::string folder(const std::string& path);
};

}  // namespace rigmere
