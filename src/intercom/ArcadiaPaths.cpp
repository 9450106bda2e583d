// Resource paths by which the documents of a save name one another.
#include "intercom/ArcadiaParse.h"
#include "util/Numbers.h"
#include "util/QuotedText.h"

namespace rigmere::arcadia {

// Splits at slashes and skips empty pieces, so a leading or doubled slash changes nothing.
// Counting stops at one more than can be kept: the count then shows that the path is too long, and
// the rest is not scanned.
PathPieces::PathPieces(std::string_view path) {
    size_t start = 0;
    while (start <= path.size() && count_ <= kept) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) {
            if (count_ < kept) pieces_[count_] = path.substr(start, slash - start);
            ++count_;
        }
        start = slash + 1;
    }
}

// Matches api/<version>/<collection>/<number> with exactly four pieces; the version may be
// anything. "api/1/connections/12" gives 12 for "connections".
std::optional<int64_t> collectionNumber(const PathPieces& pieces, std::string_view collection) {
    if (pieces.size() != 4 || pieces[0] != "api" || pieces[2] != collection) return std::nullopt;
    return numbers::parseInt(pieces[3]);
}

// api/<version>/devices/d/interfaces/i/ports/p, where interface and port
// numbers carry the device number in their high bits.
std::optional<std::string> Parse::portId(std::string_view path) const {
    auto pieces = pathPieces(path);
    if (pieces.size() != 8 || pieces[0] != "api" || pieces[2] != "devices" || pieces[4] != "interfaces" ||
        pieces[6] != "ports")
        return std::nullopt;
    auto d = numbers::parseInt(pieces[3]);
    auto i = numbers::parseInt(pieces[5]);
    auto p = numbers::parseInt(pieces[7]);
    if (!d || !i || !p) return std::nullopt;
    // For device 3, interface 2 and port 5 the path holds 770 (3 * 256 + 2) and 197125 (3 * 65536
    // + 2 * 256 + 5). Both must carry the same device, and the port the same interface; the lookup
    // then uses {2, 5}.
    if ((*i >> 8) != *d || (*p >> 16) != *d || ((*p >> 8) & 0xFF) != (*i & 0xFF)) return std::nullopt;
    auto found = portIds.find({(*p >> 8) & 0xFF, *p & 0xFF});
    if (found == portIds.end()) return std::nullopt;
    return found->second;
}

// Names a channel, a port or a role set, by whichever pattern the path fits. None means no name is
// known, and callers then fall back to the path itself.
std::optional<std::string> Parse::named(std::string_view path) const {
    auto pieces = pathPieces(path);
    if (auto n = collectionNumber(pieces, "connections")) {
        auto found = channelNames.find(*n);
        if (found == channelNames.end()) return std::nullopt;
        return found->second;
    }
    if (auto id = portId(path)) {
        auto found = portNames.find(*id);
        if (found != portNames.end()) return found->second;
    }
    if (auto n = collectionNumber(pieces, "rolesets")) {
        auto found = roleLabels.find(*n);
        if (found == roleLabels.end()) return std::nullopt;
        return found->second;
    }
    return std::nullopt;
}

std::optional<std::string> Parse::shownNamed(std::string_view path) const {
    auto name = named(path);
    if (!name) return std::nullopt;
    auto shown = system.shownPortNames.find(*name);
    return shown != system.shownPortNames.end() ? shown->second : text::shownFileText(*name);
}

}  // namespace rigmere::arcadia
