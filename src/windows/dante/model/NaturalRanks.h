#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace rigmere {

// The place of each text in natural order, as a number: texts that the
// natural comparison calls equal share a rank. A table sorts tens of
// thousands of rows by a few hundred device names; comparing ranks instead
// of names makes each sort change cheap.
std::vector<uint32_t> naturalRanks(const std::vector<std::string_view>& texts);

}  // namespace rigmere
