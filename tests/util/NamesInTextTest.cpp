/*
 * Runs a table of name lists and texts through NamesInText and compares the quotes it finds. The
 * cases fix how clashes are settled: at one position the longest name wins, and once a quote is
 * taken the search goes on after its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/NamesInText.h"

namespace rigmere {
namespace {

using Quote = NamesInText::Quote;

TEST(NamesInText, FindsTheNamesATextQuotes) {
    const struct {
        const char* what;
        std::vector<std::string_view> names;
        std::string text;
        // A quote is a start and a length in bytes: the second FOH is {10, 3}, and the name with
        // U+202E is 13 long because that character takes three bytes.
        std::vector<Quote> quotes;
    } cases[] = {
        {"no names", {}, "Amp 10 lost clock sync", {}},
        {"an empty text", {"Amp 10"}, "", {}},
        {"a name quoted at the start", {"Amp 10", "FOH"}, "Amp 10 lost clock sync", {{0, 6}}},
        {"each time it is quoted", {"FOH"}, "FOH hears FOH", {{0, 3}, {10, 3}}},
        {"the longest of names that begin alike", {"Amp", "Amp 10", "Amp 1"}, "Audio on Amp 10 muted", {{9, 6}}},
        {"the first of names that overlap", {"ab", "bc"}, "xabc", {{1, 2}}},
        {"a name inside another name's quote is not quoted again", {"Amp 10", "10"}, "Amp 10 and 10", {{0, 6}, {11, 2}}},
        {"a name that is all the text", {"Stage-Box"}, "Stage-Box", {{0, 9}}},
        {"a name holding an override and a bell", {"Amp\u202E01 pmA\a"},
         "Amp\u202E01 pmA\a: name conflict with another device", {{0, 13}}},
        {"by bytes: case matters", {"amp"}, "AMP amp", {{4, 3}}},
        {"a name no text holds", {"Recorder"}, "Record", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NamesInText(c.names).in(c.text), c.quotes);
    }
}

}  // namespace
}  // namespace rigmere
