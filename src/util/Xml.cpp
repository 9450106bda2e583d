#include "util/Xml.h"

#include <expat.h>

#include <climits>

namespace rigmere::xml {

ParseFailure::ParseFailure(uint64_t line, uint64_t column, const std::string& reason)
    : std::runtime_error("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason + "."),
      line_(line),
      column_(column),
      reason_(reason) {}

// Builds a Document from expat's callbacks. An element's text range opens when
// it starts and closes when it ends, so it spans exactly its descendants' text.
class Builder {
public:
    Builder(Document& doc, XML_Parser parser, Limits limits) : doc_(doc), parser_(parser), limits_(limits) {}

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<Builder*>(self)->start(name, attributes);
    }
    static void XMLCALL onEnd(void* self, const XML_Char*) { static_cast<Builder*>(self)->end(); }
    static void XMLCALL onText(void* self, const XML_Char* data, int length) {
        static_cast<Builder*>(self)->doc_.text_.append(data, static_cast<size_t>(length));
    }
    static void XMLCALL onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                            const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Builder*>(self)->refuse("entity declarations are not accepted");
    }

    // A declared default is copied into every element that omits the
    // attribute, so a short file could grow without bound in memory.
    static void XMLCALL onAttributeDeclaration(void* self, const XML_Char*, const XML_Char*, const XML_Char*,
                                               const XML_Char* defaultValue, int) {
        if (defaultValue) static_cast<Builder*>(self)->refuse("attribute defaults are not accepted");
    }

    // A refusal of our own, reported in place of expat's "parsing aborted".
    const std::string& refusal() const { return refusal_; }

private:
    std::string_view intern(const char* name) { return *doc_.names_.emplace(name).first; }

    void refuse(std::string reason) {
        if (refusal_.empty()) refusal_ = std::move(reason);
        stopped_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    void start(const XML_Char* name, const XML_Char** attributes) {
        if (open_.size() >= limits_.maxDepth) {
            refuse("elements are nested more than " + std::to_string(limits_.maxDepth) + " deep");
            return;
        }
        if (doc_.nodes_.size() >= Document::none - 1) {
            refuse("the document holds too many elements");
            return;
        }
        auto index = static_cast<uint32_t>(doc_.nodes_.size());
        Document::Node node;
        node.name = intern(name);
        node.attributesBegin = doc_.attributes_.size();
        for (size_t i = 0; attributes[i] != nullptr; i += 2) {
            Document::Attribute attribute;
            attribute.name = intern(attributes[i]);
            attribute.valueBegin = doc_.attributeValues_.size();
            doc_.attributeValues_.append(attributes[i + 1]);
            attribute.valueEnd = doc_.attributeValues_.size();
            doc_.attributes_.push_back(attribute);
        }
        node.attributesEnd = doc_.attributes_.size();
        node.textBegin = node.textEnd = doc_.text_.size();
        doc_.nodes_.push_back(node);

        if (!open_.empty()) {
            auto& parent = open_.back();
            if (parent.lastChild == Document::none)
                doc_.nodes_[parent.index].firstChild = index;
            else
                doc_.nodes_[parent.lastChild].nextSibling = index;
            parent.lastChild = index;
        }
        open_.push_back(Open{index, Document::none});
    }

    void end() {
        // expat reports the end of an empty element in the same step as its
        // start, even when the start was refused.
        if (stopped_) return;
        doc_.nodes_[open_.back().index].textEnd = doc_.text_.size();
        open_.pop_back();
    }

    struct Open {
        uint32_t index;
        uint32_t lastChild;
    };

    Document& doc_;
    XML_Parser parser_;
    Limits limits_;
    std::vector<Open> open_;
    std::string refusal_;
    bool stopped_ = false;
};

namespace {

struct ParserHandle {
    XML_Parser parser = XML_ParserCreate(nullptr);
    ~ParserHandle() {
        if (parser) XML_ParserFree(parser);
    }
};

}  // namespace

Document Document::parse(std::string_view bytes, Limits limits) {
    ParserHandle handle;
    if (!handle.parser) throw std::bad_alloc();
    XML_Parser parser = handle.parser;

    Document doc;
    Builder builder(doc, parser, limits);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, Builder::onStart, Builder::onEnd);
    XML_SetCharacterDataHandler(parser, Builder::onText);
    XML_SetEntityDeclHandler(parser, Builder::onEntityDeclaration);
    XML_SetAttlistDeclHandler(parser, Builder::onAttributeDeclaration);
    // No external entity or DTD is ever read: there is no handler to fetch
    // one and parameter entities are not parsed.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    // expat takes an int length, so larger inputs go in pieces.
    constexpr size_t piece = INT_MAX / 2;
    size_t offset = 0;
    do {
        size_t length = std::min(piece, bytes.size() - offset);
        bool last = offset + length == bytes.size();
        if (XML_Parse(parser, bytes.data() + offset, static_cast<int>(length), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK) {
            auto code = XML_GetErrorCode(parser);
            std::string reason = builder.refusal();
            if (reason.empty() || code != XML_ERROR_ABORTED) reason = XML_ErrorString(code);
            throw ParseFailure(XML_GetCurrentLineNumber(parser), XML_GetCurrentColumnNumber(parser) + 1, reason);
        }
        offset += length;
    } while (offset < bytes.size());
    return doc;
}

std::string_view Element::name() const { return doc_->nodes_[index_].name; }

std::string_view Element::text() const {
    const auto& node = doc_->nodes_[index_];
    return std::string_view(doc_->text_).substr(node.textBegin, node.textEnd - node.textBegin);
}

std::optional<std::string_view> Element::attribute(std::string_view name) const {
    const auto& node = doc_->nodes_[index_];
    for (size_t i = node.attributesBegin; i < node.attributesEnd; ++i) {
        const auto& attribute = doc_->attributes_[i];
        if (attribute.name == name) {
            return std::string_view(doc_->attributeValues_)
                .substr(attribute.valueBegin, attribute.valueEnd - attribute.valueBegin);
        }
    }
    return std::nullopt;
}

std::optional<Element> Element::firstChild(std::string_view name) const {
    for (auto child : children()) {
        if (child.name() == name) return child;
    }
    return std::nullopt;
}

Element::ChildIterator& Element::ChildIterator::operator++() {
    index_ = doc_->nodes_[index_].nextSibling;
    return *this;
}

Element::Children Element::children() const {
    return Children{ChildIterator(doc_, doc_->nodes_[index_].firstChild), ChildIterator(doc_, Document::none)};
}

}  // namespace rigmere::xml
