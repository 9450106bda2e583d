#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "util/ShownText.h"

namespace rigmere {

// How a text names a record where records share a name: the name, then what
// tells it from the others of its name (a model, a kind), and last, where
// that is not enough, its place among those of its name and model
// ("Amp · D 20:4L · 2 of 3"). A place is counted by the save that holds the
// record, in that save's order; so where two saves are compared, a text
// says by which of them it counts.
struct TwinTitle {
    ShownText text;
    bool placed = false;  // `text` ends in a place
    bool operator==(const TwinTitle&) const = default;

    // "2 of 3".
    static ShownText place(std::size_t at, std::size_t count);

    // The title at a record's place in its save's list of titles; none
    // where the save does not hold it.
    static std::optional<TwinTitle> at(const std::vector<TwinTitle>& titles, const std::optional<std::size_t>& place);

    // The record a comparison's row is about, named as the save the text
    // counts by names it (`counted`) where that save holds the record;
    // else as the other save names it, a place followed by `elsewhere`
    // (the words that say which save counted it); else `fallback`.
    static ShownText inRow(const std::optional<TwinTitle>& counted, const std::optional<TwinTitle>& other,
                           const ShownText& elsewhere, const ShownText& fallback);
};

// What follows a place counted by another save than the text counts by,
// and belongs to the place: a cut keeps them with it.
namespace TwinWords {
// A window counts by its own file; a record only the other file holds.
inline constexpr char inOtherSave[] = " in the other save";
// A report of two files counts by the newer; a record only the older holds.
inline constexpr char inOlderSave[] = " in the older save";

inline constexpr std::array<std::string_view, 2> all{inOtherSave, inOlderSave};
}  // namespace TwinWords

}  // namespace rigmere
