#pragma once
#include <string>
#include <vector>

#include "console/ConsoleFile.h"
#include "console/ConsoleLog.h"
#include "preset/Query.h"
#include "windows/console/model/ConsoleChip.h"

namespace rigmere {

// The session-loads page: every load of the log, newest first, that the
// search finds, with how the session came and this engine's role.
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

    static constexpr char title[] = "Session loads";
    static constexpr char tableTitle[] = "Loads";
    static constexpr char noLoad[] = "No session load matches.";
    static const std::vector<Column>& columns();

    ShownText subtitle;
    ShownText note;
    ShownText other;  // the words that name the other engine of the pair
    std::vector<Row> rows;
    size_t total = 0;
    Query query;

    ConsoleLoadsModel(const ConsoleFile& file, const ConsoleLog& log, Query query);

    ShownText countText() const;
    static ShownText subtitleFor(const ConsoleFile& file);
    // The last piece of a path between backslashes; the path itself when it has none.
    static std::string shortName(const std::string& path);
    // The pieces of a path before its last, joined by single backslashes.
    static std::string folder(const std::string& path);
};

}  // namespace rigmere
