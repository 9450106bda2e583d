#pragma once
#include <vector>

namespace rigmere {

// Widths of the columns of a row or table when there is room to spare.
struct SpareColumn {
    double width = 0;   // what the column has now
    double needed = 0;  // what its content needs to show whole
    bool grows = true;  // false: a fixed column, never given more
};

// What becomes of the room left once every cut column is whole.
enum class Leftover { spread, keep };

// Hands the room beyond the columns' widths (`available` less their sum)
// to the columns whose content is cut, each in proportion to what it
// lacks and never past what it needs, so no blank band is left at the end
// while a text is cut. When every cut column is whole, what remains is
// spread over the growing columns in proportion to their widths, or kept
// blank. Without room, the widths are returned unchanged.
std::vector<double> shareSpareWidth(const std::vector<SpareColumn>& columns, double available,
                                    Leftover leftover = Leftover::spread);

}  // namespace rigmere
