#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "switches/SwitchConfig.h"
#include "util/Time.h"

namespace rigmere::SwitchConfigParser {

// Whether the first bytes are a NETGEAR managed- or smart-switch
// configuration. Pure; never fails.
bool claims(std::string_view data);
inline bool claims(std::span<const std::byte> data) {
    return claims(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Reads one configuration, masking every secret on the way. Throws
// SwitchConfigError::notAConfig when `claims` is false; any claimed text
// gives a configuration.
SwitchConfig parse(std::string_view data, const std::string& fileName, std::optional<Instant> modified);
inline SwitchConfig parse(std::span<const std::byte> data, const std::string& fileName,
                          std::optional<Instant> modified) {
    return parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), fileName, modified);
}

}  // namespace rigmere::SwitchConfigParser
