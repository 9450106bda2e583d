/*
 * Checks at compile time which types can turn into a ShownText, and at run time what text its
 * making steps give. Each table row holds a value already built through those steps beside the
 * exact string expected, and one loop compares the two.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "util/ShownText.h"

using rigmere::Sentence;
using rigmere::ShownText;

// A name reaches a view only through a step: our own words are string
// literals, a sentence is made by the same steps, and nothing else converts.
static_assert(std::is_convertible_v<const char (&)[6], ShownText>);
static_assert(std::is_convertible_v<Sentence, ShownText>);
// Constructible is the wider test: denying it rules out an explicit ShownText(s) as well as a
// silent conversion.
static_assert(!std::is_constructible_v<ShownText, std::string>);
// A literal passes above as an array of known size; once decayed to a pointer it is refused.
static_assert(!std::is_constructible_v<ShownText, const char*>);
static_assert(!std::is_constructible_v<ShownText, std::string_view>);

namespace showntexttest {

// Right-to-left override, first-strong isolate and the closer of an isolate.
const std::string rlo = "\u202E", fsi = "\u2068", pdi = "\u2069";

TEST(ShownText, EachPartTakesItsStep) {
    struct Case {
        const char* what;
        ShownText made;
        std::string expected;
    };
    const std::string longName(2000, 'a');
    // In the override row the bell becomes U+FFFD before pdi closes the isolate, so " · D 20:4L"
    // stands outside it.
    const Case cases[] = {
        {"plain words and names stay as they are", ShownText::name("Amp 01") + " · " + ShownText::name("D 20:4L"),
         "Amp 01 · D 20:4L"},
        {"an override ends with its name, the model after it keeps its order",
         ShownText::name("Amp" + rlo + "01 pmA\a") + " · " + ShownText::name("D 20:4L"),
         fsi + "Amp" + rlo + "01 pmA\uFFFD" + pdi + " · D 20:4L"},
        {"a long name is kept whole: the view cuts it", ShownText::name(longName), longName},
        {"a file name loses its override and keeps both ends", ShownText::fileName("junk-" + rlo + "gfc.exe"),
         "junk-gfc.exe"},
        {"a log line keeps its tabs, not its escapes", ShownText::logLine("12:00\t\x1B[2Jx"), "12:00\t\uFFFD[2Jx"},
        {"lines keep their breaks, each line isolated on its own",
         ShownText::lines("a" + rlo + "b\nc"), fsi + "a" + rlo + "b" + pdi + "\nc"},
        {"worded text is guarded", ShownText::worded("x " + rlo + "yz\a"), "x yz\uFFFD"},
        {"numbers and joins", ShownText::joined({ShownText::number(3), "of", ShownText::number(12)}, " "), "3 of 12"},
        {"a sentence shows as it reads", ShownText(Sentence("Show ") + Sentence::name("B\a")), "Show B\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.made.text(), c.expected) << c.what;
}

}  // namespace showntexttest
