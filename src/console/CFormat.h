#pragma once
#include <cstdio>
#include <algorithm>
#include <string>

namespace rigmere::console {

// A C format of one double, rounded exactly as printf rounds.
inline std::string cformat(const char* format, double value) {
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format, value);
    return n < 0 ? std::string() : std::string(buffer, size_t(std::min<int>(n, int(sizeof buffer) - 1)));
}

}  // namespace rigmere::console
