/*
 * Reads and writes short number lists, labels VLAN ids and hides secrets in configuration lines.
 * The list reader expands text into sorted, distinct numbers, and the writer folds numbers back
 * into runs. Masking passes a line through a fixed sequence of patterns, each seeing what the
 * earlier ones left. Only the compiled patterns are kept between calls.
 */
#include "switches/SwitchWords.h"

#include <algorithm>
#include <array>

#include "util/Numbers.h"
#include "util/Regex.h"
#include "util/Text.h"

namespace rigmere::SwitchWords {

namespace {

std::string_view trimSpacesAndTabs(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

void dedupe(std::vector<int64_t>& numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
}

struct MaskRule {
    Regex pattern;
    std::string_view replacement;
};

// Where secrets stand in a configuration line, applied in this order so a
// secret that two rules would find is masked (and counted) once.
const std::array<MaskRule, 7>& maskRules() {
    // Built on the first call and shared afterwards. In "password encrypted abcd1234" the first
    // rule masks the last word; the later `encrypted` rule then finds only bullets, which its
    // character class does not accept.
    static const std::array<MaskRule, 7> rules{{
        {Regex(R"((\bpassword\s+(?:encrypted\s+)?)(\S+))", Regex::caseless), "$1\u2022\u2022\u2022\u2022"},
        {Regex(R"((\b(?:auth|priv)-[\w-]*key\s+)(\S+))", Regex::caseless), "$1\u2022\u2022\u2022\u2022"},
        {Regex(R"((\bcommunity\s+)("[^"]*"|\S+))", Regex::caseless), "$1\u2022\u2022\u2022\u2022"},
        // A key id and digest name ("key 1 md5 <secret>") precede the secret
        // itself; the secret is the word after them.
        {Regex(R"((\b(?:key|key-string|secret|passphrase)\s+(?:encrypted\s+)?(?:(?:[0-9]+\s+)?(?:md5|sha[\w-]*)\s+)?)(\S+))",
               Regex::caseless),
         "$1\u2022\u2022\u2022\u2022"},
        {Regex(R"((\$[0-9]\$\S+))", Regex::caseless), "\u2022\u2022\u2022\u2022"},
        {Regex(R"((\bencrypted\s+)([A-Za-z0-9+/=]{8,}))", Regex::caseless), "$1\u2022\u2022\u2022\u2022"},
        {Regex(R"((?<=\s)[0-9A-Fa-f]{16,}(?=\s|$))", Regex::caseless), "\u2022\u2022\u2022\u2022"},
    }};
    return rules;
}

}  // namespace

std::optional<std::vector<int64_t>> list(std::string_view text) {
    // Ranges stay as intervals until the end, so a hostile text of many
    // overlapping ranges costs no more than its length to check.
    std::vector<std::pair<int64_t, int64_t>> intervals;
    for (std::string_view rawPiece : text::split(text, ',')) {
        if (rawPiece.empty()) continue;
        std::string_view piece = trimSpacesAndTabs(rawPiece);
        if (auto single = numbers::parseInt(piece)) {
            intervals.emplace_back(*single, *single);
            continue;
        }
        std::vector<std::string_view> ends;
        // Empty ends are dropped, so a doubled dash counts as one. "1-2-3" leaves three ends,
        // which makes the whole text no list.
        for (std::string_view end : text::split(piece, '-'))
            if (!end.empty()) ends.push_back(end);
        if (ends.size() != 2) return std::nullopt;
        auto first = numbers::parseInt(trimSpacesAndTabs(ends[0]));
        auto last = numbers::parseInt(trimSpacesAndTabs(ends[1]));
        if (!first || !last || *first > *last) return std::nullopt;
        // Subtracting as unsigned avoids signed overflow between far-apart ends. The span is one
        // less than the numbers covered: "1-4096" gives 4095 and passes, "1-4097" gives 4096 and
        // is refused.
        uint64_t span = static_cast<uint64_t>(*last) - static_cast<uint64_t>(*first);
        if (span >= static_cast<uint64_t>(kMaxRangeSpan)) return std::nullopt;
        intervals.emplace_back(*first, *last);
    }
    if (intervals.empty()) return std::nullopt;

    std::sort(intervals.begin(), intervals.end());
    std::vector<std::pair<int64_t, int64_t>> merged;
    uint64_t count = 0;
    for (const auto& interval : intervals) {
        // With starts sorted, only the last merged interval can overlap the next: 1-5 and 3-8
        // become 1-8. Touching ones such as 1-3 and 4-6 stay apart, which changes neither count
        // nor order.
        if (!merged.empty() && interval.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, interval.second);
        } else {
            merged.push_back(interval);
        }
    }
    for (const auto& [first, last] : merged) {
        count += static_cast<uint64_t>(last) - static_cast<uint64_t>(first) + 1;
        if (count > kMaxListNumbers) return std::nullopt;
    }
    std::vector<int64_t> numbers;
    numbers.reserve(count);
    for (const auto& [first, last] : merged)
        for (int64_t n = first;; ++n) {
            numbers.push_back(n);
            // Leaving before ++n keeps a range that ends at the largest int64_t from overflowing.
            if (n == last) break;
        }
    return numbers;
}

std::string ranges(std::vector<int64_t> ids) {
    // A repeated number would otherwise break a run in two.
    dedupe(ids);
    std::string out;
    size_t i = 0;
    while (i < ids.size()) {
        size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        // Only three or more in a row fold: 1, 2, 3 has j - i = 2 and gives "1-3", while 7, 8 has
        // 1 and is written out.
        if (j - i >= 2) {
            out += std::to_string(ids[i]) + "-" + std::to_string(ids[j]);
        } else {
            for (size_t k = i; k <= j; ++k) {
                if (k > i) out += ", ";
                out += std::to_string(ids[k]);
            }
        }
        i = j + 1;
    }
    return out;
}

std::string vlan(int64_t id, const SwitchConfig& config) {
    std::string number = std::to_string(id);
    const SwitchVLAN* found = config.vlan(id);
    // A VLAN named after its own id shows the number once, not "10 10".
    if (!found || found->name.empty() || found->name == number) return number;
    return number + " " + found->name;
}

Masked masked(std::string_view line) {
    Masked result{std::string(line), 0};
    for (const MaskRule& rule : maskRules()) {
        if (!rule.pattern.valid()) continue;
        size_t matches = 0;
        std::string replaced = rule.pattern.replaceAll(result.line, rule.replacement, &matches);
        // A later rule can match a secret already masked: in "auth-md5-key abc" the second rule
        // masks abc, then the `key` rule matches the bullets and puts the same ones back. The line
        // is unchanged, so nothing is added to the count.
        if (matches > 0 && replaced != result.line) {
            result.count += static_cast<int64_t>(matches);
            result.line = std::move(replaced);
        }
    }
    return result;
}

}  // namespace rigmere::SwitchWords
