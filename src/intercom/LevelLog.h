#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The write-ahead log of the configuration database: 32 KiB blocks of
// records, each record (whole or in fragments) a write batch of puts and
// deletions. Checksums and sequence numbers are not read.
namespace rigmere::LevelLog {

inline constexpr size_t blockSize = 32768;

struct Write {
    std::string key;
    std::optional<std::string> value;  // none for a deletion

    bool operator==(const Write&) const = default;
};

// Calls `write` for every write of every record of the log, in file order.
// `value` is null for a deletion. The views live only during the call.
// Throws IntercomFileError::damaged.
void forEachWrite(std::string_view log,
                  const std::function<void(std::string_view key, const std::string_view* value)>& write);

// The same writes collected, for callers that want them all.
std::vector<Write> writes(std::string_view log);

}  // namespace rigmere::LevelLog
