#include "util/Xml.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

namespace rigmere::xml {

ParseFailure::ParseFailure(uint64_t line, uint64_t column, const std::string& reason)
    : std::runtime_error("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason + "."),
      line_(line),
      column_(column),
      reason_(reason) {}

// Passes expat's callbacks on to a handler, refusing what the strict reading
// forbids. After a refusal expat may still report an event or two of the
// step it was in; they are not passed on.
class EventSource {
public:
    EventSource(Handler& handler, XML_Parser parser, Limits limits)
        : handler_(handler), parser_(parser), limits_(limits) {}

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<EventSource*>(self)->start(name, attributes);
    }
    static void XMLCALL onEnd(void* self, const XML_Char*) { static_cast<EventSource*>(self)->end(); }
    static void XMLCALL onText(void* self, const XML_Char* data, int length) {
        auto* source = static_cast<EventSource*>(self);
        if (!source->stopped_) source->handler_.characters(std::string_view(data, static_cast<size_t>(length)));
    }
    static void XMLCALL onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                            const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<EventSource*>(self)->refuse("entity declarations are not accepted");
    }

    // A declared default is copied into every element that omits the
    // attribute, so a short file could grow without bound in memory.
    static void XMLCALL onAttributeDeclaration(void* self, const XML_Char*, const XML_Char*, const XML_Char*,
                                               const XML_Char* defaultValue, int) {
        if (defaultValue) static_cast<EventSource*>(self)->refuse("attribute defaults are not accepted");
    }

    static void wantCharacters(Handler& handler, bool wanted) {
        XML_SetCharacterDataHandler(static_cast<XML_Parser>(handler.parser_), wanted ? onText : nullptr);
    }
    void attach() { handler_.parser_ = parser_; }
    void detach() { handler_.parser_ = nullptr; }

    // A refusal of our own, reported in place of expat's "parsing aborted".
    const std::string& refusal() const { return refusal_; }

private:
    // Element numbers once had to fit 32 bits; the bound stays so that the
    // same documents are refused.
    static constexpr uint64_t maxElements = UINT32_MAX - 1;

    void refuse(std::string reason) {
        if (refusal_.empty()) refusal_ = std::move(reason);
        stopped_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    void start(const XML_Char* name, const XML_Char** attributes) {
        if (stopped_) return;
        if (depth_ >= limits_.maxDepth) {
            refuse("elements are nested more than " + std::to_string(limits_.maxDepth) + " deep");
            return;
        }
        if (elements_ >= maxElements) {
            refuse("the document holds too many elements");
            return;
        }
        ++depth_;
        ++elements_;
        handler_.startElement(name, Attributes(attributes));
    }

    void end() {
        // expat reports the end of an empty element in the same step as its
        // start, even when the start was refused.
        if (stopped_) return;
        --depth_;
        handler_.endElement();
    }

    Handler& handler_;
    XML_Parser parser_;
    Limits limits_;
    size_t depth_ = 0;
    uint64_t elements_ = 0;
    std::string refusal_;
    bool stopped_ = false;
};

void Handler::wantCharacters(bool wanted) {
    if (parser_) EventSource::wantCharacters(*this, wanted);
}

namespace {

struct ParserHandle {
    XML_Parser parser = XML_ParserCreate(nullptr);
    ~ParserHandle() {
        if (parser) XML_ParserFree(parser);
    }
};

// expat copies what it is given into its own buffer before parsing, so the
// bytes go in pieces that stay in cache rather than as one second copy.
constexpr size_t piece = size_t{64} << 10;

// One parse of a document, its events going to the handler for as long as
// the parser lives.
class Parse {
public:
    Parse(Handler& handler, Limits limits) : source_(handler, handle_.parser, limits) {
        if (!handle_.parser) throw std::bad_alloc();
        XML_Parser parser = handle_.parser;
        XML_SetUserData(parser, &source_);
        XML_SetElementHandler(parser, EventSource::onStart, EventSource::onEnd);
        XML_SetEntityDeclHandler(parser, EventSource::onEntityDeclaration);
        XML_SetAttlistDeclHandler(parser, EventSource::onAttributeDeclaration);
        // No external entity or DTD is ever read: there is no handler to fetch
        // one and parameter entities are not parsed.
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
        source_.attach();
    }
    ~Parse() { source_.detach(); }
    Parse(const Parse&) = delete;
    Parse& operator=(const Parse&) = delete;

    XML_Parser parser() const { return handle_.parser; }

    // Throws ParseFailure, with our own refusal in place of expat's
    // "parsing aborted", unless expat took the piece.
    void check(XML_Status status) const {
        if (status == XML_STATUS_OK) return;
        auto code = XML_GetErrorCode(handle_.parser);
        std::string reason = source_.refusal();
        if (reason.empty() || code != XML_ERROR_ABORTED) reason = XML_ErrorString(code);
        throw ParseFailure(XML_GetCurrentLineNumber(handle_.parser), XML_GetCurrentColumnNumber(handle_.parser) + 1,
                           reason);
    }

private:
    ParserHandle handle_;
    EventSource source_;
};

}  // namespace

void read(std::string_view bytes, Handler& handler, Limits limits) {
    Parse parse(handler, limits);
    size_t offset = 0;
    do {
        size_t length = std::min(piece, bytes.size() - offset);
        bool last = offset + length == bytes.size();
        parse.check(XML_Parse(parse.parser(), bytes.data() + offset, static_cast<int>(length),
                              last ? XML_TRUE : XML_FALSE));
        offset += length;
    } while (offset < bytes.size());
}

void read(const Pull& pull, Handler& handler, Limits limits) {
    // Each piece is filled whole, and the last is known before it is parsed:
    // the parser then takes exactly the pieces the whole bytes would give it,
    // and a fault is found at the same place and named the same way.
    auto fill = [&pull](std::string& buffer) {
        buffer.resize(piece);
        size_t have = 0;
        while (have < piece) {
            size_t got = pull(buffer.data() + have, piece - have);
            if (got == 0) break;
            have += got;
        }
        buffer.resize(have);
    };
    Parse parse(handler, limits);
    std::string current, next;
    fill(current);
    do {
        if (current.size() == piece) fill(next);
        else next.clear();
        const bool last = next.empty();
        parse.check(XML_Parse(parse.parser(), current.data(), static_cast<int>(current.size()), last ? XML_TRUE : XML_FALSE));
        std::swap(current, next);
    } while (!current.empty());
}

}  // namespace rigmere::xml
