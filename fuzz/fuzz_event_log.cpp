// libFuzzer target for the controller's log reader: any text, in any of the
// four sources, with or without a start time, gives events in line order
// and never a crash or hang. The first byte picks the source and whether a
// start time is given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "live/SupportParser.h"

using namespace rigmere;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string_view sources[] = {"events", "gateway", "internal", "agent"};
    std::string_view source = sources[data[0] & 3];
    std::optional<Instant> opened;
    // A start time near the times the layouts can write, so the clock shift
    // is exercised; bit 3 picks one far away.
    if (data[0] & 4) opened = Instant{(data[0] & 8) ? INT64_MAX - 5 : int64_t{1709643481120000}};
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto events = SupportParser::parseLog(text, source, opened);
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].id() != static_cast<int64_t>(i) || events[i].source() != source) __builtin_trap();
        // Internal and agent lines never run more than a second backwards.
        if (i > 0 && (source == "internal" || source == "agent") &&
            events[i].time().micros < events[i - 1].time().micros - 1'000'000)
            __builtin_trap();
        (void)time::format(events[i].time(), "yyyy-MM-dd HH:mm:ss");
    }
    return 0;
}
