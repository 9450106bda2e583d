// Feeds bytes to the opened intercom document as a Support Info snapshot (or
// whatever the bytes claim to be) and reads every log file of it. Only the
// readers' own errors may come out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "intercom/IntercomFile.h"
#include "intercom/IntercomFileError.h"
#include "util/ZipError.h"

using namespace rigmere;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)IntercomFile::claims(bytes);
    try {
        IntercomFile file(bytes, "support.zip", std::nullopt);
        if (const IntercomSnapshot* snapshot = file.snapshot()) {
            for (const LogFile& log : snapshot->files()) (void)snapshot->lines(log);
            (void)snapshot->livePrograms();
        }
        if (file.index()) (void)file.index()->facts(file.stations());
    } catch (const IntercomFileError&) {
    } catch (const IntercomLogError&) {
    } catch (const ZipError&) {
    }
    return 0;
}
