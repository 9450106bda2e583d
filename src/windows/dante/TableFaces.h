#pragma once
#include <QFont>
#include <memory>

namespace rigmere {

class LatinWidth;

// The faces of the Dante pages' tables, with their quick widths: made on
// the window's thread, then only read, on it or away from it, so that a
// long table's cells are measured away from the window as they are painted.
struct TableFaces {
    struct Face {
        QFont font;
        std::shared_ptr<const LatinWidth> quick;
    };
    Face body, medium, channel;

    // The faces as the window sets them now.
    static TableFaces now();
    // The quick widths of one of these faces.
    const LatinWidth& quickOf(const QFont& font) const;
};

}  // namespace rigmere
