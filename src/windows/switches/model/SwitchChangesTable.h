#pragma once
#include <functional>
#include <vector>

#include "preset/Query.h"
#include "switches/SwitchDiff.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/StripedTable.h"

// The Compare page's Changes table: every change from the older rig to the
// newer that the query keeps, each switch named as the window's own rig
// names it. A comparison can hold hundreds of thousands of changes, so the
// table is made away from the window, with the comparison (no query) or
// for a search, and only handed to the page.
namespace rigmere::SwitchChangesTable {

// `self` is the window's rig, `other` the rig it is compared with;
// `overtaken`, asked now and then, stops the rows early when a newer query
// has come (the table is then incomplete and thrown away).
StripedTable of(const SwitchRig& self, const SwitchRig& other, bool otherIsOlder, const std::vector<SwitchChange>& all,
                const Query& query, const std::function<bool()>& overtaken = {});

}  // namespace rigmere::SwitchChangesTable
