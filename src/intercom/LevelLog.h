#pragma once
#include <deque>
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

// Largest record, document body and key read. The database writes one
// record per batch of documents, a document body of a few kilobytes and
// keys of a few dozen bytes, so each limit is far above a real save; beyond
// them a save is refused as damaged rather than held in memory.
inline constexpr size_t maxRecordBytes = size_t{64} << 20;
inline constexpr size_t maxValueBytes = size_t{16} << 20;
inline constexpr size_t maxKeyBytes = size_t{64} << 10;

struct Write {
    std::string key;
    std::optional<std::string> value;  // none for a deletion

    bool operator==(const Write&) const = default;
};

// Calls `write` for every write of every record of the log, in file order.
// `value` is null for a deletion. The views live only during the call.
// Throws IntercomFileError::damaged, also for a record, body or key larger
// than the limits above.
void forEachWrite(std::string_view log,
                  const std::function<void(std::string_view key, const std::string_view* value)>& write);
// The same, with records split over blocks joined into `joined`: every view
// passed then stays valid while the log's bytes and `joined` live, so a
// caller can keep views instead of copies.
void forEachWrite(std::string_view log, std::deque<std::string>& joined,
                  const std::function<void(std::string_view key, const std::string_view* value)>& write);

// The same writes collected, for callers that want them all.
std::vector<Write> writes(std::string_view log);

// Follows a log while its bytes are still being unpacked and refuses it
// from what its records declare, before the rest arrives: a key or document
// longer than the limits in a record's first fragment, or fragments joined
// past the record limit. A hostile save can state hundreds of megabytes in
// a few hundred kilobytes; this refuses it after its first block. What it
// lets pass is read whole afterwards, with every check.
class DeclaredSizeCheck {
public:
    // `soFar` is the log's first bytes; each call gives at least as many as
    // the one before. Throws IntercomFileError::damaged.
    void advance(std::string_view soFar);

private:
    uint64_t next_ = 0;    // where the next fragment's header starts
    uint64_t joined_ = 0;  // bytes of the record being joined
};

}  // namespace rigmere::LevelLog
