#pragma once
#include <cstdint>
#include <string_view>

#include "switches/EngageTopology.h"
#include "util/ZipReader.h"

// Reads the topology drawing that NETGEAR Engage puts in its tech-support
// file: which switches it drew, which cables join them at which ports, and
// the cables it could not tie to two switches and their port numbers.
namespace rigmere::EngageReader {

// Largest drawing inflated. Real ones are well under a megabyte; a stated
// size beyond this is refused before anything is inflated.
constexpr int64_t maxDrawingBytes = int64_t{32} << 20;

// The drawing of a tech-support zip, with the site's name and the date of
// the site copy beside it. Throws SwitchConfigError (no drawing, no switch,
// not readable SVG, too large) or the zip reader's ZipError.
EngageTopology read(const ZipReader& zip);

// The drawing alone; `site` and `drawn` stay empty and switches are not
// required. Throws SwitchConfigError when the bytes are not readable SVG.
EngageTopology read(std::string_view svg);

}  // namespace rigmere::EngageReader
