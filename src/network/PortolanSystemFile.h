#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network/NetworkModel.h"

// The parts of a Portolan system file that the reader uses, taken in one
// streaming pass. No tree of the document is built: a system file costs
// memory in proportion to the texts kept, not to the JSON around them.
// Internal to src/network.
namespace rigmere::Portolan {

// One device entry. Each text is the entry's value when it is a JSON string
// and empty otherwise; a key written twice keeps its last value, as it would
// in a parsed object.
struct SystemEntry {
    bool isObject = true;  // false: the entry's value is not an object
    std::string switchName, switchModel, group, lastHostname, lastIP, vendor, customName;
    std::string firstSeen, lastSeen;  // the date texts, not yet read
    std::string danteName, danteVersion;
    std::vector<LiveChannel> liveTx;  // already filtered and sorted
};

struct SystemFile {
    bool topIsObject = false;
    std::string schema;
    std::string createdAt;
    bool devicesIsObject = false;
    std::map<std::string, SystemEntry> devices;  // by key, in byte order
    bool portsIsObject = false;
    std::map<std::string, int64_t> switchPortBest;  // key -> speed
};

// Throws NetworkError::badJson when the bytes are not JSON or are nested
// deeper than the readers allow.
SystemFile readSystemFile(std::string_view bytes, const std::string& fileName);

}  // namespace rigmere::Portolan
