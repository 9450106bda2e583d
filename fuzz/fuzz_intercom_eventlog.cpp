// Feeds text to the event-log reader and the unit log parser. The event-log
// reader may refuse the text; the log parser never fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "intercom/IntercomEventLog.h"
#include "intercom/IntercomFileError.h"
#include "intercom/LogParser.h"

using namespace rigmere;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)IntercomEventLog::looksLikeEventLog(text);
    try {
        IntercomEventLog log(text);
        (void)log.units();
    } catch (const IntercomLogError&) {
    }
    (void)LogParser::lines(text);
    return 0;
}
