#include "intercom/IntercomLiveProgram.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>

#include "util/NaturalOrder.h"
#include "util/Numbers.h"
#include "util/Utf8.h"

namespace rigmere {

namespace {

// One compiled pattern, run over a whole text for every match. Unicode
// classes as the table's writer meant them; "." stops at any line end.
class Pattern {
public:
    explicit Pattern(const char* source) {
        std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
            pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
        pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANY);
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED, PCRE2_UTF | PCRE2_UCP,
                              &error, &offset, context.get());
        if (code_) pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
        matchContext_ = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(matchContext_, 1'000'000);
    }
    ~Pattern() {
        pcre2_match_context_free(matchContext_);
        pcre2_code_free(code_);
    }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // Calls `each` with the capture groups of every match, left to right; a
    // group that took no part is the empty text. The text must be valid UTF-8.
    void forEachMatch(std::string_view text, const std::function<void(const std::vector<std::string_view>&)>& each) const {
        if (!code_) return;
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
        auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
        PCRE2_SIZE start = 0;
        std::vector<std::string_view> groups;
        while (start <= text.size()) {
            int found = pcre2_match(code_, subject, text.size(), start, 0, data.get(), matchContext_);
            if (found <= 0) return;  // no more matches, or the match limit: counts as none
            PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
            uint32_t pairs = pcre2_get_ovector_count(data.get());
            groups.assign(pairs, std::string_view());
            for (uint32_t i = 0; i < pairs && i < static_cast<uint32_t>(found); ++i) {
                if (ovector[2 * i] == PCRE2_UNSET) continue;
                groups[i] = text.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i]);
            }
            each(groups);
            // The patterns never match empty text, so the end always advances.
            start = std::max(ovector[1], start + 1);
        }
    }

private:
    pcre2_code* code_ = nullptr;
    pcre2_match_context* matchContext_ = nullptr;
};

const Pattern& partyLine() {
    static const Pattern pattern(R"(\[ part-key\[ (\w+) \] name=\S+ dname=(.*?) ivp=)");
    return pattern;
}

const Pattern& programLine() {
    static const Pattern pattern(R"(\[ prog-key\[ (\w+) \] name=(.*?) \])");
    return pattern;
}

const Pattern& linkLine() {
    static const Pattern pattern(
        R"re(link\[ part-key\[ (\w+) \] - prog-key\[ (\w+) \] \] partName="client_ivr\.(\w+)\.[^"]*" confName="[^"]*" status=(\d+) vol=(\d+))re");
    return pattern;
}

std::string_view group(const std::vector<std::string_view>& groups, size_t i) {
    return i < groups.size() ? groups[i] : std::string_view();
}

}  // namespace

std::vector<IntercomLiveProgram> IntercomLiveProgram::parse(std::string_view input) {
    // The matcher refuses invalid UTF-8 outright; repaired text still matches.
    std::string repaired;
    if (!utf8::isValid(input)) repaired = utf8::repair(input);
    std::string_view text = repaired.empty() ? input : std::string_view(repaired);

    std::unordered_map<std::string, std::string> partyNames;
    partyLine().forEachMatch(text, [&](const auto& groups) {
        partyNames[std::string(group(groups, 1))] = std::string(group(groups, 2));
    });

    std::vector<IntercomLiveProgram> programs;
    std::unordered_map<std::string, size_t> programByKey;
    programLine().forEachMatch(text, [&](const auto& groups) {
        std::string key(group(groups, 1));
        if (programByKey.contains(key)) return;
        programByKey.emplace(key, programs.size());
        programs.push_back({std::string(group(groups, 2)), key, {}});
    });

    linkLine().forEachMatch(text, [&](const auto& groups) {
        auto program = programByKey.find(std::string(group(groups, 2)));
        if (program == programByKey.end()) return;
        auto kind = group(groups, 3);
        if (kind == "pg" || kind == "hxnBridge" || group(groups, 4) != "1") return;
        std::string partyKey(group(groups, 1));
        auto named = partyNames.find(partyKey);
        Listener listener;
        listener.name = named != partyNames.end() ? named->second : partyKey;
        listener.level = numbers::parseInt(group(groups, 5)).value_or(0);
        programs[program->second].listeners.push_back(std::move(listener));
    });

    for (auto& program : programs)
        std::stable_sort(program.listeners.begin(), program.listeners.end(),
                         [](const Listener& a, const Listener& b) { return naturalLess(a.name, b.name); });
    return programs;
}

}  // namespace rigmere
