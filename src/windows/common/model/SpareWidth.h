#pragma once
#include <optional>
#include <vector>

namespace rigmere {

// Widths of the columns of a row or table when there is room to spare.
struct SpareColumn {
    double width = 0;   // what the column has now
    double needed = 0;  // what its content needs to show whole
    bool grows = true;  // false: a fixed column, never given more
    // The least the column may be: when set, a column whose content needs
    // less than its width gives the difference, down to this, to the columns
    // whose text is cut (an all but empty column beside a cut one). Unset:
    // the column keeps its width.
    std::optional<double> least = std::nullopt;
};

// What becomes of the room left once every cut column is whole.
enum class Leftover { spread, keep };

// Hands the room beyond the columns' widths (`available` less their sum)
// to the columns whose content is cut, never past what each needs, so no
// blank band is left at the end while a text is cut. Short of room, the cut
// columns get equal shares and one that lacks less than its share is made
// whole, its rest going to the others: a name a few points short reads
// whole before a long list takes what remains. When that room is short, columns that may give up
// width (a `least`) and hold less than they have give the rest of what
// the cut ones lack, as far as they can. When every cut column is whole,
// what remains is spread over the growing columns in proportion to their
// widths, or kept blank. With neither room nor slack, the widths are
// returned unchanged.
std::vector<double> shareSpareWidth(const std::vector<SpareColumn>& columns, double available,
                                    Leftover leftover = Leftover::spread);

// Shares `total` among columns that start from nothing (a table's shared
// columns), by what each needs: when all fit, each gets what it needs and
// the rest is spread evenly; when not, every column gets the same share,
// and one that needs less gets only that, its rest going to the others.
std::vector<double> shareByNeed(const std::vector<double>& needs, double total);

}  // namespace rigmere
