#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/ZipError.h"

namespace rigmere {

// One record of the central directory, as stored (sizes and offset are the
// archive's 32-bit fields, widened).
struct ZipEntry {
    std::string name;  // UTF-8, invalid bytes replaced by U+FFFD
    int64_t method = 0;  // 0 stored, 8 deflated, anything else kept as read
    int64_t compressedSize = 0;
    int64_t uncompressedSize = 0;
    int64_t localHeaderOffset = 0;

    bool operator==(const ZipEntry&) const = default;
};

// What one reading of an archive may unpack in all. Each extraction also has
// a cap of its own; both are checked against the entry's stated size before
// anything is inflated, and inflating never goes past the stated size (an
// entry that would is damaged), so an archive of a few bytes cannot make a
// reader hold more than the reader allows. Readers size both to the files
// they expect.
class ZipBudget {
public:
    explicit ZipBudget(int64_t archiveBytes) : total_(archiveBytes), remaining_(archiveBytes) {}
    int64_t total() const { return total_; }
    int64_t remaining() const { return remaining_; }

private:
    friend class ZipReader;
    int64_t total_;
    int64_t remaining_;
};

// The limits of one extraction: the entry's own cap, and the budget of the
// archive that it draws from.
struct ZipLimit {
    int64_t entryCap;
    ZipBudget& budget;
};

// A whole zip archive held in memory. It lists the central directory and
// extracts one entry at a time, stored or deflated; no zip64, encryption,
// split archives or checksums. Entries are only ever returned as bytes in
// memory: nothing is written to disk, so stored names such as "../x" or
// "/etc/x" are harmless here and are kept exactly as listed.
//
// Immutable once built; safe to read from several threads.
class ZipReader {
public:
    using Bytes = std::vector<std::byte>;

    // Largest stated size of a deflated entry that is decoded; larger ones
    // are reported as not inflating to their stated size.
    static constexpr int64_t maxInflatedSize = int64_t{1} << 30;

    // A cheap test before building a reader: at least 5 bytes starting "PK".
    static bool looksLikeZip(std::span<const std::byte> data);

    // Copies the data and reads its central directory; throws ZipError, also
    // when the data of two entries overlap (one stream listed many times is
    // a way of making a small archive unpack to a great deal).
    explicit ZipReader(std::span<const std::byte> data);

    const Bytes& bytes() const { return bytes_; }
    // Directory order, folders and duplicate names included.
    const std::vector<ZipEntry>& entries() const { return entries_; }

    // The data of the first entry with exactly this name; none when there is
    // no such entry. Throws ZipError when the entry cannot be read.
    std::optional<Bytes> extract(std::string_view name) const;

    // The first entry whose name equals `suffix` or ends with "/" + suffix,
    // extracted as by extract(); none when nothing matches.
    std::optional<Bytes> extractSuffix(std::string_view suffix) const;

    // At most the first `maxBytes` bytes of the entry's data, inflating no
    // further than that; fewer when the entry is shorter. Throws ZipError
    // when the entry cannot be read.
    Bytes extractPrefix(const ZipEntry& entry, size_t maxBytes) const;

    // The whole data of this entry (one of entries()); throws ZipError.
    Bytes extractWhole(const ZipEntry& entry) const { return extractEntry(entry, maxInflatedSize, nullptr); }

    // The same within limits: an entry stating more than `limit.entryCap`
    // bytes, or more than the budget has left, throws ZipError::tooLarge
    // before anything is inflated; what is extracted is taken from the budget.
    std::optional<Bytes> extract(std::string_view name, ZipLimit limit) const;
    std::optional<Bytes> extractSuffix(std::string_view suffix, ZipLimit limit) const;
    Bytes extractWhole(const ZipEntry& entry, ZipLimit limit) const;

private:
    Bytes extractEntry(const ZipEntry& entry, int64_t entryCap, ZipBudget* budget) const;
    const ZipEntry* findSuffix(std::string_view suffix) const;
    void buildIndex();
    void refuseOverlaps() const;

    Bytes bytes_;
    std::vector<ZipEntry> entries_;
    // Name -> position of its first entry.
    std::unordered_map<std::string, uint32_t> firstByName_;
    // Last path component -> positions of the entries ending with it, in
    // directory order; a suffix match can only be among these.
    std::unordered_map<std::string, std::vector<uint32_t>> byLastComponent_;
};

}  // namespace rigmere
