#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A small read-only XML tree built with expat: elements, their attributes and
// their text. Parsing is strict (what is not well-formed is refused), nothing
// outside the bytes is ever loaded, entity declarations and attribute
// defaults are refused so the tree never holds more text than the file, and
// nesting depth is bounded.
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

class Document;

// A handle to one element of a Document; valid while the Document lives.
class Element {
public:
    std::string_view name() const;
    // All character data inside the element, descendants included, in
    // document order, entities resolved. Comments are not text.
    std::string_view text() const;
    // The value of the attribute with exactly this name; none when absent.
    std::optional<std::string_view> attribute(std::string_view name) const;
    // The first direct child element with exactly this name.
    std::optional<Element> firstChild(std::string_view name) const;

    // Iterates the direct child elements in document order.
    class ChildIterator {
    public:
        ChildIterator(const Document* doc, uint32_t index) : doc_(doc), index_(index) {}
        Element operator*() const { return Element(doc_, index_); }
        ChildIterator& operator++();
        bool operator==(const ChildIterator& other) const { return index_ == other.index_; }

    private:
        const Document* doc_;
        uint32_t index_;
    };
    struct Children {
        ChildIterator first, last;
        ChildIterator begin() const { return first; }
        ChildIterator end() const { return last; }
    };
    Children children() const;

private:
    friend class Document;
    friend class ChildIterator;
    Element(const Document* doc, uint32_t index) : doc_(doc), index_(index) {}
    const Document* doc_;
    uint32_t index_;
};

class Document {
public:
    // Throws ParseFailure when the bytes are not one well-formed document.
    static Document parse(std::string_view bytes, Limits limits = {});

    Element root() const { return Element(this, 0); }

    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

private:
    friend class Element;
    friend class Builder;
    Document() = default;

    static constexpr uint32_t none = UINT32_MAX;

    struct Attribute {
        std::string_view name;  // interned
        size_t valueBegin, valueEnd;
    };
    struct Node {
        std::string_view name;  // interned
        size_t attributesBegin, attributesEnd;
        size_t textBegin, textEnd;
        uint32_t firstChild = none;
        uint32_t nextSibling = none;
    };

    // Names are interned so that each node holds only a view; node-based
    // set storage keeps the views valid as the set grows.
    std::unordered_set<std::string> names_;
    std::vector<Node> nodes_;
    std::vector<Attribute> attributes_;
    std::string attributeValues_;
    std::string text_;  // all character data in document order
};

}  // namespace rigmere::xml
