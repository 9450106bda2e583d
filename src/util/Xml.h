#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Strict XML reading with expat, handing a reader the document's events as
// they come: no tree is built, so a reader keeps only what it needs. Parsing
// is strict (what is not well-formed is refused), nothing outside the bytes
// is ever loaded, entity declarations and attribute defaults are refused so
// no event carries more text than the file, and nesting depth is bounded.
namespace rigmere::xml {

// Why the bytes are not a readable XML document, with where the parser stopped.
class ParseFailure : public std::runtime_error {
public:
    ParseFailure(uint64_t line, uint64_t column, const std::string& reason);
    uint64_t line() const { return line_; }
    uint64_t column() const { return column_; }  // 1-based, in bytes
    const std::string& reason() const { return reason_; }

private:
    uint64_t line_;
    uint64_t column_;
    std::string reason_;
};

struct Limits {
    size_t maxDepth = 512;
};

// The attributes of one start tag, valid during that event only.
class Attributes {
public:
    explicit Attributes(const char* const* pairs) : pairs_(pairs) {}
    // The value of the attribute with exactly this name; none when absent.
    std::optional<std::string_view> find(std::string_view name) const {
        for (const char* const* pair = pairs_; *pair != nullptr; pair += 2)
            if (name == *pair) return std::string_view(pair[1]);
        return std::nullopt;
    }

private:
    const char* const* pairs_;  // name, value, ..., null
};

// What a reader does with the events of one document. Character data comes
// in pieces, entities resolved, CDATA included, comments left out, and only
// while the handler wants it: the runs of blanks between elements then cost
// no call.
class Handler {
public:
    virtual ~Handler() = default;
    virtual void startElement(std::string_view name, const Attributes& attributes) = 0;
    virtual void endElement() = 0;
    virtual void characters(std::string_view text) {}

protected:
    // Off when reading starts.
    void wantCharacters(bool wanted);

private:
    friend class EventSource;
    void* parser_ = nullptr;
};

// Reads the bytes as one document, giving its events to the handler. Throws
// ParseFailure when they are not one well-formed document, after events for
// what came before the fault.
void read(std::string_view bytes, Handler& handler, Limits limits = {});

// Fills up to `capacity` bytes at `into` with the document's next bytes and
// says how many; 0 once there are no more.
using Pull = std::function<size_t(char* into, size_t capacity)>;

// The same, with the bytes pulled a piece at a time, so a document is never
// held whole; the events and any failure are those of the whole bytes.
void read(const Pull& pull, Handler& handler, Limits limits = {});

}  // namespace rigmere::xml
