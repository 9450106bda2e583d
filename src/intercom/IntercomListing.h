#pragma once

#include <vector>

#include "intercom/IntercomHardware.h"
#include "intercom/IntercomRole.h"

// The fixed orders in which the dump and the role-settings list give
// intercom records, whatever order the save held them in. Every order is
// stable.
namespace rigmere::IntercomListing {

// By id, numerically.
std::vector<IntercomRole> roles(std::vector<IntercomRole> roles);
std::vector<IntercomChannel> channels(std::vector<IntercomChannel> channels);
// By id, plain order (code points, case-sensitive).
std::vector<IntercomUnit> units(std::vector<IntercomUnit> units);
std::vector<IntercomHardwarePort> hardwarePorts(std::vector<IntercomHardwarePort> ports);
std::vector<IntercomTransceiver> transceivers(std::vector<IntercomTransceiver> transceivers);
// By port, then mode, plain order.
std::vector<IntercomPortUse> portUses(std::vector<IntercomPortUse> uses);
// By setting group, then by label in natural order.
std::vector<IntercomSetting> settings(std::vector<IntercomSetting> settings);

}  // namespace rigmere::IntercomListing
