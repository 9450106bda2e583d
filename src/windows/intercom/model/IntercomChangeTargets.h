#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "intercom/IntercomDiff.h"
#include "intercom/IntercomIndex.h"
#include "windows/intercom/model/IntercomItem.h"

namespace rigmere {

// Where a row of the comparison leads in the window's own save: the role,
// the channel or the hardware page it concerns. The names are looked up in
// maps made once for the save, so a table of thousands of changes costs one
// lookup per row.
class IntercomChangeTargets {
public:
    explicit IntercomChangeTargets(const IntercomIndex& index);

    // `otherIsOlder`: the window's save is the newer of the two. A role row
    // opens the role at its place in this save, and nothing when only the
    // other save holds the role. Rows that carry no place, and channel rows,
    // are found by this save's ids when it is the newer, otherwise by name,
    // a renamed one by its old name.
    std::optional<IntercomItem> target(const IntercomChange& change, bool otherIsOlder) const;

private:
    const IntercomIndex& index_;
    // The first role (in the index's order) and the first channel (in the
    // save's order) of each exact name.
    std::unordered_map<std::string, int64_t> roleByName_;
    std::unordered_map<std::string, int64_t> channelByName_;
};

}  // namespace rigmere
