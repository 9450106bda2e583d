/*
 * Reads a write-ahead log held in memory and hands on its puts and deletions as key and value
 * views. The data passes two stages: records() undoes the block framing and joins split records,
 * then batchWrites() walks the entries of each record and calls the callback. DeclaredSizeCheck
 * stands beside that path, walking the same framing over a growing prefix and keeping its place
 * between calls. Both walks must agree on the framing, so a change to one has to be made in the
 * other. Damage found by either is thrown as IntercomFileError::damaged.
 */
#include "intercom/LevelLog.h"

#include <cstdint>
#include <deque>

#include "intercom/IntercomFileError.h"
#include "util/ByteSize.h"

namespace rigmere::LevelLog {
namespace {

// Bytes 4 and 5 hold the payload length, low byte first, and byte 6 the record type. The four
// bytes before them are skipped.
constexpr size_t headerSize = 7;

enum RecordType : uint8_t { fullType = 1, firstType = 2, middleType = 3, lastType = 4 };

[[noreturn]] void tooLarge(const char* what, size_t limit) {
    throw IntercomFileError::damaged(std::string(what) + " is larger than " +
                                     byteSizeText(static_cast<int64_t>(limit)));
}

// Appends a fragment to the record being joined, refusing a record that
// would grow past what a real save writes.
void join(std::string& assembling, std::string_view fragment) {
    // The limit itself is allowed. The subtraction cannot wrap: a first fragment is at most 65535
    // bytes, its length being 16 bits, and each later one passes this test before it is appended.
    if (fragment.size() > maxRecordBytes - assembling.size()) tooLarge("a database record", maxRecordBytes);
    assembling.append(fragment);
}

uint8_t byteAt(std::string_view data, size_t at) { return static_cast<uint8_t>(data[at]); }

// The records of a log: whole ones as views into the log, fragmented ones
// joined into `joined`, which owns their bytes.
std::vector<std::string_view> records(std::string_view log, std::deque<std::string>& joined) {
    std::vector<std::string_view> out;
    std::string assembling;
    const uint64_t size = log.size();
    uint64_t p = 0;
    while (p < size) {
        // The end of the block that holds p: 40000 gives 65536, and so does 32768, the first byte
        // of the second block.
        uint64_t blockEnd = (p / blockSize + 1) * blockSize;
        // A header is never split over two blocks, so a tail shorter than seven bytes is padding.
        if (blockEnd - p < headerSize) {
            p = blockEnd;
            continue;
        }
        // A log that stops inside a header ends quietly here, while one that stops inside a
        // payload is refused below.
        if (size - p < headerSize) break;
        uint32_t length = uint32_t{byteAt(log, p + 4)} | uint32_t{byteAt(log, p + 5)} << 8;
        uint8_t type = byteAt(log, p + 6);
        // Zero length with type zero marks space that was never filled, so the rest of the block
        // is passed over. This may put p beyond the log, which ends the loop.
        if (length == 0 && type == 0) {
            p = blockEnd;
            continue;
        }
        if (length > size - p - headerSize) throw IntercomFileError::damaged("its database ends inside a record");
        std::string_view payload = log.substr(static_cast<size_t>(p + headerSize), length);
        switch (type) {
            case fullType: out.push_back(payload); break;
            case firstType: assembling.assign(payload); break;
            case middleType: join(assembling, payload); break;
            case lastType:
                join(assembling, payload);
                joined.push_back(std::move(assembling));
                // The view points into the deque's own string. A deque keeps its elements in place
                // when it grows at the end, so earlier views stay valid; a vector could move short
                // strings and leave them dangling.
                out.push_back(joined.back());
                assembling.clear();
                break;
            default:
                throw IntercomFileError::damaged("its database has a record of a kind LevelDB does not write (" +
                                                 std::to_string(type) + ")");
        }
        p += headerSize + length;
    }
    return out;
}

[[noreturn]] void cutShort() { throw IntercomFileError::damaged("a database record is cut short"); }

// A base-128 length of at most five bytes, low group first.
uint64_t varint(std::string_view batch, size_t& p) {
    uint64_t value = 0;
    for (int i = 0; i < 5; ++i) {
        if (p >= batch.size()) cutShort();
        uint8_t b = byteAt(batch, p++);
        value |= uint64_t{b & 0x7Fu} << (7 * i);
        if (!(b & 0x80)) return value;
    }
    cutShort();
}

// Needs p to be within the batch, or the subtraction would wrap. The length is compared at 64
// bits, before it is narrowed to size_t.
std::string_view slice(std::string_view batch, size_t& p, uint64_t length) {
    if (length > batch.size() - p) cutShort();
    std::string_view out = batch.substr(p, static_cast<size_t>(length));
    p += static_cast<size_t>(length);
    return out;
}

void batchWrites(std::string_view batch,
                 const std::function<void(std::string_view, const std::string_view*)>& write) {
    // Twelve bytes come before the entries; the last four are the entry count, low byte first.
    if (batch.size() < 12) throw IntercomFileError::damaged("a database record is too short");
    uint32_t count = uint32_t{byteAt(batch, 8)} | uint32_t{byteAt(batch, 9)} << 8 | uint32_t{byteAt(batch, 10)} << 16 |
                     uint32_t{byteAt(batch, 11)} << 24;
    // The count is only a promise: entries are read while bytes remain, and
    // nothing is set aside for them in advance.
    size_t p = 12;
    for (uint32_t i = 0; i < count; ++i) {
        if (p >= batch.size()) cutShort();
        uint8_t tag = byteAt(batch, p++);
        // varint() runs before the body of slice() and moves the shared p, so the slice starts
        // just after the length bytes.
        std::string_view key = slice(batch, p, varint(batch, p));
        if (key.size() > maxKeyBytes) tooLarge("a database key", maxKeyBytes);
        // Only tag 1 is followed by a value. With any other tag the next entry starts right after
        // the key.
        if (tag == 1) {
            std::string_view value = slice(batch, p, varint(batch, p));
            if (value.size() > maxValueBytes) tooLarge("a database document", maxValueBytes);
            write(key, &value);
        } else {
            write(key, nullptr);
        }
    }
}

// The sizes declared by the writes of a record's first fragment, as far
// as the fragment holds them: a write whose lengths are cut by the
// fragment's end is left to the whole reading.
void checkDeclaredWrites(std::string_view fragment) {
    if (fragment.size() < 12) return;
    size_t p = 12;
    // Reads a length as varint() does, but returns false where that one throws, since running out
    // of bytes is normal in a fragment.
    auto length = [&](uint64_t& out) {
        out = 0;
        for (int i = 0; i < 5; ++i) {
            if (p >= fragment.size()) return false;
            uint8_t b = byteAt(fragment, p++);
            out |= uint64_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) return true;
        }
        return false;
    };
    while (p < fragment.size()) {
        const uint8_t tag = byteAt(fragment, p++);
        uint64_t keyLength = 0;
        if (!length(keyLength)) return;
        // The limit is tested before asking whether the key's bytes are present. That order lets
        // an oversized length be refused from its declaration alone; the value below is handled
        // alike.
        if (keyLength > maxKeyBytes) tooLarge("a database key", maxKeyBytes);
        if (keyLength > fragment.size() - p) return;
        p += static_cast<size_t>(keyLength);
        if (tag != 1) continue;
        uint64_t valueLength = 0;
        if (!length(valueLength)) return;
        if (valueLength > maxValueBytes) tooLarge("a database document", maxValueBytes);
        if (valueLength > fragment.size() - p) return;
        p += static_cast<size_t>(valueLength);
    }
}

}  // namespace

