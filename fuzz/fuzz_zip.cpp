// Feeds arbitrary bytes to the zip reader: building it and extracting every
// entry (by name and by suffix, without and within limits) may throw
// ZipError and nothing else; within limits nothing larger than the cap comes
// back and the budget is charged exactly what was extracted.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>

#include "util/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::as_bytes(std::span<const uint8_t>(data, size));
    (void)rigmere::ZipReader::looksLikeZip(bytes);
    try {
        rigmere::ZipReader reader(bytes);
        std::unordered_set<std::string> seen;
        for (const rigmere::ZipEntry& entry : reader.entries()) {
            bool first = seen.insert(entry.name).second;
            try {
                auto out = reader.extract(entry.name);
                if (!out) __builtin_trap();  // every listed name is found
                // A deflated entry comes back at exactly its stated size.
                if (first && entry.method == 8 && static_cast<int64_t>(out->size()) != entry.uncompressedSize)
                    __builtin_trap();
            } catch (const rigmere::ZipError&) {
            }
            try {
                rigmere::ZipBudget budget(1 << 20);
                auto out = reader.extract(entry.name, {64 << 10, budget});
                if (!out || out->size() > (64u << 10) || budget.remaining() != (1 << 20) - static_cast<int64_t>(out->size()))
                    __builtin_trap();
            } catch (const rigmere::ZipError&) {
            }
            try {
                auto slash = entry.name.rfind('/');
                (void)reader.extractSuffix(slash == std::string::npos ? entry.name : entry.name.substr(slash + 1));
            } catch (const rigmere::ZipError&) {
            }
        }
    } catch (const rigmere::ZipError&) {
    }
    return 0;
}
