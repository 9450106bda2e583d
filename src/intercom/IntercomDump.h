#pragma once

#include <string>

#include "intercom/IntercomSystem.h"

// The canonical JSON text of an intercom configuration: loose records
// sorted, keys sorted, no file name and no date, so that the dumps of two
// saves can be compared line by line.
namespace rigmere::IntercomDump {

// Never fails. No final line feed.
std::string json(const IntercomSystem& system);

}  // namespace rigmere::IntercomDump
