/*
 * Supplies the version text fixed at build time and the current system time, passed to Fmt::date
 * as microseconds since the clock's epoch.
 */
#include "reports/ReportStamps.h"

#include <chrono>

#include "preset/Fmt.h"

namespace rigmere::Reports {

std::string appVersion() {
#ifdef RIGMERE_VERSION
    return RIGMERE_VERSION;
#else
    return "dev";
#endif
}

std::string generatedNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return Fmt::date(Instant{std::chrono::duration_cast<std::chrono::microseconds>(now).count()});
}

}  // namespace rigmere::Reports
