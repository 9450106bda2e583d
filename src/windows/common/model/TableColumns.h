#pragma once
#include <optional>
#include <vector>

namespace rigmere {

// One column of a painted table, for sharing the table's width.
struct TableColumn {
    // Its width as the page gives it; none: it shares what the given
    // columns leave.
    std::optional<double> given;
    // What its widest text needs on one line (with the room kept beside it).
    double needed = 0;
    // The least it may have: a given column gives up room down to this when
    // other columns' texts are cut (an all but empty column beside a cut
    // one); a shared column starts from it.
    double least = 0;
    // False: never given more than it has (a number, a picture).
    bool grows = true;
};

// The widths of a table's columns across `inner` points:
// 1. a given column starts at its width; when the shared columns would not
//    get their least, the given ones give up room, down to theirs, in
//    proportion to what they can give;
// 2. a shared column starts at its least;
// 3. the room left goes first to the columns whose text is cut, given or
//    shared, up to what each needs, and short of room the columns holding
//    less than they have give that slack, down to their least;
// 4. what still remains goes to the shared columns, evenly.
// With no shared column the rest is left over, for a band that ends early.
std::vector<double> fitTableColumns(const std::vector<TableColumn>& columns, double inner);

}  // namespace rigmere
