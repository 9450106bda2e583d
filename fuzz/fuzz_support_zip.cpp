// libFuzzer target for the whole support-data archive: any bytes give a
// Preset or one of the readers' sentences (zip, JSON, support data).
#include <cstddef>
#include <cstdint>
#include <span>

#include "live/JsonInput.h"
#include "live/SupportParser.h"
#include "util/ZipError.h"

using namespace rigmere;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        Preset preset = SupportParser::parseZip(std::as_bytes(std::span(data, size)),
                                                "export-20240305-140709.zip", std::nullopt);
        const LiveSnapshot& live = *preset.live;
        for (size_t i = 0; i < live.events.size(); ++i) {
            if (live.events[i].id() != static_cast<int64_t>(i)) __builtin_trap();
            if (i > 0 && live.events[i].time() < live.events[i - 1].time()) __builtin_trap();
        }
        (void)live.interfaceLine();
        (void)live.summary();
    } catch (const ZipError&) {
    } catch (const JsonInput::JsonError&) {
    } catch (const SupportError&) {
    }
    return 0;
}
