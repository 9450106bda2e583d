/*
 * Builds an Aho-Corasick automaton over the reversed names, then scans a text from its end so that
 * each position learns the longest name beginning there. A forward pass turns those lengths into
 * quotes, which shownLine uses to split a line into names and the words between them. Nodes live
 * in one vector and refer to each other by index; nothing changes them after the constructor.
 */
#include "util/NamesInText.h"

#include <algorithm>

namespace rigmere {

uint32_t NamesInText::child(uint32_t node, unsigned char byte) const {
    // Index 0 is the root, which is nobody's child or sibling, so 0 can also mean "none".
    for (uint32_t at = nodes_[node].firstChild; at != 0; at = nodes_[at].nextSibling)
        if (nodes_[at].byte == byte) return at;
    return 0;
}

uint32_t NamesInText::addChild(uint32_t node, unsigned char byte) {
    if (const uint32_t found = child(node, byte)) return found;
    Node made;
    made.byte = byte;
    made.nextSibling = nodes_[node].firstChild;
    nodes_.push_back(made);
    const auto at = uint32_t(nodes_.size() - 1);
    nodes_[node].firstChild = at;
    return at;
}

NamesInText::NamesInText(const std::vector<std::string_view>& names) {
    size_t bytes = 0;
    for (std::string_view name : names) bytes += name.size();
    // At most one node per byte, plus the root, so the vector does not grow while names are added.
    nodes_.reserve(bytes + 1);
    nodes_.emplace_back();
    for (std::string_view name : names) {
        uint32_t node = 0;
        for (size_t i = name.size(); i > 0; --i) node = addChild(node, static_cast<unsigned char>(name[i - 1]));
        // An empty name ends on the root with length 0 and so never matches.
        nodes_[node].longest = std::max<uint32_t>(nodes_[node].longest, uint32_t(name.size()));
    }
    // Breadth first, so a node's link is settled before its children's.
    std::vector<uint32_t> queue;
    queue.reserve(nodes_.size());
    // The root's children keep their fail link of 0; the loop below links only deeper nodes.
    for (uint32_t at = nodes_[0].firstChild; at != 0; at = nodes_[at].nextSibling) queue.push_back(at);
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint32_t node = queue[head];
        // The fail node is shallower, so its value is final. With names "dabc" and "ab", the node
        // for "cba" ends no name itself but takes 2 from the node for "ba".
        nodes_[node].longest = std::max(nodes_[node].longest, nodes_[nodes_[node].fail].longest);
        for (uint32_t next = nodes_[node].firstChild; next != 0; next = nodes_[next].nextSibling) {
            uint32_t link = nodes_[node].fail;
            while (link != 0 && child(link, nodes_[next].byte) == 0) link = nodes_[link].fail;
            const uint32_t target = child(link, nodes_[next].byte);
            nodes_[next].fail = target != next ? target : 0;
            queue.push_back(next);
        }
    }
}

std::vector<NamesInText::Quote> NamesInText::in(std::string_view text) const {
    std::vector<Quote> quotes;
    if (empty() || text.empty()) return quotes;
    // Read backwards, the names written backwards end where, read forwards,
    // they begin: the longest that begins at each place.
    std::vector<uint32_t> longestAt(text.size(), 0);
    uint32_t node = 0;
    for (size_t i = text.size(); i > 0; --i) {
        const auto byte = static_cast<unsigned char>(text[i - 1]);
        while (node != 0 && child(node, byte) == 0) node = nodes_[node].fail;
        node = child(node, byte);
        longestAt[i - 1] = nodes_[node].longest;
    }
    // With names "ab" and "bcd", the text "abcd" gives only "ab": the jump past it skips the place
    // where "bcd" begins.
    for (size_t at = 0; at < text.size();) {
        if (longestAt[at] == 0) {
            ++at;
            continue;
        }
        quotes.push_back({at, longestAt[at]});
        at += longestAt[at];
    }
    return quotes;
}

ShownText NamesInText::shownLine(std::string_view line) const {
    ShownText shown;
    size_t at = 0;
    for (const Quote& quote : in(line)) {
        shown += ShownText::logLine(line.substr(at, quote.start - at)) + ShownText::name(line.substr(quote.start, quote.length));
        at = quote.start + quote.length;
    }
    return shown + ShownText::logLine(line.substr(at));
}

}  // namespace rigmere
