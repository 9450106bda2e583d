/*
 * Gives the titles of one menu distinct keyboard letters. Three passes of falling strictness share
 * one table of taken letters, so a title served early keeps its letter and later passes only fill
 * gaps; the texts are built once all choices stand.
 */
#include "windows/shell/model/MenuMnemonics.h"

#include <array>
#include <optional>

namespace rigmere::shell::MenuMnemonics {

namespace {

// Bytes of multi-byte UTF-8 characters fail these ranges, so no mark splits a character and the
// index into `taken` stays below 128.
bool isMarkable(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char folded(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool startsWord(const std::string& title, size_t i) { return i == 0 || title[i - 1] == ' '; }

bool isCapital(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string marked(const std::string& title, std::optional<size_t> at) {
    std::string text;
    text.reserve(title.size() + 4);
    for (size_t i = 0; i < title.size(); ++i) {
        if (at && *at == i) text += '&';
        // "R&D" marked at D becomes "R&&&D": a doubled literal, then the mark.
        if (title[i] == '&') text += '&';
        text += title[i];
    }
    return text;
}

}  // namespace

std::vector<std::string> mark(const std::vector<std::string>& titles) {
    std::array<bool, 128> taken{};
    std::vector<std::optional<size_t>> chosen(titles.size());
    // Three rounds, each over the titles in order: capitalised initials,
    // any initial, any letter.
    const auto round = [&](auto fits) {
        for (size_t t = 0; t < titles.size(); ++t) {
            if (chosen[t]) continue;
            const std::string& title = titles[t];
            for (size_t i = 0; i < title.size(); ++i) {
                const char c = title[i];
                if (!isMarkable(c) || taken[size_t(folded(c))] || !fits(title, i)) continue;
                taken[size_t(folded(c))] = true;
                chosen[t] = i;
                break;
            }
        }
    };
    // With "Close" and "Compare With", C goes to the first, so the second takes W in this same
    // round.
    round([](const std::string& title, size_t i) { return startsWord(title, i) && isCapital(title[i]); });
    round([](const std::string& title, size_t i) { return startsWord(title, i); });
    round([](const std::string&, size_t) { return true; });

    std::vector<std::string> texts;
    texts.reserve(titles.size());
    for (size_t t = 0; t < titles.size(); ++t) texts.push_back(marked(titles[t], chosen[t]));
    return texts;
}

}  // namespace rigmere::shell::MenuMnemonics
