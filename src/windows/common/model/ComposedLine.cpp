/*
 * Joins the pieces that aren't empty, in order, for plain strings and for shown texts alike; a
 * separator goes in only once something stands before it, so "a", "", "b" give "a, b".
 */
#include "windows/common/model/ComposedLine.h"

namespace rigmere {

std::string joinPresent(std::initializer_list<std::string_view> pieces, std::string_view separator) {
    std::string out;
    for (std::string_view piece : pieces) {
        if (piece.empty()) continue;
        if (!out.empty()) out += separator;
        out += piece;
    }
    return out;
}

ShownText joinPresentShown(std::initializer_list<ShownText> pieces, const ShownText& separator) {
    ShownText out;
    for (const ShownText& piece : pieces) {
        if (piece.empty()) continue;
        if (!out.empty()) out += separator;
        out += piece;
    }
    return out;
}

}  // namespace rigmere
