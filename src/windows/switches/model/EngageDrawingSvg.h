#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Engage's drawing comes from a file the user was sent. An SVG renderer
// loads what an <image> names, local files included, so before the drawing
// is drawn every <image> whose reference is not a data: URL is taken out,
// with all it holds.
namespace rigmere::EngageDrawingSvg {

struct Cleaned {
    std::string svg;          // the document written again without those images
    size_t imagesDropped = 0;
};

// None when the bytes are not one well-formed document the renderer may
// take (an entity declaration, nesting past 512 levels): such a drawing is
// not drawn at all.
std::optional<Cleaned> withoutOutsideImages(std::string_view svg);

// Whether an <image>'s reference may stay: a data: URL (the scheme's case
// ignored, leading blanks skipped).
bool isDataReference(std::string_view href);

// Writes text or an attribute's value back as XML; an attribute's own line
// breaks and tabs are written as references so they read back the same.
void appendEscaped(std::string& out, const char* data, size_t length, bool attribute);

// The element's local name, whatever prefix it is written with.
std::string_view localName(const char* name);

}  // namespace rigmere::EngageDrawingSvg
