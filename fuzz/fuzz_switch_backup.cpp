// Feeds arbitrary bytes to the switch side's zip intake: the backup test and
// the backup reader may refuse only with their own errors, and every file a
// backup passes over is listed with a reason.
#include <cstddef>
#include <cstdint>
#include <span>

#include "switches/SwitchFile.h"
#include "util/ZipError.h"

using namespace rigmere;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ZipReader zip(std::as_bytes(std::span<const uint8_t>(data, size)));
        (void)SwitchFile::claimsZip(zip);
        (void)SwitchFile::isEngageTechSupport(zip);
        SwitchRig rig = SwitchFile::rigFromBackup(zip, "backup.zip");
        for (const auto& name : rig.skipped())
            if (!rig.skippedWhy().count(name)) __builtin_trap();
    } catch (const ZipError&) {
    } catch (const SwitchConfigError&) {
    }
    return 0;
}
