#include "util/GzipReader.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace rigmere {

const char* GzipError::describe(Kind kind) {
    switch (kind) {
        case Kind::notGzip: return "not a gzip member";
        case Kind::headerRunsToEnd: return "the gzip header runs to the end of the file";
        case Kind::badStatedSize: return "the stated unpacked size is zero or too large";
        case Kind::wrongUnpackedSize: return "the body did not unpack to its stated size";
    }
    return "gzip error";
}

namespace GzipReader {
namespace {

constexpr uint8_t flagHcrc = 0x02;
constexpr uint8_t flagExtra = 0x04;
constexpr uint8_t flagName = 0x08;
constexpr uint8_t flagComment = 0x10;
constexpr size_t minimumSize = 19;
constexpr size_t trailerSize = 8;

uint8_t byteAt(std::string_view data, size_t at) { return static_cast<uint8_t>(data[at]); }

uint32_t le32(std::string_view data, size_t at) {
    return uint32_t{byteAt(data, at)} | uint32_t{byteAt(data, at + 1)} << 8 | uint32_t{byteAt(data, at + 2)} << 16 |
           uint32_t{byteAt(data, at + 3)} << 24;
}

// One past the zero byte ending a text field that starts at `p`; one past
// the end of the data when there is none.
uint64_t skipZeroTerminated(std::string_view data, uint64_t p) {
    if (p >= data.size()) return p + 1;
    size_t zero = data.find('\0', static_cast<size_t>(p));
    return zero == std::string_view::npos ? uint64_t{data.size()} + 1 : uint64_t{zero} + 1;
}

// Where the DEFLATE body begins, after the optional header fields.
uint64_t bodyStart(std::string_view data) {
    uint8_t flags = byteAt(data, 3);
    uint64_t p = 10;
    if (flags & flagExtra) p = (uint64_t{byteAt(data, 10)} | uint64_t{byteAt(data, 11)} << 8) + 12;
    if (flags & flagName) p = skipZeroTerminated(data, p);
    if (flags & flagComment) p = skipZeroTerminated(data, p);
    if (flags & flagHcrc) p += 2;
    return p;
}

using Watch = std::function<void(std::string_view)>;

// Inflates raw DEFLATE into at most `limit` bytes; false on a broken stream
// or one that ends before `limit` bytes.
bool inflateExactly(std::string_view body, uint32_t limit, std::string& out, const Watch* watch) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return false;
    // DEFLATE cannot unpack to more than 1032 times its size: the buffer is
    // the stated size or that bound, whichever is less, taken at once. A
    // sound stream then never grows it by copying, and a small file that
    // claims a large size costs no more than its stream could produce.
    // Watched, it starts at a few times the packed size (a save's usual
    // ratio) and doubles, so a refusal comes before the stated size is taken.
    constexpr uint64_t deflateMaxRatio = 1032;
    constexpr uint64_t watchedStartRatio = 8;
    const uint64_t ratio = watch ? watchedStartRatio : deflateMaxRatio;
    size_t capacity = static_cast<size_t>(
        std::min<uint64_t>(limit, std::max<uint64_t>(uint64_t{body.size()} * ratio, 1 << 16)));
    out.resize(capacity);
    struct End {
        z_stream* stream;
        ~End() { inflateEnd(stream); }
    } end{&stream};
    size_t produced = 0;
    size_t consumed = 0;
    bool ok = false;
    for (;;) {
        size_t inChunk = std::min<size_t>(body.size() - consumed, UINT_MAX);
        size_t outChunk = std::min<size_t>(out.size() - produced, UINT_MAX);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + consumed));
        stream.avail_in = static_cast<uInt>(inChunk);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(outChunk);
        int rc = ::inflate(&stream, Z_NO_FLUSH);
        consumed += inChunk - stream.avail_in;
        produced += outChunk - stream.avail_out;
        if (produced == limit) {
            ok = true;  // full: whatever follows is not read
            break;
        }
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR)) break;
        if (stream.avail_out == 0 && produced == out.size()) {
            if (watch) (*watch)(std::string_view(out.data(), produced));
            out.resize(static_cast<size_t>(std::min<uint64_t>(limit, uint64_t{out.size()} * 2)));
            continue;
        }
        if (rc == Z_BUF_ERROR || consumed == body.size()) break;  // no progress possible
    }
    out.resize(produced);
    return ok;
}

}  // namespace

bool looksLikeGzip(std::string_view data) {
    return data.size() >= minimumSize && byteAt(data, 0) == 0x1F && byteAt(data, 1) == 0x8B;
}

namespace {

std::string inflateWatched(std::string_view data, const Watch* watch) {
    if (!looksLikeGzip(data) || byteAt(data, 2) != 8) throw GzipError(GzipError::Kind::notGzip);
    uint64_t p = bodyStart(data);
    uint64_t bodyEnd = data.size() - trailerSize;
    if (p >= bodyEnd) throw GzipError(GzipError::Kind::headerRunsToEnd);
    uint32_t stated = le32(data, data.size() - 4);
    if (stated == 0 || stated > maxUnpackedSize) throw GzipError(GzipError::Kind::badStatedSize);
    std::string out;
    if (!inflateExactly(data.substr(static_cast<size_t>(p), static_cast<size_t>(bodyEnd - p)), stated, out, watch))
        throw GzipError(GzipError::Kind::wrongUnpackedSize);
    if (watch) (*watch)(out);
    return out;
}

}  // namespace

std::string inflate(std::string_view data) { return inflateWatched(data, nullptr); }

std::string inflate(std::string_view data, const Watch& watch) { return inflateWatched(data, &watch); }

}  // namespace GzipReader
}  // namespace rigmere
