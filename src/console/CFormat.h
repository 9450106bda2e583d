#pragma once
#include <cstdio>
#include <locale.h>
#include <algorithm>
#include <string>

namespace rigmere::console {

// A C format of one double, rounded exactly as printf rounds, with a decimal
// point whatever the user's locale (the windowed program runs in it).
inline std::string cformat(const char* format, double value) {
    static const locale_t posix = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(posix);
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    return n < 0 ? std::string() : std::string(buffer, size_t(std::min<int>(n, int(sizeof buffer) - 1)));
}

}  // namespace rigmere::console
