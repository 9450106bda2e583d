#pragma once
#include "preset/Query.h"

namespace rigmere {

// An intercom page that follows the window's search in place, keeping its
// own controls and scroll position, instead of being made again.
class IntercomSearchable {
public:
    virtual ~IntercomSearchable() = default;
    virtual void setQuery(const Query& query) = 0;
};

}  // namespace rigmere
