#include "util/TarReader.h"

#include <algorithm>

#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere {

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
        if (value > (UINT64_MAX >> 3)) return std::nullopt;
        value = value * 8 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

bool allZero(std::string_view block) {
    return std::all_of(block.begin(), block.end(), [](char c) { return c == '\0'; });
}

}  // namespace

TarReader::TarReader(std::string bytes) : bytes_(std::move(bytes)) {
    const std::string_view all = bytes_;
    const uint64_t total = all.size();
    std::optional<std::string> longName;
    uint64_t p = 0;
    while (total - p >= blockSize) {
        std::string_view header = all.substr(static_cast<size_t>(p), blockSize);
        if (allZero(header)) break;
        std::optional<uint64_t> size = octalSize(header);
        if (!size) throw TarError(TarError::Kind::noSize, {});
        char type = header[156];
        std::string name = field(header, 0, 100);
        std::string prefix = field(header, 345, 155);
        if (!prefix.empty() && header.substr(257, 5) == "ustar") name = prefix + "/" + name;
        uint64_t dataStart = p + blockSize;
        if (*size > total - dataStart) throw TarError(TarError::Kind::runsPastEnd, name);
        if (type == '\0' || type == '0') {
            std::string memberName = longName ? std::move(*longName) : std::move(name);
            if (memberName.starts_with("./")) memberName.erase(0, 2);
            files_.push_back({std::move(memberName), dataStart, *size});
            longName.reset();
        } else if (type == 'L') {
            std::string_view data = all.substr(static_cast<size_t>(dataStart), static_cast<size_t>(*size));
            size_t zero = data.find('\0');
            if (zero != std::string_view::npos) data = data.substr(0, zero);
            longName = utf8::repair(data);
        } else {
            longName.reset();
        }
        // The padded data end; at most one block past the archive's end, so
        // the next loop test stops there without overflow.
        uint64_t padded = (*size + blockSize - 1) / blockSize * blockSize;
        p = dataStart + padded;
        if (p > total) break;
    }
}

std::vector<std::string> TarReader::names() const {
    std::vector<std::string> out;
    out.reserve(files_.size());
    for (const File& f : files_) out.push_back(f.name);
    return out;
}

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
