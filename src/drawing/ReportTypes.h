#pragma once
#include <optional>
#include <string>
#include <vector>

#include "drawing/TextStyle.h"

namespace rigmere {

// One column of a report table: a fixed width, or a share of what the fixed
// columns leave.
struct Column {
    std::string title;
    std::optional<double> width;
    double flex = 1;
    TextAlign align = TextAlign::left;

    Column(std::string t, std::optional<double> w = std::nullopt, double f = 1, TextAlign a = TextAlign::left)
        : title(std::move(t)), width(w), flex(f), align(a) {}
    bool operator==(const Column&) const = default;
};

// One cell of a report table; its kind picks the text style. `whole` names
// pieces of its text that a line must not break (a model, a type): the cell
// wraps only between them, and its column widens, within the page, to hold
// the widest of them.
struct Cell {
    enum class Kind { normal, strong, muted, warn, added, removed };

    std::string text;
    Kind kind = Kind::normal;
    std::vector<std::string> whole;

    Cell() = default;
    Cell(std::string t, Kind k = Kind::normal, std::vector<std::string> w = {})
        : text(std::move(t)), kind(k), whole(std::move(w)) {}
    Cell(const char* t, Kind k = Kind::normal) : text(t), kind(k) {}

    const TextStyle& style() const;
    bool operator==(const Cell&) const = default;
};

// The texts of a report's running header and footer.
struct ReportMeta {
    std::string reportTitle;
    std::string subject;
    std::string fileName;
    std::string generated;
    std::string appVersion;
    std::string revision;

    bool operator==(const ReportMeta&) const = default;
};

}  // namespace rigmere
