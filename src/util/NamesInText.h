#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "util/ShownText.h"

namespace rigmere {

// Finds where a text quotes any of a set of names (the devices a file
// knows, as a logged message quotes them), by the names' own bytes, never by
// guessing where a name might begin or end. Made once for the names, in time
// linear in their bytes; each text is then read once, in time linear in its
// length, however many names there are.
class NamesInText {
public:
    explicit NamesInText(const std::vector<std::string_view>& names);

    // One name quoted: its bytes in the text.
    struct Quote {
        size_t start = 0;
        size_t length = 0;
        bool operator==(const Quote&) const = default;
    };
    // The names `text` quotes, in order, none overlapping another: from the
    // start, the longest name that begins at the first place where one
    // does, then the same again after it.
    std::vector<Quote> in(std::string_view text) const;

    bool empty() const { return nodes_.size() <= 1; }

    // A line of a log that may quote names (a logged message), as a row or
    // a report shows it: each name it quotes through the name step, so that
    // a name's override ends with the name and never turns the words after
    // it; the rest as the log's own line (ShownText::logLine).
    ShownText shownLine(std::string_view line) const;

private:
    // A trie of the names written backwards, with the links that let one
    // pass over a text read backwards find, at every place, the longest name
    // that begins there.
    struct Node {
        uint32_t fail = 0;
        uint32_t longest = 0;  // the longest name that ends (read backwards) here or at a link
        uint32_t firstChild = 0;
        uint32_t nextSibling = 0;
        unsigned char byte = 0;
    };
    uint32_t child(uint32_t node, unsigned char byte) const;
    uint32_t addChild(uint32_t node, unsigned char byte);

    std::vector<Node> nodes_;
};

}  // namespace rigmere
