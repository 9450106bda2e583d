#pragma once

namespace rigmere {

// The widths of a title and the smaller text beside it on one line (a
// device's name and its maker), `gap` apart, in `available`.
struct TitleLine {
    double title = 0;
    double aside = 0;  // 0: the text beside is left out
    bool operator==(const TitleLine&) const = default;
};

// Both whole when they fit. Otherwise the title keeps what it needs as long
// as the text beside keeps a third of the line (or what it needs, if less);
// the title never has less than two thirds. A text beside that would get
// less than `leastAside` is left out, its room going to the title.
TitleLine shareTitleLine(double titleWidth, double asideWidth, double gap, double available, double leastAside);

}  // namespace rigmere
