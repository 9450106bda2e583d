// Feeds bytes to the configuration-save reader through every layer. The
// first byte picks where the bytes enter: as the whole file, as the tar
// archive inside a sound gzip member, or as a database log inside a sound
// archive. Reading may throw IntercomFileError and nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../tests/fixtures/intercom/SaveBuilder.h"
#include "intercom/ArcadiaParser.h"
#include "intercom/IntercomFileError.h"
#include "intercom/IntercomIndex.h"

using namespace rigmere;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file;
    switch (data[0] % 3) {
        case 0: file = body; break;
        case 1: file = intercomtest::gzip(body); break;
        default: {
            intercomtest::SaveParts parts;
            parts.logs.emplace_back("pouchdb/000003.log", body);
            file = intercomtest::gzip(intercomtest::tarOf(parts));
        }
    }
    try {
        IntercomIndex index(ArcadiaParser::parse(file, "fuzz_2024-05-01_10-00.cca", std::nullopt));
        (void)index.facts(nullptr);
    } catch (const IntercomFileError&) {
    }
    return 0;
}
