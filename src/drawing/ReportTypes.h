#pragma once
#include <optional>
#include <string>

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

// One cell of a report table; its kind picks the text style.
struct Cell {
    enum class Kind { normal, strong, muted, warn, added, removed };

    std::string text;
    Kind kind = Kind::normal;

    Cell() = default;
    Cell(std::string t, Kind k = Kind::normal) : text(std::move(t)), kind(k) {}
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
