#pragma once
#include <QFont>
#include <cstdint>
#include <memory>

#include "preset/Query.h"
#include "windows/dante/PageTable.h"
#include "windows/dante/model/ComparePageModel.h"
#include "windows/dante/model/CompareRows.h"

namespace rigmere {

class LatinWidth;

// The faces of the compare page's table, with their quick widths: made on
// the window's thread, then only read, on it or away from it.
struct CompareFaces {
    struct Face {
        QFont font;
        std::shared_ptr<const LatinWidth> quick;
    };
    Face body, medium, channel;

    // The faces as the window sets them now.
    static CompareFaces now();
    // The quick widths of one of these faces.
    const LatinWidth& quickOf(const QFont& font) const;
};

// What a cell of the compare page's table shows of the change at `at`
// among `rows`' changes: its text, face and tone, and `query`'s match
// marked. It reads only what it is given, so a long comparison's cells are
// measured with it away from the window, as they are painted.
PageCell compareCell(const CompareRows& rows, uint32_t at, ComparePageModel::Column column, const Query& query,
                     const CompareFaces& faces);

}  // namespace rigmere
