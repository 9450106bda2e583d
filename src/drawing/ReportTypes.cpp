/*
 * Maps a cell's kind to its text style.
 */
#include "drawing/ReportTypes.h"

namespace rigmere {

const TextStyle& Cell::style() const {
    switch (kind) {
        case Kind::normal: return TextStyle::cell();
        case Kind::strong: return TextStyle::cellStrong();
        case Kind::muted: return TextStyle::cellMuted();
        case Kind::warn: return TextStyle::cellWarn();
        case Kind::added: return TextStyle::cellAdded();
        case Kind::removed: return TextStyle::cellRemoved();
    }
    // Reached only for a value outside the enumerators; without a default case, compilers can warn
    // when a new kind is not handled.
    return TextStyle::cell();
}

}  // namespace rigmere
