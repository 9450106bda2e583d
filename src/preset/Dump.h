#pragma once
#include <iosfwd>
#include <string>

#include "preset/PresetModel.h"

// The canonical JSON text of a preset: the same preset always gives the
// same bytes, so dumps can be compared with a plain diff.
namespace rigmere::Dump {

// Pretty-printed with sorted keys, devices sorted by name; no final line feed.
std::string json(const Preset& preset);
// The same text, handed to the stream as it is written.
void write(const Preset& preset, std::ostream& out);

}  // namespace rigmere::Dump
