/*
 * Walks tar headers block by block to find regular files and their byte ranges. TarReader does
 * this over a whole archive in its constructor and throws on a bad size; TarHeaderWalk does it
 * over a growing buffer, keeps its place between calls and stops quietly instead. Both share
 * readHeader, memberName and paddedEnd, so they name files and step over data alike. The data of a
 * type 'L' member are held as the name for the regular file that follows.
 */
#include "util/TarReader.h"

#include <algorithm>

#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere {

// The base class is built first, so the message reads `name` before it is moved into name_.
TarError::TarError(Kind kind, std::string name)
    : std::runtime_error(kind == Kind::noSize ? "an entry has no readable size" : name + " runs past the end"),
      kind_(kind),
      name_(std::move(name)) {}

namespace {

constexpr uint64_t blockSize = 512;

// A text field: up to its first zero byte or the end of the field.
std::string field(std::string_view header, size_t offset, size_t width) {
    std::string_view raw = header.substr(offset, width);
    size_t zero = raw.find('\0');
    if (zero != std::string_view::npos) raw = raw.substr(0, zero);
    // Names are stored repaired, so a lookup has to give the repaired form of a name that held
    // invalid bytes.
    return utf8::repair(raw);
}

// Octal digits with an optional leading "+"; a sign, base-256 or anything
// else is no size, so data never run backwards.
std::optional<uint64_t> octalSize(std::string_view header) {
    std::string text = field(header, 124, 12);
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '7') return std::nullopt;
        // Up to this bound, times 8 leaves the low three bits free for the digit, so the sum
        // cannot wrap. "0000644" gives 6 * 64 + 4 * 8 + 4 = 420.
        if (value > (UINT64_MAX >> 3)) return std::nullopt;
        value = value * 8 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

bool allZero(std::string_view block) {
    return std::all_of(block.begin(), block.end(), [](char c) { return c == '\0'; });
}

// One header block read: what the walk needs to step over the member and name it.
struct Header {
    std::string name;
    char type = 0;
    uint64_t size = 0;
};

std::optional<Header> readHeader(std::string_view header) {
    std::optional<uint64_t> size = octalSize(header);
    if (!size) return std::nullopt;
    Header out{field(header, 0, 100), header[156], *size};
    std::string prefix = field(header, 345, 155);
    // The prefix counts only under the "ustar" magic: "a/b" and "c.txt" then give "a/b/c.txt".
    if (!prefix.empty() && header.substr(257, 5) == "ustar") out.name = prefix + "/" + out.name;
    return out;
}

bool isRegularFile(char type) { return type == '\0' || type == '0'; }

std::string longNameIn(std::string_view data) {
    size_t zero = data.find('\0');
    if (zero != std::string_view::npos) data = data.substr(0, zero);
    return utf8::repair(data);
}

// Uses up the pending long name, so it names one member and no later one. It may also empty
// `name`, which callers do not read again.
std::string memberName(std::optional<std::string>& longName, std::string& name) {
    std::string out = longName ? std::move(*longName) : std::move(name);
    if (out.starts_with("./")) out.erase(0, 2);
    longName.reset();
    return out;
}

// The padded data end; at most one block past the archive's end, so a
// walk's next test stops there without overflow.
uint64_t paddedEnd(uint64_t dataStart, uint64_t size) { return dataStart + (size + blockSize - 1) / blockSize * blockSize; }

}  // namespace

TarReader::TarReader(std::string bytes) : bytes_(std::move(bytes)) {
    const std::string_view all = bytes_;
    const uint64_t total = all.size();
    std::optional<std::string> longName;
    uint64_t p = 0;
    // `p` never exceeds `total` here, so the subtraction cannot wrap. A tail shorter than a block
    // ends the walk without an error.
    while (total - p >= blockSize) {
        std::string_view block = all.substr(static_cast<size_t>(p), blockSize);
        if (allZero(block)) break;
        std::optional<Header> header = readHeader(block);
        if (!header) throw TarError(TarError::Kind::noSize, {});
        uint64_t dataStart = p + blockSize;
        // Checked before the type, so members that are skipped must fit as well. Comparing with
        // the bytes left avoids adding an unchecked size to an offset.
        if (header->size > total - dataStart) throw TarError(TarError::Kind::runsPastEnd, header->name);
        if (isRegularFile(header->type)) {
            files_.push_back({memberName(longName, header->name), dataStart, header->size});
        } else if (header->type == 'L') {
            longName = longNameIn(all.substr(static_cast<size_t>(dataStart), static_cast<size_t>(header->size)));
        } else {
            // A long name given to a directory or link must not pass to the next file.
            longName.reset();
        }
        // With data at 512 and a size of 700, two blocks are stepped over and the next header is
        // at 1536; a size of 0 leaves it at 512.
        p = paddedEnd(dataStart, header->size);
        if (p > total) break;
    }
}

// `soFar` must start at the archive's first byte on each call, since next_ is an offset from
// there.
void TarHeaderWalk::advance(std::string_view soFar, const std::function<void(const TarReader::File&)>& found) {
    const uint64_t total = soFar.size();
    // next_ may lie beyond the bytes received so far, so it is compared first to keep the
    // subtraction from wrapping.
    while (!ended_ && next_ <= total && total - next_ >= blockSize) {
        std::string_view block = soFar.substr(static_cast<size_t>(next_), blockSize);
        std::optional<Header> header = allZero(block) ? std::nullopt : readHeader(block);
        if (!header) {
            ended_ = true;
            return;
        }
        const uint64_t dataStart = next_ + blockSize;
        if (header->type == 'L') {
            // The long name is the member's data: wait for all of it.
            if (header->size > total - dataStart) return;
            longName_ = longNameIn(soFar.substr(static_cast<size_t>(dataStart), static_cast<size_t>(header->size)));
        } else if (isRegularFile(header->type)) {
            found({memberName(longName_, header->name), dataStart, header->size});
        } else {
            longName_.reset();
        }
        // Moves on only once the member is dealt with: a long name still arriving returns earlier,
        // and its header is read again on the next call.
        next_ = paddedEnd(dataStart, header->size);
    }
}

std::vector<std::string> TarReader::names() const {
    std::vector<std::string> out;
    out.reserve(files_.size());
    for (const File& f : files_) out.push_back(f.name);
    return out;
}

// The view points into bytes_, so it must not outlive the reader. An empty member gives an empty
// view, a missing one nullopt.
std::optional<std::string_view> TarReader::view(std::string_view name) const {
    for (const File& f : files_)
        if (f.name == name)
            return std::string_view(bytes_).substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.size));
    return std::nullopt;
}

std::optional<std::string> TarReader::file(std::string_view name) const {
    auto v = view(name);
    if (!v) return std::nullopt;
    return std::string(*v);
}

std::string TarReader::text(std::string_view name) const {
    auto v = view(name);
    if (!v) return {};
    std::string decoded = utf8::repair(*v);
    return std::string(text::trimWhitespaceAndNewlines(decoded));
}

}  // namespace rigmere
