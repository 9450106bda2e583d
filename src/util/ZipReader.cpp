#include "util/ZipReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "util/Utf8.h"

namespace rigmere {

namespace {

constexpr uint64_t endRecordSize = 22;
constexpr uint64_t longestComment = 65535;
constexpr uint64_t directoryRecordSize = 46;
constexpr uint64_t localHeaderSize = 30;

constexpr uint32_t endRecordSignature = 0x06054B50;
constexpr uint32_t directoryRecordSignature = 0x02014B50;
constexpr uint32_t localHeaderSignature = 0x04034B50;

constexpr int64_t methodStored = 0;
constexpr int64_t methodDeflated = 8;

// Callers check `at + 2` / `at + 4` against the size before reading.
uint32_t u16(const ZipReader::Bytes& b, uint64_t at) {
    return std::to_integer<uint32_t>(b[at]) | std::to_integer<uint32_t>(b[at + 1]) << 8;
}

uint32_t u32(const ZipReader::Bytes& b, uint64_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}

// Position of the end record nearest the end of the data. It lies within
// the last 22 + 65535 bytes; its comment length is not trusted.
std::optional<uint64_t> findEndRecord(const ZipReader::Bytes& b) {
    uint64_t n = b.size();
    if (n < endRecordSize) return std::nullopt;
    uint64_t lowest = n > endRecordSize + longestComment ? n - endRecordSize - longestComment : 0;
    for (uint64_t i = n - endRecordSize + 1; i-- > lowest;) {
        if (u32(b, i) == endRecordSignature) return i;
    }
    return std::nullopt;
}

std::string decodedName(const ZipReader::Bytes& b, uint64_t at, uint64_t length) {
    return utf8::repair(std::string_view(reinterpret_cast<const char*>(b.data() + at), length));
}

enum class Inflated { exactly, short_, long_ };

// Inflates a raw DEFLATE stream into exactly `size` bytes, stopping there.
// The buffer grows with what the stream actually yields rather than being
// allocated at the stated size up front, so a few hostile bytes claiming a
// huge size cost no more memory than they decode to. A stream that would
// yield more than `size` bytes is reported as long, not cut.
Inflated inflateExactly(const std::byte* in, uint64_t inSize, uint64_t size, ZipReader::Bytes& out) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) throw std::bad_alloc();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(in));
    stream.avail_in = static_cast<uInt>(inSize);  // a 32-bit field of the archive

    // Deflate yields at most 1,032 bytes for each byte read (a 258-byte match
    // in two bits), so a buffer of the stated size, capped at what the input
    // could possibly make, is filled in one go: no copying as it grows, and a
    // few stray bytes stating a huge size still cost little.
    constexpr uint64_t firstChunk = 64 * 1024;
    constexpr uint64_t maxDeflateRatio = 1032;
    const uint64_t reachable = inSize > (UINT64_MAX - firstChunk) / maxDeflateRatio ? UINT64_MAX
                                                                                    : inSize * maxDeflateRatio + firstChunk;
    out.resize(std::min(size, reachable));
    uint64_t written = 0;
    int status = Z_OK;
    while (written < size) {
        if (written == out.size()) out.resize(std::min(size, out.size() * 2));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + written);
        stream.avail_out = static_cast<uInt>(out.size() - written);
        status = inflate(&stream, Z_NO_FLUSH);
        written = out.size() - stream.avail_out;
        // Anything but plain progress (end of stream, damaged data, input
        // exhausted) means no more output will come.
        if (status != Z_OK) break;
    }
    bool longer = false;
    if (written == size && status == Z_OK) {
        // Full, but the stream has not said it ended: one more byte would
        // mean the directory understates the entry.
        std::byte probe{};
        stream.next_out = reinterpret_cast<Bytef*>(&probe);
        stream.avail_out = 1;
        inflate(&stream, Z_NO_FLUSH);
        longer = stream.avail_out == 0;
    }
    inflateEnd(&stream);
    if (written != size) return Inflated::short_;
    return longer ? Inflated::long_ : Inflated::exactly;
}

// Where an entry's data start and end, read from its local header, or none
// when the header cannot be read.
struct DataRange {
    uint64_t header;
    uint64_t start;
    uint64_t end;
};

std::optional<DataRange> dataRange(const ZipReader::Bytes& b, const ZipEntry& entry) {
    const uint64_t header = static_cast<uint64_t>(entry.localHeaderOffset);
    if (header + localHeaderSize > b.size() || u32(b, header) != localHeaderSignature) return std::nullopt;
    const uint64_t start = header + localHeaderSize + u16(b, header + 26) + u16(b, header + 28);
    return DataRange{header, start, start + static_cast<uint64_t>(entry.compressedSize)};
}

