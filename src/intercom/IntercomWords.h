#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "intercom/IntercomHardware.h"
#include "intercom/IntercomRole.h"

namespace rigmere {

// Role setting keys in words and the group each setting is listed under.
namespace IntercomSettingWords {
// "headphoneGain" reads "Headphone gain", "rsPgmEnabled" reads "Rs program".
std::string label(std::string_view key);
IntercomSettingGroup group(std::string_view key);
}  // namespace IntercomSettingWords

// The wording of the base station's port settings.
namespace IntercomWords {
std::string gain(std::optional<double> value);
std::string onOff(std::optional<bool> value);
std::string vox(const IntercomHardwarePort& port);
std::string pinout(const IntercomHardwarePort& port);
std::string dataPair(const IntercomHardwarePort& port);
std::string channel(const IntercomHardwarePort& port);
std::string addressing(std::string_view mode);
}  // namespace IntercomWords

}  // namespace rigmere
