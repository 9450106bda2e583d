#include "preset/PresetParser.h"

#include "preset/PresetXmlReader.h"
#include "preset/SupportReaders.h"
#include "util/ZipReader.h"

namespace rigmere::PresetParser {

Preset parse(std::span<const std::byte> data, const std::string& fileName, std::optional<Instant> modified) {
    const auto& readers = SupportReaders::installed();
    if (readers.parseZip && ZipReader::looksLikeZip(data)) return readers.parseZip(data, fileName, modified);
    if (readers.parseDevices && SupportReaders::looksLikeDeviceList(data))
        return readers.parseDevices(data, fileName, modified);
    Preset preset = PresetXmlReader::read(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    preset.fileName = fileName;
    preset.fileModified = modified;
    return preset;
}

Preset parse(std::string_view data, const std::string& fileName, std::optional<Instant> modified) {
    return parse(std::as_bytes(std::span<const char>(data.data(), data.size())), fileName, modified);
}

}  // namespace rigmere::PresetParser
