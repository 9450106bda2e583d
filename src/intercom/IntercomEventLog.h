#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/Time.h"

namespace rigmere {

// One event of an Arcadia event-log export.
struct IntercomLogEvent {
    int64_t id = 0;
    std::string stamp;
    std::optional<Instant> time;
    int64_t level = 0;
    int64_t code = 0;
    std::string text;      // the description, PINs masked
    std::string unitKind;  // "Remote Station", "Speaker Station", "Beltpack", "Transceiver" or ""
    std::string unit;

    // "Error" above 1, "Warning" at 1, "Information" otherwise.
    std::string levelWord() const;

    bool operator==(const IntercomLogEvent&) const = default;
};

// The splitter of the export's CSV: quotes may open anywhere in a field,
// line ends are LF, CR LF or a lone CR, and fields are not trimmed.
namespace CSVText {
std::vector<std::vector<std::string>> rows(std::string_view text);
}

// An Arcadia event-log export: a title line "Event Log Export …", a header
// naming the columns, one line per event.
class IntercomEventLog {
public:
    IntercomEventLog() = default;
    // Throws IntercomLogError::notAnEventLog.
    explicit IntercomEventLog(std::string_view data);

    // Whether the first 64 bytes, byte-order marks removed, begin "Event Log Export".
    static bool looksLikeEventLog(std::string_view data);
    // Every "pin was changed to <PIN>" with the PIN masked.
    static std::string withoutSecrets(std::string_view text);
    struct Unit {
        std::string kind;
        std::string name;
    };
    // The unit a description begins with.
    static Unit unit(std::string_view text);

    const std::string& exported() const { return exported_; }
    const std::vector<IntercomLogEvent>& events() const { return events_; }
    int64_t warnings() const;
    int64_t errors() const;
    // Distinct non-empty unit names in natural order.
    std::vector<std::string> units() const;

    bool operator==(const IntercomEventLog&) const = default;

private:
    std::string exported_;
    std::vector<IntercomLogEvent> events_;
};

}  // namespace rigmere
