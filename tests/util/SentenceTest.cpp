/*
 * Checks how names from outside are put into sentences without upsetting the text around them.
 * Compile-time checks close the direct ways in; the tests then build sentences from literals,
 * names, file names, numbers and already worded text. The results are read in two forms: text(),
 * guarded for showing, and copied(), which gives names back close to how they were read.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "util/Sentence.h"

using rigmere::Sentence;

// A name can reach a Sentence only through a step: our own words are string
// literals, and nothing else converts. An alert, a panel or a menu item made
// from a raw name does not compile.
static_assert(std::is_convertible_v<const char (&)[6], Sentence>);
static_assert(!std::is_constructible_v<Sentence, std::string>);
static_assert(!std::is_constructible_v<Sentence, std::string_view>);
// Refusing a plain pointer matters as well: a literal arrives as an array, while the c_str() of a
// raw name would come in here.
static_assert(!std::is_constructible_v<Sentence, const char*>);
static_assert(!std::is_convertible_v<std::string, Sentence>);

namespace sentencetest {

// Right-to-left override, first-strong isolate, the closer of an isolate, and left-to-right
// isolate. An isolate's closer also ends an override opened inside it, so the expected texts need
// no separate closer for rlo.
const std::string rlo = "\u202E", fsi = "\u2068", pdi = "\u2069", lri = "\u2066";

TEST(Sentence, NamesAreIsolatedAndCutWhereTheyStand) {
    struct Case {
        const char* what;
        Sentence made;
        std::string expected;
    };
    const std::string longName(300, 'a');
    // Names with direction characters are wrapped in fsi and pdi; Stage Box and the long name go
    // bare. In the third case the stray pdi goes, then two are added: one closes lri, the other
    // the wrap. The ellipsis comes on top of the 200 characters.
    const Case cases[] = {
        {"plain words and a plain name stay as they are", Sentence("Show ") + Sentence::name("Stage Box"),
         "Show Stage Box"},
        {"an override ends with its name, the words after it keep their order",
         Sentence("These notes are for ") + Sentence::name("Other " + rlo + "worht\a Show") + Sentence(", not this."),
         "These notes are for " + fsi + "Other " + rlo + "worht\uFFFD Show" + pdi + ", not this."},
        {"a closer of nothing in the name is left out, an opener left open is closed",
         Sentence::name("a" + pdi + "-" + rlo + "b" + lri), fsi + "a-" + rlo + "b" + lri + pdi + pdi},
        {"a long name is cut after 200 characters", Sentence::name(longName),
         std::string(200, 'a') + "\u2026"},
        {"a line break in a name does not break the sentence", Sentence::name("two\nlines\u2028"),
         "two\uFFFDlines\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.made.text(), c.expected) << c.what;
}

TEST(Sentence, FileNamesLoseTheirOverridesAndKeepBothEnds) {
    EXPECT_EQ((Sentence::fileName("junk-" + rlo + "gfc.exe") + Sentence(" holds no notes.")).text(),
              "junk-gfc.exe holds no notes.");
    // The limit of 20 includes the ellipsis: 10 characters in front, 1, and 9 at the end, so the
    // extension stays visible.
    const Sentence cut = Sentence::fileName(std::string(100, 'x') + ".json", 20);
    EXPECT_EQ(cut.text(), std::string(10, 'x') + "\u2026" + "xxxx.json");
}

// A copy of a sentence is made beside it from each name as read: the name's
// own isolates and overrides, a file name's too, and every character of it
// (U+2065, U+FFF0), each control as the U+FFFD shown for it; our words as
// they are. A sentence worded elsewhere gives its text less the wraps.
TEST(Sentence, CopiesAreMadeFromTheNamesAsRead) {
    // A right-to-left letter, enough on its own for text() to wrap a name.
    const std::string hebrew = "\u05DE";
    struct Case {
        const char* what;
        Sentence made;
        std::string copied;
    };
    // Uncut names come back with their own direction characters, even a closer that text() drops.
    // Cut ones come back as shown, so the override before .json is gone.
    const Case cases[] = {
        {"a file's name with isolates of its own", Sentence("The document \u201C") +
             Sentence::fileName("R" + pdi + "B " + fsi + hebrew + pdi + ".cca") + Sentence("\u201D could not be opened."),
         "The document \u201CR" + pdi + "B " + fsi + hebrew + pdi + ".cca\u201D could not be opened."},
        {"a file's name with an override and a control", Sentence::fileName("junk-" + rlo + "gfc\a.exe"),
         "junk-" + rlo + "gfc\uFFFD.exe"},
        {"a file's name cut for showing, as cut", Sentence::fileName(std::string(100, 'x') + rlo + ".json", 20),
         std::string(10, 'x') + "\u2026" + "xxxx.json"},
        {"a name with a closer of nothing and an isolate left open",
         Sentence("For ") + Sentence::name("a" + pdi + "-" + rlo + "b" + lri) + Sentence("."),
         "For a" + pdi + "-" + rlo + "b" + lri + "."},
        {"a name holding U+2065 and U+FFF0", Sentence::name("FOH\u2065Con\uFFF0sole " + hebrew),
         "FOH\u2065Con\uFFF0sole " + hebrew},
        {"a long name, cut as shown", Sentence::name(std::string(300, 'a') + pdi), std::string(200, 'a') + "\u2026"},
        {"a number", Sentence::number(-12), "-12"},
        {"a sentence worded elsewhere, without its wraps", Sentence::worded("x " + fsi + hebrew + pdi + " y"),
         "x " + hebrew + " y"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.made.copied(), c.copied) << c.what;
    const Sentence joined = Sentence::joined({Sentence::name(hebrew + pdi), Sentence("b")}, Sentence(", "));
    EXPECT_EQ(joined.copied(), hebrew + pdi + ", b");
    // The two strings differ by the fsi alone, but the pdi is not the same one: the copy has the
    // name's own, while text() dropped that and closed its wrap.
    EXPECT_EQ(joined.text(), fsi + hebrew + pdi + ", b");
}

TEST(Sentence, WordedSentencesAreGuarded) {
    struct Case {
        const char* what;
        std::string worded;
        std::string expected;
    };
    // Unlike in a name, a newline stays. Isolates are closed line by line: the first before the
    // break, and the second line, with lri and fsi open, gets two closers at its end.
    const Case cases[] = {
        {"a sentence of ours stays as it is", "Could not write \u201Cx.csv\u201D: no space.\n\nTry again.",
         "Could not write \u201Cx.csv\u201D: no space.\n\nTry again."},
        {"controls and separators show as a replacement, a tab stays", "a\a\tb\u0085c\u2028", "a\uFFFD\tb\uFFFDc\uFFFD"},
        {"an override outside any isolate is left out", "x " + rlo + "yz", "x yz"},
        {"an isolated override stays, closed with its isolate", "x " + fsi + rlo + "yz" + pdi + " w",
         "x " + fsi + rlo + "yz" + pdi + " w"},
        {"an isolate left open is closed where its line ends", fsi + "a\nb" + lri + "c" + fsi + "d",
         fsi + "a" + pdi + "\nb" + lri + "c" + fsi + "d" + pdi + pdi},
        {"a closer of nothing is left out", pdi + "a\u202C", "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sentence::worded(c.worded).text(), c.expected) << c.what;
    // The ellipsis is added to the 3 characters, not counted among them.
    EXPECT_EQ(Sentence::worded("abcdef", 3).text(), "abc\u2026");
    // An exception's message is guarded like worded text, so its override is dropped.
    EXPECT_EQ(Sentence::of(std::runtime_error("bad " + rlo + "x")).text(), "bad x");
}

TEST(Sentence, JoinsAndNumbers) {
    EXPECT_EQ(Sentence::joined({Sentence("a"), Sentence::number(12), Sentence::name("b")}, Sentence(", ")).text(),
              "a, 12, b");
    EXPECT_TRUE(Sentence().empty());
    EXPECT_EQ(Sentence("x"), Sentence("x"));
}

}  // namespace sentencetest
