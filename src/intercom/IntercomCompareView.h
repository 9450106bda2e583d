#pragma once

#include <string>

#include "intercom/IntercomSystem.h"

// What the compare page and the changes report say about each of the two saves.
namespace rigmere::IntercomCompareView {

// The file name, then when the save was made: " · saved " and its own date,
// else " · file dated " and the file's date, else nothing more.
std::string line(const IntercomSystem& system);

}  // namespace rigmere::IntercomCompareView
