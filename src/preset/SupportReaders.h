#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "preset/PresetModel.h"
#include "util/Time.h"

// The Dante reader's entry hands support-data exports (zip archives and bare
// device lists) to these readers: the live-snapshot readers unless a test
// installs others. While a reader is not installed its kind of input is read
// as preset XML like anything else.
namespace rigmere::SupportReaders {

using Reader =
    std::function<Preset(std::span<const std::byte> data, const std::string& fileName, std::optional<Instant> modified)>;

struct Readers {
    Reader parseZip;      // a support-data archive
    Reader parseDevices;  // a bare device list (JSON)
};

// The live-snapshot readers, installed from the start.
Readers standard();
void install(Readers readers);
const Readers& installed();

// The first byte that is not a space, tab, line feed or carriage return is
// "{" or "[".
bool looksLikeDeviceList(std::span<const std::byte> data);

}  // namespace rigmere::SupportReaders
