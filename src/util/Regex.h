#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigmere {

// A PCRE2 pattern compiled once (UTF and UCP mode, JIT when available) and
// then only read, so one instance can serve every line of every file.
//
// Behaviour worth knowing when porting a pattern:
// - UCP makes \d, \w, \s and \b Unicode-aware; \d then also matches digits of
//   other scripts, so write [0-9] where only ASCII digits are meant.
// - Any Unicode line break counts as a newline, and `$` (without multiline)
//   matches at the very end and also before one final line break, as the
//   desktop platforms' engines do. Pass `dollarEndOnly` to drop the latter.
// - A match that exceeds the match or depth limit counts as no match, so a
//   hostile subject costs bounded time.
// - Subjects need not be valid UTF-8: invalid bytes simply never match.
class Regex {
public:
    enum Option : unsigned {
        none = 0,
        caseless = 1u << 0,
        multiline = 1u << 1,
        dollarEndOnly = 1u << 2,
    };

    // A pattern that does not compile gives an invalid Regex that never
    // matches; `error()` says why.
    explicit Regex(std::string_view pattern, unsigned options = none);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    bool valid() const { return code_ != nullptr; }
    const std::string& error() const { return error_; }

    struct Span {
        size_t begin = 0;
        size_t end = 0;
        bool matched = false;
        std::string_view in(std::string_view subject) const { return subject.substr(begin, end - begin); }
    };
    // groups[0] is the whole match; unset groups have matched == false.
    struct Match {
        std::vector<Span> groups;
        size_t begin() const { return groups[0].begin; }
        size_t end() const { return groups[0].end; }
    };

    // The first match at or after byte offset `start`.
    std::optional<Match> find(std::string_view subject, size_t start = 0) const;
    bool matches(std::string_view subject) const { return find(subject).has_value(); }

    // Every non-overlapping match, left to right.
    std::vector<Match> findAll(std::string_view subject) const;

    // Replaces every non-overlapping match. In the template, $N and ${N}
    // stand for group N (an unset group gives nothing) and $$ for a dollar.
    // `count`, when given, receives the number of matches replaced.
    std::string replaceAll(std::string_view subject, std::string_view replacement, size_t* count = nullptr) const;

    // Limits applied to every match (PCRE2's match and depth limits).
    static constexpr uint32_t kMatchLimit = 1'000'000;
    static constexpr uint32_t kDepthLimit = 10'000;

private:
    struct Code;
    std::unique_ptr<Code> code_;
    std::string error_;
};

}  // namespace rigmere
