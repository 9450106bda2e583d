#pragma once
#include "preset/Query.h"

namespace rigmere {

// A console page that filters by the window's search and keeps its own
// controls while the search changes: the window hands it each new query
// instead of making the page again.
class ConsoleSearchable {
public:
    virtual ~ConsoleSearchable() = default;
    virtual void setQuery(Query query) = 0;
};

}  // namespace rigmere
