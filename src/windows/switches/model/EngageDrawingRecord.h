#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// One reading of a drawing's bytes that notes where each element lies, which
// outside images to leave out and which texts are drawn, so that documents
// can be put together from copies of the bytes (EngageDrawingChunks,
// EngageTextProbes) without writing the drawing again.
namespace rigmere::EngageDrawingRecord {

// Offsets and counts fit 32 bits (the bytes are at most INT_MAX long); a
// large drawing has hundreds of thousands of elements.
using Offset = uint32_t;
inline constexpr Offset none = std::numeric_limits<Offset>::max();

struct Element {
    Offset begin = 0;     // the '<' of its start tag
    Offset startEnd = 0;  // just past its start tag
    Offset close = 0;     // its end tag's '<' (startEnd for an empty tag)
    Offset end = 0;       // just past its end tag
    Offset parent = none;
    Offset descendants = 0;
    bool group = false;        // a <g>, which may be opened in every document
    bool text = false;         // a drawn <text>, noted in `texts`
    bool definesOnly = false;  // by its own name
    bool definitions = false;  // it or an element around it only defines
    bool transformed = false;  // it has a "transform" attribute
};

// What the copies change, in the order of the bytes: the images taken out
// (a range dropped), and an id given to each drawn text that has none
// (inserted at a point), so that its ink can be measured.
struct Edit {
    size_t from = 0;
    size_t to = 0;
    Offset text = none;  // the text whose id goes in
};

struct Record {
    std::string_view svg;
    bool refers = false;  // a <use> draws by reference
    bool styledTransform = false;  // a "style" attribute sets a transform
    std::vector<Element> elements;
    std::vector<Edit> edits;
    // The drawn texts, in the order of the bytes: where each begins, and its
    // id (its own, or none: ours, by its number).
    std::vector<std::pair<Offset, std::optional<std::string>>> texts;
    std::unordered_map<size_t, std::string> ids;  // of the elements that have one

    // Where an id goes into an element's start tag: before its '>' or '/>'.
    size_t idPlace(const Element& e) const {
        return e.startEnd >= 2 && svg[e.startEnd - 2] == '/' ? e.startEnd - 2 : e.startEnd - 1;
    }
};

// None when the bytes are refused (not one well-formed document, an entity
// declaration, nesting past 512 levels), hold no element, or once `stop` is
// set (checked at every element).
std::optional<Record> read(std::string_view svg, const std::atomic<bool>* stop = nullptr);

// The id a drawn text is measured by: its own, or ours by its number.
std::string textId(const Record& record, size_t text);

// The bytes from `from` to `to`, less the images taken out, with the ids
// given to texts unless `withIds` is false.
void appendCleaned(std::string& out, const Record& record, size_t from, size_t to, bool withIds = true);

// "translate(tx)" or "translate(tx, ty)" alone, as plain decimal numbers;
// none for any other transform.
std::optional<std::pair<double, double>> translation(std::string_view transform);

}  // namespace rigmere::EngageDrawingRecord
