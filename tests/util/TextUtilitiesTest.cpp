#include <gtest/gtest.h>

#include "util/CanonicalJson.h"
#include "util/CanonicalJsonWriter.h"
#include "util/Csv.h"
#include "util/Fold.h"
#include "util/NaturalOrder.h"
#include "util/Numbers.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "util/ShownText.h"
#include "util/TerminalText.h"
#include "util/Text.h"
#include "util/Time.h"
#include "util/Utf8.h"
#include "console/CFormat.h"

#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <sstream>

using namespace rigmere;

TEST(Utf8, RepairReplacesEachBadSequence) {
    EXPECT_EQ(utf8::repair("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(utf8::repair("\xC3"), "\xEF\xBF\xBD");            // truncated sequence
    EXPECT_EQ(utf8::repair("\xE2\x82x"), "\xEF\xBF\xBDx");      // one replacement per broken sequence
    EXPECT_EQ(utf8::repair("\x80\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // stray continuation bytes
    EXPECT_EQ(utf8::repair("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
    EXPECT_EQ(utf8::repair("caf\xC3\xA9"), "caf\xC3\xA9");
}

TEST(Text, TrimSetsDifferOnLineBreaks) {
    EXPECT_EQ(text::trimWhitespace("\u00A0 a b\t"), "a b");
    EXPECT_EQ(text::trimWhitespace("\na\n"), "\na\n");
    EXPECT_EQ(text::trimWhitespaceAndNewlines("\r\n a \u2028"), "a");
    EXPECT_EQ(text::trimWhitespaceAndNewlines("   "), "");
}

TEST(Text, FullUpperCasing) {
    EXPECT_EQ(text::upper("straße"), "STRASSE");
    EXPECT_EQ(text::upper("élan"), "ÉLAN");
    EXPECT_EQ(text::capitalizedWords("STATIC IP\tmode"), "Static Ip\tMode");
}

TEST(Fold, FindsAcrossCaseAndDiacriticsAndMapsBack) {
    std::string original = "Bühne Élan";
    FoldedText folded(original);
    auto range = folded.find(fold("ELAN"));
    ASSERT_TRUE(range);
    EXPECT_EQ(original.substr(range->begin, range->end - range->begin), "Élan");
    // A decomposed accent stays with its letter.
    std::string decomposed = "Cafe\xCC\x81 bar";
    auto r2 = FoldedText(decomposed).find("cafe");
    ASSERT_TRUE(r2);
    EXPECT_EQ(decomposed.substr(r2->begin, r2->end - r2->begin), "Cafe\xCC\x81");
    EXPECT_FALSE(folded.find(""));
    EXPECT_TRUE(containsFolded("STRASSE", "straße"));
}

// A search compares letters: the bidirectional controls of a name, and the
// isolates a window wrapped it in when it was copied, fold to nothing on
// either side, and a match maps back to the letters alone.
TEST(Fold, LeavesOutBidirectionalControls) {
    EXPECT_EQ(fold("\u2068\u05DE\u05D2\u05D1\u05E8 FOH\u2069"), "\u05DE\u05D2\u05D1\u05E8 foh");
    EXPECT_EQ(fold("a\u202Eb\u202C\u200Ec\u200F\u061Cd\u2066e\u2067f\u2069"), "abcdef");
    EXPECT_TRUE(containsFolded("Stage \u2069Left", "\u2068STAGE LEFT\u2069"));
    const std::string name = "Amp \u202EHOF\u2066";
    const auto range = FoldedText(name).find(fold("\u2068amp \u202Ehof\u2066\u2069\u2069"));
    ASSERT_TRUE(range);
    EXPECT_EQ(name.substr(range->begin, range->end - range->begin), "Amp \u202EHOF");
    // A query of nothing but marks finds nothing.
    EXPECT_FALSE(FoldedText(name).find(fold("\u2068\u2069")));
}

TEST(NaturalOrder, DigitsByValueCaseInsensitive) {
    EXPECT_LT(naturalCompare("Stage 2", "Stage 10"), 0);
    EXPECT_EQ(naturalCompare("stage", "STAGE"), 0);
    EXPECT_LT(naturalCompare("e", "é"), 0);
    EXPECT_LT(naturalCompare("é", "f"), 0);
    EXPECT_LT(naturalCompare("a", "ab"), 0);
    EXPECT_EQ(naturalCompare("ch007", "ch7"), 0);
}

TEST(Numbers, StrictParsing) {
    EXPECT_EQ(numbers::parseInt("-12"), -12);
    for (const char* bad : {"", " 1", "1 ", "0x1", "+", "99999999999999999999"}) EXPECT_FALSE(numbers::parseInt(bad)) << bad;
    EXPECT_EQ(numbers::parseDouble("1e3"), 1000.0);
    for (const char* bad : {"nan", "inf", " 1", ".", "1e", "0x10"}) EXPECT_FALSE(numbers::parseDouble(bad)) << bad;
    EXPECT_EQ(numbers::shortest(0.0001), "0.0001");
    EXPECT_EQ(numbers::shortest(2), "2.0");
    EXPECT_EQ(numbers::shortest(-3.5), "-3.5");
}

// The windowed program runs in the user's locale; a comma for a decimal mark
// there must not change what a file's numbers read or print as.
TEST(Numbers, DecimalPointWhateverTheLocale) {
    locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (!german) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/bootstrap installs locales-all)";
    const locale_t previous = uselocale(german);
    EXPECT_EQ(numbers::parseDouble("1.5"), 1.5);
    EXPECT_EQ(numbers::parseDouble("-2.25e1"), -22.5);
    EXPECT_EQ(console::cformat("%.1f kHz", 1.25), "1.2 kHz");
    EXPECT_EQ(console::cformat("%.2f", 0.5), "0.50");
    uselocale(previous);
    freelocale(german);
}

TEST(Csv, QuotingRules) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"plain", "plain"}, {"", ""}, {"a b", "a b"}, {" lead", "\" lead\""}, {"trail ", "\"trail \""},
        {"\"", "\"\"\"\""}, {"a,b", "\"a,b\""}, {"l1\nl2", "\"l1\nl2\""}, {"=1+2\t", "=1+2\t"}, {"007", "007"},
    };
    for (auto& c : cases) EXPECT_EQ(CSV::escape(c.in), c.out) << c.in;
    EXPECT_EQ(CSV::document({"A", "B"}, {}), "\xEF\xBB\xBF" "A,B\r\n");
    EXPECT_EQ(CSV::document({"A"}, {{"x\ny"}}), "\xEF\xBB\xBF" "A\r\n\"x\ny\"\r\n");
}

TEST(CanonicalJson, FixedForm) {
    nlohmann::json v = {{"b", {1, 2}}, {"a", "x/y\u00e9\n"}, {"c", nlohmann::json::object()}, {"d", nlohmann::json::array()},
                        {"e", nullptr}};
    EXPECT_EQ(CanonicalJson::write(v),
              "{\n  \"a\" : \"x\\/y\u00e9\\n\",\n  \"b\" : [\n    1,\n    2\n  ],\n  \"c\" : {},\n  \"d\" : [],\n  \"e\" : null\n}");
}

// The writer that dumps write with gives the canonical form byte for byte,
// whether it keeps the text or hands it to a stream in pieces.
TEST(CanonicalJson, WriterGivesTheFixedForm) {
    std::string control = "q\" b\\ s/ \b\f\n\r\t \x01\x1F \x7F \u00e9";
    nlohmann::json tree = {{"a", control}, {"b", {1, -2, nlohmann::json::array(), nlohmann::json::object()}},
                           {"c", {{"x", nullptr}, {"y", {{"z", "deep"}}}}}, {"d", nlohmann::json::array()}};
    auto write = [&](CanonicalJson::Writer& w) {
        w.beginObject();
        w.key("a");
        w.value(control);
        w.key("b");
        w.beginArray();
        w.value(int64_t{1});
        w.value(int64_t{-2});
        w.beginArray();
        w.endArray();
        w.beginObject();
        w.endObject();
        w.endArray();
        w.key("c");
        w.beginObject();
        w.key("x");
        w.value(std::optional<std::string>());
        w.key("y");
        w.beginObject();
        w.key("z");
        w.value(std::optional<std::string>("deep"));
        w.endObject();
        w.endObject();
        w.key("d");
        w.beginArray();
        w.endArray();
        w.endObject();
    };
    CanonicalJson::Writer kept;
    write(kept);
    EXPECT_EQ(kept.take(), CanonicalJson::write(tree));

    // Large enough to be handed on in several pieces.
    nlohmann::json many = nlohmann::json::array();
    std::ostringstream stream;
    CanonicalJson::Writer streamed(stream);
    streamed.beginArray();
    for (int64_t i = 0; i < 20000; ++i) {
        many.push_back({{"i", i}});
        streamed.beginObject();
        streamed.key("i");
        streamed.value(i);
        streamed.endObject();
    }
    streamed.endArray();
    streamed.finish();
    EXPECT_EQ(stream.str(), CanonicalJson::write(many));
}

TEST(Time, FormatsAndParsesInLocalZone) {
    // Tests run with TZ=Europe/Berlin.
    Instant summer = Instant::fromMillis(1751364000123);  // 2025-07-01 10:00:00.123 UTC
    EXPECT_EQ(time::format(summer, "yyyy-MM-dd HH:mm:ss.SSS"), "2025-07-01 12:00:00.123");
    EXPECT_EQ(time::format(summer, "d MMM yyyy 'at' h:mm a", true), "1 Jul 2025 at 10:00 AM");
    auto back = time::parse("2025-07-01 12:00:00.123", "yyyy-MM-dd HH:mm:ss.SSS");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, summer);
    EXPECT_FALSE(time::parse("2025-07-01x", "yyyy-MM-dd"));
    EXPECT_EQ(Instant::fromMillis(-1).millis(), -1);
}

// Looking the offset up once an hour gives what asking the zone every time
// gives, across changes of offset by an hour and by half an hour.
TEST(Time, LocalTimesAgreeWithTheZone) {
    struct Zone {
        const char* tz;
        CivilTime from;
    };
    const Zone zones[] = {{"Europe/Berlin", CivilTime{2024, 3, 30}}, {"Europe/Berlin", CivilTime{2024, 10, 26}},
                          {"Australia/Lord_Howe", CivilTime{2024, 4, 6}}, {"Australia/Lord_Howe", CivilTime{2024, 10, 5}}};
    const char* was = std::getenv("TZ");
    std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    for (const Zone& zone : zones) {
        setenv("TZ", zone.tz, 1);
        tzset();
        time::LocalTimes localTimes;
        Instant start = *time::fromUtc(zone.from);
        for (int64_t step = 0; step < 2 * 24 * 3600; step += 433) {
            CivilTime civil = time::toUtc(Instant{start.micros + step * 1'000'000 + 250'000});
            auto expected = time::fromLocal(civil);
            EXPECT_EQ(localTimes.instant(civil), expected) << zone.tz << " " << time::format(civil, "yyyy-MM-dd HH:mm:ss");
        }
    }
    if (saved) setenv("TZ", saved->c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(Utf8, GraphemePrefixNeverSplitsACharacter) {
    const std::string e = "e\u0301";
    EXPECT_EQ(utf8::graphemePrefix("abc", 2), "ab");
    EXPECT_EQ(utf8::graphemePrefix("abc", 3), "abc");
    EXPECT_EQ(utf8::graphemePrefix("abc", 9), "abc");
    EXPECT_EQ(utf8::graphemePrefix("abc", 0), "");
    EXPECT_EQ(utf8::graphemePrefix(e + e + "x", 1), e);
    EXPECT_EQ(utf8::graphemePrefix("\u00E9t\u00E9", 2), "\u00E9t");
    EXPECT_EQ(utf8::graphemePrefix("", 3), "");
}

TEST(TextUtilities, QuotedFileTextIsBoundedPrintableAndKeepsItsOrder) {
    using rigmere::text::quotedFileText;
    const struct {
        std::string text, expected;
    } cases[] = {
        {"HMS-4X", "HMS-4X"},
        {"", ""},
        {std::string("A\0B\x7f" "C\xc2\x85" "D", 8), "A\uFFFDB\uFFFDC\uFFFDD"},
        {"bad\xff", "bad\uFFFD"},
        {"A\u2028B\u2029C", "A\uFFFDB\uFFFDC"},
        {"FOH \u202Egnp.exe", "FOH gnp.exe"},
        {"\u2067x\u2069\u200F", "x"},
        {std::string(200, 'x'), std::string(200, 'x')},
        {std::string(201, 'x'), std::string(200, 'x') + "\u2026"},
        {std::string(200, 'x') + "\u202E", std::string(200, 'x')},
        // Characters are counted, not bytes: 250 two-byte letters give 200 of them.
        {[] { std::string s; for (int i = 0; i < 250; ++i) s += "\u00E9"; return s; }(),
         [] { std::string s; for (int i = 0; i < 200; ++i) s += "\u00E9"; return s + "\u2026"; }()},
    };
    for (const auto& c : cases) EXPECT_EQ(quotedFileText(c.text), c.expected) << c.text;
    EXPECT_EQ(quotedFileText("abcdef", 3), "abc\u2026");
}

TEST(TextUtilities, ShownFileTextReplacesControlsAndIsolatesRightToLeftText) {
    using rigmere::text::shownFileText;
    const std::string shalom = "\u05E9\u05DC\u05D5\u05DD";
    const struct {
        const char* what;
        std::string text, expected;
    } cases[] = {
        {"plain", "FOH 1", "FOH 1"},
        {"empty", "", ""},
        {"Latin letters and marks", "Caf\u00E9 \u00BB 3", "Caf\u00E9 \u00BB 3"},
        {"byte order mark is no form", "\uFEFFA", "\uFEFFA"},
        {"BEL", "Main\aStage", "Main\uFFFDStage"},
        {"C0 controls, tab and line feed", std::string("a\0b\x1B" "c\td\ne\r", 10), "a\uFFFDb\uFFFDc\uFFFDd\uFFFDe\uFFFD"},
        {"DEL and C1", "x\x7F" "y\u0085z\u009F", "x\uFFFDy\uFFFDz\uFFFD"},
        {"line and paragraph separators", "one\u2028two\u2029", "one\uFFFDtwo\uFFFD"},
        {"ill-formed bytes", "bad\xFF\xE2\x81 end\xC3", "bad\uFFFD\uFFFD end\uFFFD"},
        {"encoded surrogate", "s\xED\xA0\x80", "s\uFFFD\uFFFD\uFFFD"},
        {"override", "1 \u202Egnp.exe", "\u20681 \u202Egnp.exe\u2069"},
        // The text's own isolates stay inside the wrap: one left open is
        // closed, a closer of nothing is left out.
        {"isolate left open, closed inside the wrap", "a\u2066b", "\u2068a\u2066b\u2069\u2069"},
        {"isolates closed by the text kept", "a\u2067b\u2069c\u2068d\u2066e\u2069\u2069",
         "\u2068a\u2067b\u2069c\u2068d\u2066e\u2069\u2069\u2069"},
        {"a closer of nothing is left out, so the override stays in the wrap", "a\u2069\u202Eevil",
         "\u2068a\u202Eevil\u2069"},
        {"closers beyond the text's own isolates are left out", "\u2066a\u2069\u2069b\u2069",
         "\u2068\u2066a\u2069b\u2069"},
        // No code point is the step's own: what it changed is kept beside
        // the text (copiedFileText), never written into it.
        {"U+2065 and U+FFF0 are a name's characters as any other", "FOH\u2065Con\uFFF0sole",
         "FOH\u2065Con\uFFF0sole"},
        {"and stay so inside a wrap", "\u2066a\u2065\uFFF0", "\u2068\u2066a\u2065\uFFF0\u2069\u2069"},
        {"Arabic letter mark", "a\u061Cb", "\u2068a\u061Cb\u2069"},
        {"Hebrew", shalom, "\u2068" + shalom + "\u2069"},
        {"Hebrew among Latin and digits", "Desk " + shalom + " 2", "\u2068Desk " + shalom + " 2\u2069"},
        {"Arabic", "\u0645\u0631\u062D\u0628\u0627", "\u2068\u0645\u0631\u062D\u0628\u0627\u2069"},
        {"Syriac, Thaana, N'Ko", "\u0710\u0780\u07CA", "\u2068\u0710\u0780\u07CA\u2069"},
        {"presentation forms", "\uFB1D\uFB50\uFE70\uFEFC", "\u2068\uFB1D\uFB50\uFE70\uFEFC\u2069"},
        {"Adlam, past the BMP", "\U0001E900", "\u2068\U0001E900\u2069"},
        {"Hebrew and BEL", shalom + "\a", "\u2068" + shalom + "\uFFFD\u2069"},
        {"override, DEL and an ill-formed tail", "\u202E\x7F\xE2", "\u2068\u202E\uFFFD\uFFFD\u2069"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownFileText(c.text), c.expected) << c.what;
    // The older name composes the same text.
    EXPECT_EQ(rigmere::text::isolated("1\a" + shalom), shownFileText("1\a" + shalom));
}

// A text composed through the step already passes as it is: wrapped again,
// a title's model and place would stand inside the isolate its name's
// direction sets. Anything else takes the step.
TEST(TextUtilities, ShownOnceLeavesATextThroughTheStepAsItIs) {
    using rigmere::text::shownFileText;
    using rigmere::text::shownOnce;
    const std::string shalom = "\u05E9\u05DC\u05D5\u05DD";
    const std::string title = shownFileText("Amp\u202E01 pmA\a") + " \u00B7 " + shownFileText(shalom) + " \u00B7 1 of 2";
    const struct {
        const char* what;
        std::string text, expected;
    } cases[] = {
        {"plain", "FOH 1", "FOH 1"},
        {"a title of isolated parts", title, title},
        {"a replacement character written by the step", "a\uFFFDb", "a\uFFFDb"},
        {"an override outside any isolate", "a\u202Eb", shownFileText("a\u202Eb")},
        {"Hebrew outside any isolate", "x " + shalom, shownFileText("x " + shalom)},
        {"a mark outside any isolate", "a\u200Fb", shownFileText("a\u200Fb")},
        {"an isolate left open", "\u2068a\u202Eb", shownFileText("\u2068a\u202Eb")},
        {"a closer of nothing", "a\u2069\u202Eb", shownFileText("a\u2069\u202Eb")},
        {"a control inside an isolate", "\u2068a\ab\u2069", shownFileText("\u2068a\ab\u2069")},
        {"an ill-formed byte", "a\xFF" "b", shownFileText("a\xFF" "b")},
    };
    for (const auto& c : cases) EXPECT_EQ(shownOnce(c.text), c.expected) << c.what;
}

// A text shown where no copy was kept beside it (a label an index worded of
// names through the step) leaves a window without the wraps the step added,
// whole or in the part a selection holds, nested too; an override and the
// name's left-to-right and right-to-left isolates stay as they were shown,
// and a name whose own isolates the step changed comes back as read.
TEST(TextUtilities, UnisolatedGivesBackTheNamesOwnTextAsShown) {
    using rigmere::text::shownFileText;
    using rigmere::text::unisolated;
    const std::string hebrew = "\u05DE\u05D2\u05D1\u05E8 FOH";
    const std::string title = shownFileText(hebrew) + " \u00B7 " + shownFileText("Amp\u202E01") + " \u00B7 2 of 3";
    const struct {
        const char* what;
        std::string shown, copied;
    } cases[] = {
        {"plain", "FOH 1", "FOH 1"},
        {"empty", "", ""},
        {"a right-to-left name", shownFileText(hebrew), hebrew},
        {"a title of several wrapped names", title, hebrew + " \u00B7 Amp\u202E01 \u00B7 2 of 3"},
        {"an override stays, its wrap goes", shownFileText("1 \u202Egnp.exe"), "1 \u202Egnp.exe"},
        {"the name's own isolates stay, its first-strong one too", shownFileText("a\u2067b\u2069c\u2068d\u2069"),
         "a\u2067b\u2069c\u2068d\u2069"},
        {"a wrap within a wrap", "\u2068" + shownFileText(hebrew) + " \u00B7 1 of 2\u2069", hebrew + " \u00B7 1 of 2"},
        {"an isolate the name left open stays open, the step's closer goes", shownFileText("a\u2066b"), "a\u2066b"},
        {"a stray closer of the name's comes back in its place", "x " + shownFileText("Stage \u2069Left \u05D0") + " y",
         "x Stage \u2069Left \u05D0 y"},
        {"characters no wrap is made of stay", "\u2065b\uFFF0c", "\u2065b\uFFF0c"},
        {"replacement characters stay", shownFileText("\u05D0\ab"), "\u05D0\uFFFDb"},
        {"a selection without the wrap's closer", "x \u2068" + hebrew, "x " + hebrew},
        {"a selection without the wrap's opener", hebrew + "\u2069 \u00B7 2", hebrew + " \u00B7 2"},
        {"a selection of the name's own isolate without its opener", "b\u2069c\u2069", "bc"},
        {"an isolate of our own words that is no wrap stays", "\u2067x\u2069 y", "\u2067x\u2069 y"},
        {"ill-formed bytes as they are", "\u2068a\xFF\u2069", "a\xFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(unisolated(c.shown), c.copied) << c.what;
}

// A name copied out of a window is the name: whatever isolates of its own
// it holds (one it begins with, one it leaves open, a closer of nothing,
// isolates within isolates) and whatever characters (U+2065, U+FFF0), alone
// or among our words and other names, each control as the U+FFFD shown for
// it. What is shown and printed holds none of what a copy is made from.
TEST(TextUtilities, CopiesGiveBackEveryNamesOwnCharactersAndShownTextHoldsNoneOfTheirs) {
    using rigmere::ShownText;
    using rigmere::text::shownFileText;
    const std::string hebrew = "\u05DE\u05D2\u05D1\u05E8";
    const struct {
        const char* what;
        std::string name, copied;
    } names[] = {
        {"right to left", hebrew + " FOH", hebrew + " FOH"},
        {"a closer of nothing", "FOH\u2069 Console", "FOH\u2069 Console"},
        {"a closer of nothing between letters", "Rack\u2069" "B", "Rack\u2069" "B"},
        {"beginning with its own right-to-left isolate, left open", "\u2067" + hebrew + " 2", "\u2067" + hebrew + " 2"},
        {"beginning with its own first-strong isolate", "\u2068" + hebrew + "\u2069 FOH", "\u2068" + hebrew + "\u2069 FOH"},
        {"isolates within isolates, one left open", "\u2066a\u2068b\u2067c\u2069\u2069d\u2068e",
         "\u2066a\u2068b\u2067c\u2069\u2069d\u2068e"},
        {"closers of nothing around an override", "\u2069\u202Eevil\u2069\u2069", "\u2069\u202Eevil\u2069\u2069"},
        {"U+2065, which the step once wrote as a mark", "FOH\u2065Console", "FOH\u2065Console"},
        {"U+FFF0, which the step once wrote as a mark", "FOH\uFFF0Console", "FOH\uFFF0Console"},
        {"both after isolates of its own", "\u2068\u2065" + hebrew + "\u2069\u2065\uFFF0", "\u2068\u2065" + hebrew + "\u2069\u2065\uFFF0"},
        {"controls and separators, as shown", "Main\tStage\a\u2028\u0085", "Main\uFFFDStage\uFFFD\uFFFD\uFFFD"},
        {"an ill-formed byte, as shown", "bad\xFF" "end", "bad\uFFFDend"},
    };
    for (const auto& n : names) {
        const ShownText shown = ShownText::name(n.name);
        EXPECT_EQ(shown.text(), shownFileText(n.name)) << n.what;
        EXPECT_EQ(shown.copied(), n.copied) << n.what;
        // Among our words and another name.
        const ShownText title = shown + " \u00B7 " + ShownText::name(hebrew) + " \u00B7 1 of 2";
        EXPECT_EQ(title.copied(), n.copied + " \u00B7 " + hebrew + " \u00B7 1 of 2") << n.what;
        EXPECT_EQ(title.text(), shown.text() + " \u00B7 \u2068" + hebrew + "\u2069 \u00B7 1 of 2") << n.what;
    }
    // A log's row keeps its tabs in the copy as on screen; a file's lines
    // are joined by line feeds in both.
    EXPECT_EQ(ShownText::logLine("a\tb\a" + hebrew).copied(), "a\tb\uFFFD" + hebrew);
    EXPECT_EQ(ShownText::lines("a\u2069\r\n" + hebrew + "\rc\a").copied(), "a\u2069\n" + hebrew + "\nc\uFFFD");
}

// A file's name where it stands for the file: never another name (an override
// would show "bad-\u202Edenepo.xml" as "bad-lmx.opened"), never two lines or a
// box, and a name too long for a menu keeps its start and its extension.
TEST(TextUtilities, ShownFileNameDropsOverridesMarksControlsAndCutsInTheMiddle) {
    using rigmere::text::shownFileName;
    const std::string shalom = "\u05E9\u05DC\u05D5\u05DD";
    const std::string longName = std::string(120, 'a') + std::string(107, 'z') + ".xml";  // 231 characters
    const struct {
        const char* what;
        std::string name, expected;
    } cases[] = {
        {"plain", "festival-stage.xml", "festival-stage.xml"},
        {"empty", "", ""},
        {"override", "bad-\u202Edenepo.xml", "bad-denepo.xml"},
        {"BEL and ESC", "Sub\aAmp\x1B[31m.xml", "Sub\uFFFDAmp\uFFFD[31m.xml"},
        {"line feed", "two\nlines.xml", "two\uFFFDlines.xml"},
        {"BEL, line feed and override", "nm\abel\nlf\u202Eevil.ses", "nm\uFFFDbel\uFFFDlfevil.ses"},
        {"tab, DEL, C1 and a separator", "a\tb\x7F" "c\u0085d\u2028.xml", "a\uFFFDb\uFFFDc\uFFFDd\uFFFD.xml"},
        {"Hebrew stays, isolated", shalom + ".xml", "\u2068" + shalom + ".xml\u2069"},
        {"Hebrew with an override", shalom + "\u202E.xml", "\u2068" + shalom + ".xml\u2069"},
        {"at the limit, whole", std::string(80, 'n'), std::string(80, 'n')},
        {"231 characters", longName, std::string(40, 'a') + "\u2026" + std::string(35, 'z') + ".xml"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownFileName(c.name), c.expected) << c.what;
    // A cut never splits a letter from its accent, and keeps 80 characters.
    const std::string accented = std::string(50, 'x') + "e\u0301" + std::string(50, 'y') + "e\u0301.txt";
    const std::string cut = shownFileName(accented);
    EXPECT_EQ(rigmere::utf8::graphemeCount(cut), 80u);
    EXPECT_EQ(cut, std::string(40, 'x') + "\u2026" + std::string(34, 'y') + "e\u0301.txt");
    EXPECT_EQ(shownFileName(std::string(39, 'x') + "e\u0301" + std::string(60, 'y')),
              std::string(39, 'x') + "e\u0301\u2026" + std::string(39, 'y'));
    // A long right-to-left name is cut before it is isolated, so the closing
    // mark stays.
    std::string hebrew;
    for (int i = 0; i < 30; ++i) hebrew += shalom;
    const std::string shownHebrew = shownFileName(hebrew);
    EXPECT_EQ(shownHebrew.rfind("\u2068", 0), 0u);
    EXPECT_EQ(shownHebrew.substr(shownHebrew.size() - 3), "\u2069");
    EXPECT_NE(shownHebrew.find("\u2026"), std::string::npos);
    // A path's folder is shown whole when asked.
    EXPECT_EQ(shownFileName(std::string(100, 'd') + "/\a", std::string::npos), std::string(100, 'd') + "/\uFFFD");
}

// A log line keeps its tabs and a text of lines keeps its line breaks; every
// other control shows as in a label, and each line is a label of its own.
TEST(TextUtilities, LogLinesKeepTabsAndTextsOfLinesKeepTheirBreaks) {
    using rigmere::text::shownFileLines;
    using rigmere::text::shownLogLine;
    const std::string shalom = "\u05E9\u05DC\u05D5\u05DD";
    const struct {
        const char* what;
        std::string text, logLine, lines;
    } cases[] = {
        {"plain", "GPO 1 closed", "GPO 1 closed", "GPO 1 closed"},
        {"empty", "", "", ""},
        {"tab and bell", "port\t3\a", "port\t3\uFFFD", "port\uFFFD3\uFFFD"},
        {"line ends", "one\ntwo\r\nthree\rfour", "one\uFFFDtwo\uFFFD\uFFFDthree\uFFFDfour",
         "one\ntwo\nthree\nfour"},
        {"blank lines and a last break", "\n\nend\n", "\uFFFD\uFFFDend\uFFFD", "\n\nend\n"},
        {"DEL, NEL, CSI and separators", "a\x7F" "b\u0085c\u009Bd\u2028e", "a\uFFFDb\uFFFDc\uFFFDd\uFFFDe",
         "a\uFFFDb\uFFFDc\uFFFDd\uFFFDe"},
        {"right to left on one line of two", "Desk\n" + shalom + " 2", "\u2068Desk\uFFFD" + shalom + " 2\u2069",
         "Desk\n\u2068" + shalom + " 2\u2069"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownLogLine(c.text), c.logLine) << c.what;
        EXPECT_EQ(shownFileLines(c.text), c.lines) << c.what;
    }
}

// What the command line prints about a file: whatever a terminal would act
// on is written out visibly, everything else is left as it is.
TEST(TextUtilities, TerminalTextEscapesWhatATerminalWouldActOn) {
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text and other scripts", "Stage Rack 1 \u00B7 \u05E9\u05DC\u05D5\u05DD \u2192 \u65E5\u672C.xml",
         "Stage Rack 1 \u00B7 \u05E9\u05DC\u05D5\u05DD \u2192 \u65E5\u672C.xml"},
        {"a title sequence", "y-\x1B]0;pwned\x07.ses", R"(y-\x1B]0;pwned\x07.ses)"},
        {"NUL, tab, line feed, carriage return", std::string("a\0b\tc\nd\re", 9), R"(a\x00b\x09c\x0Ad\x0De)"},
        {"DEL and C1 controls", "a\x7F" "b\u0085c\u009B" "d", R"(a\x7Fb\u{0085}c\u{009B}d)"},
        {"bidirectional controls", "o\u202E\u202A\u2066\u2069\u200E\u200F\u061C.csv",
         R"(o\u{202E}\u{202A}\u{2066}\u{2069}\u{200E}\u{200F}\u{061C}.csv)"},
        {"ill-formed UTF-8, byte by byte", "a\xFF" "b\xC3" "c\xE2\x80" "d", R"(a\xFFb\xC3c\xE2\x80d)"},
        {"a replacement character of the text's own", "a\uFFFDb", "a\uFFFDb"},
        {"a backslash of the text's own", R"(C:\x.xml)", R"(C:\x.xml)"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::terminalText(c.text), c.shown) << c.what;
}
