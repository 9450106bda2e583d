#pragma once
#include <cstdint>
#include <string>

namespace rigmere {

// A size limit as the user reads it: "64 MiB", "4 KiB" or "1000 bytes".
inline std::string byteSizeText(int64_t bytes) {
    constexpr int64_t kib = 1024;
    constexpr int64_t mib = kib * 1024;
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace rigmere
