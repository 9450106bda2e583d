#include "windows/common/model/FileNames.h"

#include "util/QuotedText.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere::FileNames {

namespace {

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

std::string safeBaseName(std::string_view name, std::string_view fallback) {
    std::string cleaned;
    cleaned.reserve(name.size());
    size_t pos = 0;
    while (pos < name.size()) {
        char32_t cp = utf8::next(name, pos);
        // An override would show the name reversed in the panel and in every
        // folder listing, so its ending could pass for another ("GNP.exe").
        if (text::isBidiControl(cp)) continue;
        if (cp == U'/' || cp == U'\\')
            cp = U'-';
        else if (cp == U'"')
            cp = U'\'';
        // A line or paragraph separator would break the name's line in the
        // panel and in every listing, as a control would.
        else if (isControl(cp) || cp == 0xFFFD || cp == 0x2028 || cp == 0x2029)
            cp = U' ';
        utf8::append(cleaned, cp);
    }

    // A leading dot would hide the file, and "." or ".." name a folder.
    std::string_view view = cleaned;
    while (!view.empty()) {
        const std::string_view trimmed = text::trimWhitespace(view);
        if (trimmed.empty() || trimmed.front() != '.') {
            view = trimmed;
            break;
        }
        view = trimmed.substr(1);
    }

    if (view.size() > maxBaseNameBytes) {
        size_t cut = maxBaseNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(view[cut]) & 0xC0) == 0x80) --cut;
        view = text::trimWhitespace(view.substr(0, cut));
    }
    if (view.empty()) return std::string(fallback);
    return std::string(view);
}

}  // namespace rigmere::FileNames
