/*
 * Exercises the Regex wrapper by matching and replacing short texts. A pattern that does not
 * compile gives an object whose valid() is false, which matches nothing and replaces nothing, so
 * callers check rather than catch.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/Regex.h"

using namespace rigmere;

TEST(Regex, ReplaceAllExpandsGroupsAndCounts) {
    Regex rx(R"((\bpassword\s+)(\S+))", Regex::caseless);
    ASSERT_TRUE(rx.valid()) << rx.error();
    size_t count = 0;
    EXPECT_EQ(rx.replaceAll("a PASSWORD x password y", "$1*", &count), "a PASSWORD * password *");
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(rx.replaceAll("nothing here", "$1*", &count), "nothing here");
    EXPECT_EQ(count, 0u);
    // Group 2 takes no part in the first match and expands to nothing; $$ gives one dollar sign.
    EXPECT_EQ(Regex("(a)(b)?").replaceAll("a-ab", "[${1}$2$$]"), "[a$]-[ab$]");
}

TEST(Regex, UnicodeClassesAndLookBehind) {
    // UCP: \s knows U+2003, \w knows letters with diacritics.
    EXPECT_TRUE(Regex(R"((?<=\s)x)").matches("a\u2003x"));
    EXPECT_TRUE(Regex(R"(^\w+$)").matches("Bühne"));
    // Case-insensitive matching is Unicode-aware.
    EXPECT_TRUE(Regex("bühne", Regex::caseless).matches("BÜHNE"));
}

TEST(Regex, DollarMatchesBeforeOneFinalLineBreak) {
    Regex plain("ab$");
    EXPECT_TRUE(plain.matches("ab"));
    EXPECT_TRUE(plain.matches("ab\n"));
    EXPECT_TRUE(plain.matches("ab\r\n"));
    EXPECT_TRUE(plain.matches("ab\u2028"));
    // $ looks past one line break, with CR LF counting as one; here a second stands in the way.
    EXPECT_FALSE(plain.matches("ab\n\n"));
    EXPECT_FALSE(Regex("ab$", Regex::dollarEndOnly).matches("ab\n"));
}

TEST(Regex, FailuresNeverThrow) {
    Regex broken("(unclosed");
    EXPECT_FALSE(broken.valid());
    EXPECT_FALSE(broken.error().empty());
    EXPECT_FALSE(broken.matches("(unclosed"));
    EXPECT_EQ(broken.replaceAll("x", "y"), "x");

    // Invalid UTF-8 in the subject neither throws nor hides valid text.
    EXPECT_TRUE(Regex("b+").matches("a\xFF\xFE" "bb"));

    // Catastrophic backtracking stops at the match limit and counts as no match.
    Regex evil("^(a+)+$");
    // Forty a's can be split among the nested groups in 2^39 ways, and the ! makes each of them
    // fail.
    std::string subject(40, 'a');
    subject += '!';
    EXPECT_FALSE(evil.matches(subject));
}

TEST(Regex, EmptyMatchesAdvance) {
    size_t count = 0;
    // Empty matches at 0, 1 and 2 make three. In the next pattern the step must cover both bytes
    // of é, or the character would be split.
    EXPECT_EQ(Regex("x*").replaceAll("ab", "-", &count), "-a-b-");
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(Regex("").replaceAll("é", "|"), "|é|");
}
