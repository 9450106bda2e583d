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
        std::string title;
        std::optional<double> width;
        bool operator==(const Column&) const = default;
    };
    struct Row {
        std::string stamp;    // never highlighted
        std::string session;  // highlighted
        std::string how;      // never highlighted
        ConsoleChip role;
        std::string remark;   // a power-up's words after its chip; else empty
        bool operator==(const Row&) const = default;
    };

    static constexpr const char* title = "Session loads";
    static constexpr const char* tableTitle = "Loads";
    static constexpr const char* noLoad = "No session load matches.";
    static const std::vector<Column>& columns();

    std::string subtitle;
    std::string note;
    std::string other;  // the words that name the other engine of the pair
    std::vector<Row> rows;
    size_t total = 0;
    Query query;

    ConsoleLoadsModel(const ConsoleFile& file, const ConsoleLog& log, Query query);

    std::string countText() const;
    static std::string subtitleFor(const ConsoleFile& file);
    // The last piece of a path between backslashes; the path itself when it has none.
    static std::string shortName(const std::string& path);
    // The pieces of a path before its last, joined by single backslashes.
    static std::string folder(const std::string& path);
};

}  // namespace rigmere
