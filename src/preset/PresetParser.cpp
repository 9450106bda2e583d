/*
 * Picks a reader for a file by its bytes, not its name: zip first, then device list, and preset
 * XML as the fallback.
 */
#include "preset/PresetParser.h"

#include "preset/PresetXmlReader.h"
#include "preset/SupportReaders.h"
#include "util/ZipReader.h"

namespace rigmere::PresetParser {

Preset parse(std::span<const std::byte> data, const std::string& fileName, std::optional<Instant> modified) {
    const auto& readers = SupportReaders::installed();
    // A reader that is not installed is skipped, so its data falls through to the XML reader.
    if (readers.parseZip && ZipReader::looksLikeZip(data)) return readers.parseZip(data, fileName, modified);
    if (readers.parseDevices && SupportReaders::looksLikeDeviceList(data))
        return readers.parseDevices(data, fileName, modified);
    Preset preset = PresetXmlReader::read(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    // The XML reader gets only the text, so the file's name and time are added afterwards.
    preset.fileName = fileName;
    preset.fileModified = modified;
    return preset;
}

Preset parse(std::string_view data, const std::string& fileName, std::optional<Instant> modified) {
    return parse(std::as_bytes(std::span<const char>(data.data(), data.size())), fileName, modified);
}

bool startsAsXml(std::string_view head) {
    // A UTF-8 byte order mark is three bytes and would otherwise hide the "<". Blank or empty
    // input gives false.
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    size_t first = head.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && head[first] == '<';
}

Preset parseXml(const xml::Pull& pull, const std::string& fileName, std::optional<Instant> modified) {
    Preset preset = PresetXmlReader::read(pull);
    preset.fileName = fileName;
    preset.fileModified = modified;
    return preset;
}

}  // namespace rigmere::PresetParser
