#pragma once
#include <string_view>

#include "preset/PresetError.h"
#include "preset/PresetModel.h"
#include "util/Xml.h"

// Reads a preset XML file straight from the parser's events into the model,
// in one pass, keeping no tree of the document.
namespace rigmere::PresetXmlReader {

// The preset without its file name and date. Throws PresetError for bytes
// that are not readable XML or not a preset.
Preset read(std::string_view bytes);
// The same, the bytes pulled a piece at a time.
Preset read(const xml::Pull& pull);

}  // namespace rigmere::PresetXmlReader
