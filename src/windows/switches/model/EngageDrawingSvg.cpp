/*
 * Feeds the drawing through expat and writes it out again from the callbacks, leaving out images
 * without a data: reference. The Writer carries the output and the skipping state from one
 * callback to the next, and its text is handed over only if the whole parse succeeds. Comments,
 * processing instructions and the document type have no handler and so are not written, which
 * means offsets into the input do not apply to the output. The small helpers below also serve the
 * code that copies bytes instead.
 */
#include "windows/switches/model/EngageDrawingSvg.h"

#include <expat.h>

#include <cctype>
#include <cstring>
#include <limits>

namespace rigmere::EngageDrawingSvg {
namespace {

constexpr int maxDepth = 512;

struct Writer {
    XML_Parser parser = nullptr;
    std::string out;
    int depth = 0;
    // While this is set, the callbacks write nothing but still count depth, which is how the end
    // of the skipped image is recognised.
    int skipping = 0;  // depth of the dropped image being skipped; 0: none
    size_t dropped = 0;
    bool refused = false;

    void stop() {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }

    static bool keeps(const char** attributes) {
        for (size_t i = 0; attributes[i]; i += 2) {
            const std::string_view name(attributes[i]);
            if (name == "href" || localName(attributes[i]) == "href")
                if (isDataReference(attributes[i + 1])) return true;
        }
        return false;
    }

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto& w = *static_cast<Writer*>(self);
        if (++w.depth > maxDepth) return w.stop();
        if (w.skipping) return;
        if (localName(name) == "image" && !keeps(attributes)) {
            w.skipping = w.depth;
            // Counts outermost images only, since one nested in a dropped image returns above
            // before it gets here.
            ++w.dropped;
            return;
        }
        w.out += '<';
        w.out += name;
        for (size_t i = 0; attributes[i]; i += 2) {
            w.out += ' ';
            w.out += attributes[i];
            w.out += "=\"";
            // expat hands over values with their references already resolved, so "&amp;" arrives
            // as a bare "&" and has to be escaped again.
            appendEscaped(w.out, attributes[i + 1], std::strlen(attributes[i + 1]), true);
            w.out += '"';
        }
        // Empty tags are not kept as such: `<g/>` comes out as `<g></g>`, because onEnd writes an
        // end tag for each element written here.
        w.out += '>';
    }

    static void XMLCALL onEnd(void* self, const XML_Char* name) {
        auto& w = *static_cast<Writer*>(self);
        const int depth = w.depth--;
        if (w.skipping) {
            // For an image at depth 3 holding a title at depth 4, the title's end does not match
            // and the image's does. The return below also keeps the image's own end tag out.
            if (w.skipping == depth) w.skipping = 0;
            return;
        }
        w.out += "</";
        w.out += name;
        w.out += '>';
    }

    static void XMLCALL onText(void* self, const XML_Char* data, int length) {
        auto& w = *static_cast<Writer*>(self);
        if (w.skipping || w.depth == 0) return;
        // The data is not null-terminated and one text may come in several pieces; escaping works
        // byte by byte, so the cuts do not matter.
        appendEscaped(w.out, data, size_t(length), false);
    }

    static void XMLCALL onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                            const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Writer*>(self)->stop();
    }
};

}  // namespace

void appendEscaped(std::string& out, const char* data, size_t length, bool attribute) {
    for (size_t i = 0; i < length; ++i) {
        const char c = data[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) out += "&quot;";
            else out += c;
            break;
        // An attribute's own line breaks and tabs would read back as blanks.
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        // Written as a reference in text too, since a parser reads a bare carriage return as a
        // line feed.
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
}

// The result points into `name` and lives no longer than it: "xlink:href" gives "href".
std::string_view localName(const char* name) {
    std::string_view n(name);
    const size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

bool isDataReference(std::string_view href) {
    size_t i = 0;
    while (i < href.size() && (href[i] == ' ' || href[i] == '\t' || href[i] == '\n' || href[i] == '\r')) ++i;
    if (href.size() - i < 5) return false;
    const char* data = "data:";
    for (size_t k = 0; k < 5; ++k)
        if (std::tolower(static_cast<unsigned char>(href[i + k])) != data[k]) return false;
    return true;
}

std::optional<Cleaned> withoutOutsideImages(std::string_view svg) {
    if (svg.size() > size_t(std::numeric_limits<int>::max())) return std::nullopt;
    Writer writer;
    writer.parser = XML_ParserCreate("UTF-8");
    if (!writer.parser) return std::nullopt;
    writer.out.reserve(svg.size());
    XML_SetUserData(writer.parser, &writer);
    XML_SetElementHandler(writer.parser, &Writer::onStart, &Writer::onEnd);
    XML_SetCharacterDataHandler(writer.parser, &Writer::onText);
    XML_SetEntityDeclHandler(writer.parser, &Writer::onEntityDeclaration);
    // Nothing outside the bytes is ever read.
    XML_SetParamEntityParsing(writer.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const XML_Status status = XML_Parse(writer.parser, svg.data(), int(svg.size()), XML_TRUE);
    XML_ParserFree(writer.parser);
    // A refusal leaves partly written output behind, which is discarded here.
    if (status != XML_STATUS_OK || writer.refused) return std::nullopt;
    return Cleaned{std::move(writer.out), writer.dropped};
}

}  // namespace rigmere::EngageDrawingSvg
