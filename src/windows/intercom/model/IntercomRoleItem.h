#pragma once
#include <cstddef>

#include "intercom/IntercomIndex.h"
#include "windows/intercom/model/IntercomItem.h"

namespace rigmere {

// The item that opens the role at `place` in the index's roles: its id and
// its place among the roles of that id, so a link opens the role it shows
// even where two roles share an id and a name.
IntercomItem roleItem(const IntercomIndex& index, size_t place);

}  // namespace rigmere
