#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "util/TextHash.h"

namespace rigmere {

// The older records of a comparison grouped by one key (a name, an id), each
// group in file order, handed out first-not-yet-paired: the n-th newer record
// of a key meets the n-th older record of it, so a file compared with itself
// pairs every record with itself even where keys repeat. Several of these may
// share one `paired` list, one per key a record is paired by; a record taken
// through one key is passed over by the others.
class UnpairedByKey {
public:
    // Enters an older record, by its place, under a key; call in file order.
    void add(std::string_view key, size_t place);

    // The first older record of this key that `paired` does not mark, now
    // marked; none when every record of the key is paired or none has it.
    std::optional<size_t> take(std::string_view key, std::vector<bool>& paired);

private:
    struct Group {
        std::vector<size_t> places;
        size_t next = 0;  // every place before it is paired
    };
    TextMap<Group> groups_;
};

}  // namespace rigmere