// "record 3 of 16 (after logs/a.log)": which directory record is meant,
// since a record that cannot be read has no name of its own.
std::string recordPlace(uint64_t k, uint64_t count, const std::vector<ZipEntry>& before) {
    std::string place = "record " + std::to_string(k + 1) + " of " + std::to_string(count);
    if (!before.empty()) place += " (after " + before.back().name + ")";
    return place;
}

}  // namespace

bool ZipReader::looksLikeZip(std::span<const std::byte> data) {
    return data.size() >= 5 && data[0] == std::byte{0x50} && data[1] == std::byte{0x4B};
}

ZipReader::ZipReader(std::span<const std::byte> data) : bytes_(data.begin(), data.end()) {
    const uint64_t n = bytes_.size();
    auto end = findEndRecord(bytes_);
    if (!end) {
        // Data that open with an entry's header are an archive that lost its
        // end (a cut-off download, a copy that stopped), not some other file.
        if (n >= 4 && u32(bytes_, 0) == localHeaderSignature)
            throw ZipError::corrupt("its central directory end record is missing");
        throw ZipError::notAZip();
    }

    const uint64_t count = u16(bytes_, *end + 10);
    const uint64_t directorySize = u32(bytes_, *end + 12);
    const uint64_t directoryOffset = u32(bytes_, *end + 16);
    if (count == 0xFFFF || directoryOffset == 0xFFFFFFFF) throw ZipError::unsupported("zip64");
    if (directoryOffset + directorySize > n) throw ZipError::corrupt("central directory past the end");

    // Each record takes at least 46 bytes, so the bytes left bound the count.
    entries_.reserve(std::min(count, (n - directoryOffset) / directoryRecordSize));
    uint64_t p = directoryOffset;
    for (uint64_t k = 0; k < count; ++k) {
        if (p + directoryRecordSize > n)
            throw ZipError::corrupt("central directory " + recordPlace(k, count, entries_) +
                                    " is cut off by the end of the file");
        if (u32(bytes_, p) != directoryRecordSignature)
            throw ZipError::corrupt("central directory " + recordPlace(k, count, entries_) +
                                    " does not begin with a record signature");
        const uint64_t nameLength = u16(bytes_, p + 28);
        const uint64_t extraLength = u16(bytes_, p + 30);
        const uint64_t commentLength = u16(bytes_, p + 32);
        if (p + directoryRecordSize + nameLength > n)
            throw ZipError::corrupt("entry name of central directory " + recordPlace(k, count, entries_) +
                                    " runs past the end of the file");
        entries_.push_back(ZipEntry{
            decodedName(bytes_, p + directoryRecordSize, nameLength),
            u16(bytes_, p + 10),
            u32(bytes_, p + 20),
            u32(bytes_, p + 24),
            u32(bytes_, p + 42),
        });
        p += directoryRecordSize + nameLength + extraLength + commentLength;
    }
    refuseOverlaps();
    buildIndex();
}

void ZipReader::refuseOverlaps() const {
    // Entries whose header or data cannot be read are left to fail when
    // they are extracted, with their own sentence.
    struct Span {
        uint64_t begin;
        uint64_t end;
        uint32_t entry;
    };
    std::vector<Span> spans;
    spans.reserve(entries_.size());
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        auto range = dataRange(bytes_, entries_[i]);
        if (range && range->end <= bytes_.size()) spans.push_back({range->header, range->end, i});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.entry < b.entry;
    });
    const Span* furthest = nullptr;
    for (const Span& span : spans) {
        if (furthest && span.begin < furthest->end)
            throw ZipError::corrupt("data of " + entries_[span.entry].name + " overlap those of " +
                                    entries_[furthest->entry].name);
        if (!furthest || span.end > furthest->end) furthest = &span;
    }
}

void ZipReader::buildIndex() {
    firstByName_.reserve(entries_.size());
    byLastComponent_.reserve(entries_.size());
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const std::string& name = entries_[i].name;
        firstByName_.try_emplace(name, i);
        auto slash = name.rfind('/');
        byLastComponent_[slash == std::string::npos ? name : name.substr(slash + 1)].push_back(i);
    }
}

std::optional<ZipReader::Bytes> ZipReader::extract(std::string_view name) const {
    auto found = firstByName_.find(std::string(name));
    if (found == firstByName_.end()) return std::nullopt;
    return extractEntry(entries_[found->second], maxInflatedSize, nullptr);
}

std::optional<ZipReader::Bytes> ZipReader::extract(std::string_view name, ZipLimit limit) const {
    auto found = firstByName_.find(std::string(name));
    if (found == firstByName_.end()) return std::nullopt;
    return extractEntry(entries_[found->second], limit.entryCap, &limit.budget);
}

