#pragma once
#include <string>
#include <vector>

namespace rigmere::DeviceNames {

// The names of a session's I/O devices as the console lists them, each told
// from the others: every name that several devices share gets a blank and a
// count, from 1 for each such name in device order; a name met once is left
// alone. A count whose name another device already has, or one numbered
// before it, is passed over ("SD-Rack", "SD-Rack", "SD-Rack 1" give
// "SD-Rack 2", "SD-Rack 3", "SD-Rack 1"), so no two devices ever read alike
// and no row, title or patch label names the wrong one.
std::vector<std::string> numbered(const std::vector<std::string>& names);

}  // namespace rigmere::DeviceNames
