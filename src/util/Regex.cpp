/*
 * Wraps PCRE2 for UTF-8 text: the constructor compiles the pattern once, find and findAll run it
 * through matchOnce, and replaceAll rebuilds the subject around findAll's matches. When compiling
 * fails, code_ stays null, error_ holds the reason and searches find nothing. Matches hold byte
 * offsets rather than text, so they mean something only together with the subject they came from.
 */
#include "util/Regex.h"

// Must come before the include: it makes the generic pcre2_ names stand for the 8-bit library,
// whose code units are bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace rigmere {

// Owns both PCRE2 handles; the destructor frees whichever were set.
struct Regex::Code {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    uint32_t groupCount = 0;

    ~Code() {
        if (context) pcre2_match_context_free(context);
        if (code) pcre2_code_free(code);
    }
};

Regex::Regex(std::string_view pattern, unsigned options) {
    // PCRE2_UCP makes \w, \d and the like follow Unicode properties. PCRE2_MATCH_INVALID_UTF lets
    // a subject with ill-formed bytes be searched around them instead of failing as a whole.
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (options & caseless) flags |= PCRE2_CASELESS;
    if (options & multiline) flags |= PCRE2_MULTILINE;
    if (options & dollarEndOnly) flags |= PCRE2_DOLLAR_ENDONLY;

    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    // Line ends for ^, $ and the dot are CR, LF, CR LF and the Unicode ones, not just the
    // library's default.
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANY);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                     &errorCode, &errorOffset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (!code) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(errorCode, buffer, sizeof buffer);
        error_ = std::string(reinterpret_cast<const char*>(buffer)) + " at offset " + std::to_string(errorOffset);
        return;
    }
    // JIT is an optimisation only: where it is unavailable the interpreter runs.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);

    // Created only after a successful compile, so a null code_ is the one test the searches need.
    code_ = std::make_unique<Code>();
    code_->code = code;
    code_->context = pcre2_match_context_create(nullptr);
    // The limits bound backtracking; a match that exceeds one ends with a negative code, which
    // matchOnce takes as no match. JIT code ignores the depth limit.
    pcre2_set_match_limit(code_->context, kMatchLimit);
    pcre2_set_depth_limit(code_->context, kDepthLimit);
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &code_->groupCount);
}

// Defaulted here, where Code is a complete type, as destroying a unique_ptr to it requires.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

namespace {

// Frees the match block on every return path; copying is deleted because two owners would free it
// twice. findAll reuses one block for all its matches.
struct MatchData {
    pcre2_match_data* data;
    explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
    ~MatchData() { pcre2_match_data_free(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
};

// Runs one match; errors (limits hit, bad offsets) count as no match.
std::optional<Regex::Match> matchOnce(const pcre2_code* code, pcre2_match_context* context, uint32_t groupCount,
                                      MatchData& md, std::string_view subject, size_t start) {
    if (start > subject.size()) return std::nullopt;
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0, md.data,
                         context);
    if (rc <= 0) return std::nullopt;
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(md.data);
    Regex::Match match;
    match.groups.resize(groupCount + 1);
    // rc is one more than the highest group that matched. For (a)|(b), "a" gives rc 2 and group 2
    // keeps its default Span; "b" gives rc 3 with group 1 unset.
    for (uint32_t i = 0; i <= groupCount && i < static_cast<uint32_t>(rc); ++i) {
        if (ovector[2 * i] == PCRE2_UNSET) continue;
        match.groups[i] = Regex::Span{ovector[2 * i], ovector[2 * i + 1], true};
    }
    // \K can put the start after the end; treat such a match as empty at its end.
    if (match.groups[0].begin > match.groups[0].end) match.groups[0].begin = match.groups[0].end;
    return match;
}

// The offset after the code point at `pos` (one byte for an invalid byte).
size_t stepOver(std::string_view s, size_t pos) {
    // Lets findAll end: after an empty match at the end, the next start lies past the subject.
    if (pos >= s.size()) return pos + 1;
    auto lead = static_cast<unsigned char>(s[pos]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t next = pos + 1;
    while (next < s.size() && next < pos + length && (static_cast<unsigned char>(s[next]) & 0xC0) == 0x80) ++next;
    return next;
}

}  // namespace

std::optional<Regex::Match> Regex::find(std::string_view subject, size_t start) const {
    if (!code_) return std::nullopt;
    MatchData md(code_->code);
    return matchOnce(code_->code, code_->context, code_->groupCount, md, subject, start);
}

std::vector<Regex::Match> Regex::findAll(std::string_view subject) const {
    std::vector<Match> all;
    if (!code_) return all;
    MatchData md(code_->code);
    size_t start = 0;
    // The end itself is a valid start, since an empty match can stand there: x* on "ab" matches at
    // 0, 1 and 2.
    while (start <= subject.size()) {
        auto match = matchOnce(code_->code, code_->context, code_->groupCount, md, subject, start);
        if (!match) break;
        size_t end = match->end();
        // An empty match would be found again at the same place for ever, so the search moves on
        // by one whole character. This comes before the move below, which empties `match`.
        start = end > match->begin() ? end : stepOver(subject, end);
        all.push_back(std::move(*match));
    }
    return all;
}

std::string Regex::replaceAll(std::string_view subject, std::string_view replacement, size_t* count) const {
    auto matches = findAll(subject);
    if (count) *count = matches.size();
    if (matches.empty()) return std::string(subject);
    std::string out;
    out.reserve(subject.size() + replacement.size() * matches.size());
    size_t copied = 0;
    for (const Match& match : matches) {
        out.append(subject, copied, match.begin() - copied);
        for (size_t i = 0; i < replacement.size(); ++i) {
            char ch = replacement[i];
            if (ch != '$' || i + 1 >= replacement.size()) {
                out += ch;
                continue;
            }
            char nextCh = replacement[i + 1];
            if (nextCh == '$') {
                out += '$';
                ++i;
                continue;
            }
            size_t j = i + 1;
            bool braced = nextCh == '{';
            if (braced) ++j;
            size_t digitsStart = j;
            size_t group = 0;
            // Takes up to four digits greedily: "$12" means group 12, while "${1}2" means group 1
            // followed by a "2".
            while (j < replacement.size() && replacement[j] >= '0' && replacement[j] <= '9' && j - digitsStart < 4) {
                group = group * 10 + static_cast<size_t>(replacement[j] - '0');
                ++j;
            }
            bool closed = !braced || (j < replacement.size() && replacement[j] == '}');
            // Not a group reference, so only the "$" is written here; the following characters are
            // copied by later rounds.
            if (j == digitsStart || !closed) {
                out += ch;
                continue;
            }
            // A group that does not exist or took no part adds nothing.
            if (group < match.groups.size() && match.groups[group].matched) out += match.groups[group].in(subject);
            // The loop's ++i then lands just past the reference: j stands on the closing brace, or
            // one past the last digit.
            i = braced ? j : j - 1;
        }
        copied = match.end();
    }
    out.append(subject, copied, std::string_view::npos);
    return out;
}

}  // namespace rigmere
