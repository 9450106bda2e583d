#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "preset/PresetError.h"
#include "preset/PresetModel.h"
#include "util/Time.h"
#include "util/Xml.h"

// Reads every Dante input into a Preset: a preset XML file here, support-data
// exports through the readers installed in SupportReaders.
namespace rigmere::PresetParser {

// `fileName` is the file's last path component. Throws PresetError for XML
// that is not readable or not a preset, and lets the support-data readers'
// errors through unchanged.
Preset parse(std::span<const std::byte> data, const std::string& fileName, std::optional<Instant> modified);
Preset parse(std::string_view data, const std::string& fileName, std::optional<Instant> modified);

// Whether bytes that begin with `head` are a preset XML document's whatever
// follows: after a byte-order mark and blanks they open a tag, so they can
// be neither a support-data export nor a device list.
bool startsAsXml(std::string_view head);
// Reads a document that starts as XML, its bytes pulled a piece at a time;
// the result and errors are those of `parse` on the same bytes.
Preset parseXml(const xml::Pull& pull, const std::string& fileName, std::optional<Instant> modified);

}  // namespace rigmere::PresetParser
