#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rigmere {

// Why a gzip member could not be unpacked. Callers word the sentence for
// their own file kind; the kinds are the distinct faults a caller may name.
class GzipError : public std::runtime_error {
public:
    enum class Kind {
        notGzip,           // too short, wrong magic or not DEFLATE
        headerRunsToEnd,   // the optional header fields reach the trailer
        badStatedSize,     // ISIZE is 0 or above the cap
        wrongUnpackedSize  // the body does not fill ISIZE bytes, or is broken
    };

    explicit GzipError(Kind kind) : std::runtime_error(describe(kind)), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    static const char* describe(Kind kind);
    Kind kind_;
};

// The first member of a gzip file (RFC 1952). The header is walked by hand;
// the body goes to zlib's raw inflater. The trailer's CRC-32 is not checked.
namespace GzipReader {

// Largest unpacked size accepted (the trailer's ISIZE).
inline constexpr uint32_t maxUnpackedSize = uint32_t{1} << 29;

// At least 19 bytes beginning 0x1F 0x8B; nothing else is looked at.
bool looksLikeGzip(std::string_view data);

// Exactly ISIZE bytes of the member's contents: a stream longer than ISIZE
// is cut there, a shorter or broken one is an error. The output grows while
// inflating and never beyond ISIZE, so a small file stating a huge size
// costs no more memory than it really unpacks to.
std::string inflate(std::string_view data);

// The same, showing `watch` the contents unpacked so far as they grow (each
// time the growing output fills, and whole at the end), so that a reader can
// refuse a member from what its first bytes declare before the rest is
// unpacked: what `watch` throws ends the inflating. The output then grows
// with what is unpacked instead of being taken at once for the stated size.
std::string inflate(std::string_view data, const std::function<void(std::string_view soFar)>& watch);

}  // namespace GzipReader
}  // namespace rigmere