// Handles every fragment that is complete in `soFar`. next_ moves only past finished fragments,
// blank space or padding, so an incomplete one is looked at again from its header on the next
// call.
void DeclaredSizeCheck::advance(std::string_view soFar) {
    const uint64_t size = soFar.size();
    while (next_ < size) {
        const uint64_t blockEnd = (next_ / blockSize + 1) * blockSize;
        if (blockEnd - next_ < headerSize) {
            next_ = blockEnd;
            continue;
        }
        if (size - next_ < headerSize) return;
        const uint32_t length = uint32_t{byteAt(soFar, next_ + 4)} | uint32_t{byteAt(soFar, next_ + 5)} << 8;
        const uint8_t type = byteAt(soFar, next_ + 6);
        if (length == 0 && type == 0) {
            // May lie beyond the bytes at hand; later calls then do nothing until the log has
            // grown past it.
            next_ = blockEnd;
            continue;
        }
        if (length > size - next_ - headerSize) return;  // not all here yet
        const std::string_view payload = soFar.substr(static_cast<size_t>(next_ + headerSize), length);
        if (type == fullType || type == firstType) {
            checkDeclaredWrites(payload);
            // A new record restarts the count, so joined_ never carries over from the record
            // before.
            joined_ = length;
        } else if (type == middleType || type == lastType) {
            joined_ += length;
            if (joined_ > maxRecordBytes) tooLarge("a database record", maxRecordBytes);
        }
        // Anything else is refused by the whole reading, with its own sentence.
        next_ += headerSize + length;
    }
}

void forEachWrite(std::string_view log, const std::function<void(std::string_view, const std::string_view*)>& write) {
    std::deque<std::string> joined;
    forEachWrite(log, joined, write);
}

void forEachWrite(std::string_view log, std::deque<std::string>& joined,
                  const std::function<void(std::string_view, const std::string_view*)>& write) {
    // The framing of the whole log is read before the first callback, so a framing error is thrown
    // with no write reported. A fault inside a batch comes later, after the writes before it were
    // passed on.
    for (std::string_view record : records(log, joined)) batchWrites(record, write);
}

std::vector<Write> writes(std::string_view log) {
    std::vector<Write> out;
    forEachWrite(log, [&](std::string_view key, const std::string_view* value) {
        // Key and value are copied because the views end with the call, which lets the result
        // outlive the log.
        out.push_back({std::string(key), value ? std::optional<std::string>(std::string(*value)) : std::nullopt});
    });
    return out;
}

}  // namespace rigmere::LevelLog
