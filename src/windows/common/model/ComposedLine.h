#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "util/ShownText.h"

namespace rigmere {

// A line put together from pieces, some of which a file may leave empty
// (a drawing without a date, a session without a version): the empty pieces
// are left out with their separators, so the line never reads "a,  · b".
std::string joinPresent(std::initializer_list<std::string_view> pieces, std::string_view separator);
// The same of texts a view shows.
ShownText joinPresentShown(std::initializer_list<ShownText> pieces, const ShownText& separator);

}  // namespace rigmere