const ZipEntry* ZipReader::findSuffix(std::string_view suffix) const {
    // An entry matching the suffix ends with the suffix's own last component.
    auto slash = suffix.rfind('/');
    auto last = slash == std::string_view::npos ? suffix : suffix.substr(slash + 1);
    auto candidates = byLastComponent_.find(std::string(last));
    if (candidates == byLastComponent_.end()) return nullptr;
    for (uint32_t i : candidates->second) {
        std::string_view name = entries_[i].name;
        bool matches = name == suffix ||
                       (name.size() > suffix.size() && name.ends_with(suffix) &&
                        name[name.size() - suffix.size() - 1] == '/');
        // The first entry of that full name, as extract() would take.
        if (matches) return &entries_[firstByName_.at(entries_[i].name)];
    }
    return nullptr;
}

std::optional<ZipReader::Bytes> ZipReader::extractSuffix(std::string_view suffix) const {
    const ZipEntry* entry = findSuffix(suffix);
    if (!entry) return std::nullopt;
    return extractEntry(*entry, maxInflatedSize, nullptr);
}

std::optional<ZipReader::Bytes> ZipReader::extractSuffix(std::string_view suffix, ZipLimit limit) const {
    const ZipEntry* entry = findSuffix(suffix);
    if (!entry) return std::nullopt;
    return extractEntry(*entry, limit.entryCap, &limit.budget);
}

ZipReader::Bytes ZipReader::extractWhole(const ZipEntry& entry, ZipLimit limit) const {
    return extractEntry(entry, limit.entryCap, &limit.budget);
}

ZipReader::Bytes ZipReader::extractEntry(const ZipEntry& entry, int64_t entryCap, ZipBudget* budget) const {
    const uint64_t n = bytes_.size();
    auto range = dataRange(bytes_, entry);
    if (!range) throw ZipError::corrupt("local header of " + entry.name);
    const uint64_t start = range->start;
    const uint64_t end = range->end;
    if (end > n) throw ZipError::corrupt("data of " + entry.name);

    // What the entry will cost, known before anything is inflated: a
    // deflated entry yields exactly its stated size or fails.
    int64_t size = 0;
    switch (entry.method) {
    case methodDeflated: size = entry.uncompressedSize; break;
    case methodStored: size = static_cast<int64_t>(end - start); break;
    default: throw ZipError::unsupported("compression method " + std::to_string(entry.method));
    }
    if (budget) {
        if (size > entryCap) throw ZipError::tooLarge(entry.name, entryCap, false);
        if (size > budget->remaining_) throw ZipError::tooLarge(entry.name, budget->total_, true);
    }

    Bytes out;
    if (entry.method == methodDeflated && size > 0) {
        Inflated result = Inflated::short_;
        if (size <= entryCap) result = inflateExactly(bytes_.data() + start, end - start, static_cast<uint64_t>(size), out);
        if (result == Inflated::long_) throw ZipError::corrupt(entry.name + " inflates to more than its stated size");
        if (result != Inflated::exactly) throw ZipError::corrupt(entry.name + " did not inflate to its stated size");
    } else if (entry.method == methodStored) {
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(start), bytes_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    if (budget) budget->remaining_ -= size;
    return out;
}

ZipReader::Bytes ZipReader::extractPrefix(const ZipEntry& entry, size_t maxBytes) const {
    auto range = dataRange(bytes_, entry);
    if (!range) throw ZipError::corrupt("local header of " + entry.name);
    const uint64_t start = range->start;
    const uint64_t end = range->end;
    if (end > bytes_.size()) throw ZipError::corrupt("data of " + entry.name);

    switch (entry.method) {
    case methodDeflated: {
        Bytes out(maxBytes);
        z_stream stream{};
        if (inflateInit2(&stream, -15) != Z_OK) throw std::bad_alloc();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(bytes_.data() + start));
        stream.avail_in = static_cast<uInt>(end - start);
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(maxBytes);
        int status = Z_OK;
        while (stream.avail_out > 0 && status == Z_OK) status = inflate(&stream, Z_NO_FLUSH);
        const size_t written = maxBytes - stream.avail_out;
        inflateEnd(&stream);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            throw ZipError::corrupt(entry.name + " does not inflate");
        out.resize(written);
        return out;
    }
    case methodStored: {
        const uint64_t take = std::min<uint64_t>(end - start, maxBytes);
        return Bytes(bytes_.begin() + static_cast<std::ptrdiff_t>(start),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(start + take));
    }
    default:
        throw ZipError::unsupported("compression method " + std::to_string(entry.method));
    }
}

}  // namespace rigmere
