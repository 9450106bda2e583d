/*
 * Builds a role's link item from its place, which must be in range.
 */
#include "windows/intercom/model/IntercomRoleItem.h"

namespace rigmere {

IntercomItem roleItem(const IntercomIndex& index, size_t place) {
    return IntercomItem::role(index.roles().at(place).id, index.ordinal(place));
}

}  // namespace rigmere
