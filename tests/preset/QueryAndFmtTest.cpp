/*
 * Checks how a typed query is cleaned and matched, how a match is marked in the original text,
 * which texts of devices and subscriptions a search covers, and how raw preset values are shown.
 * Most tests walk a table of inputs and expected results, and the PresetSearch device test runs on
 * the smallRig fixture. Query does the matching; the highlight and PresetIndex build on it, but
 * treat an empty query differently.
 */
#include <gtest/gtest.h>

#include "SmallRig.h"
#include "preset/Fmt.h"
#include "preset/PresetIndex.h"
#include "preset/Query.h"

using namespace rigmere;

TEST(Query, TrimsBlanksButNotLineBreaks) {
    EXPECT_EQ(Query("  \tkick ").raw(), "kick");
    EXPECT_TRUE(Query("   ").isEmpty());
    EXPECT_EQ(Query("\u00A0kick\u00A0").raw(), "kick");  // no-break space is a blank
    EXPECT_EQ(Query("\nkick\n").raw(), "\nkick\n");
}

// Isolates and marks come along with a name pasted from elsewhere: the query
// looks through them (a field of them alone is empty), and quotes what was
// typed as it was typed.
TEST(Query, LooksThroughBidirectionalControlsAndQuotesThemAsTyped) {
    for (const char* marksAlone : {"\u2068\u2069", " \u2067 \u2069\u200F "}) {
        EXPECT_TRUE(Query(marksAlone).isEmpty()) << marksAlone;
        EXPECT_FALSE(Query(marksAlone).matches("anything")) << marksAlone;
        EXPECT_EQ(Query(marksAlone), Query()) << marksAlone;
    }
    // raw() drops only the outer blanks and keeps the three controls. sought() drops the controls
    // too, and the blank that stood behind the first of them must then go as well, which leaves
    // "Kick in".
    const Query pasted("  \u2068 Kick \u202Ein\u2069 ");
    EXPECT_EQ(pasted.sought(), "Kick in");
    EXPECT_EQ(pasted.raw(), "\u2068 Kick \u202Ein\u2069");
    EXPECT_TRUE(pasted.matches("Kick in 2"));
}

TEST(Query, MatchesIgnoringCaseAndDiacritics) {
    struct Case {
        std::string query, text;
        bool matches;
    };
    // Both sides are folded before the comparison, and folding can change the length: one sharp s
    // becomes ss and so meets STRASSE. The match must be contiguous, so tk is not found in Stage
    // Talkback. An empty query matches nothing here.
    const Case cases[] = {
        {"M\u00E9", "mezzanine", true},
        {"M\u00E9", "MEZZANINE", true},
        {"cafe", "Caf\u00E9 stage", true},
        {"stra\u00DFe", "STRASSE 1", true},
        {"\u00E9", "Stage", true},          // a plain ASCII text still matches an accented query
        {"\u00C4", "st\u00E4ge", true},
        {"x", "B\u00FChne", false},
        {"k", "\u212A", true},               // KELVIN SIGN folds to k
        {"ss", "Stra\u00DFe", true},
        {"x\u00E9", "xe", true},
        {"tk", "Stage Talkback", false},
        {"", "anything", false},
        {"a", "", false},
        {"kicks", "kick", false},  // longer than the text
        {"snare", "Kick", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Query(c.query).matches(c.text), c.matches) << c.query << " in " << c.text;
}

TEST(Highlight, MarksOnlyTheFirstMatchInTheOriginalText) {
    struct Case {
        std::string text, query;
        std::optional<std::string> marked;
    };
    // Ranges count bytes of the original text, not of the folded one. For the accented Emile, emi
    // covers 4 bytes, as the first letter takes two; the decomposed Cafe covers 6, its accent
    // included.
    const Case cases[] = {
        {"Stage Left", "left", "Left"},
        {"aXaXa", "a", "a"},
        {"Caf\u00E9", "CAFE", "Caf\u00E9"},
        {"Cafe\u0301 noir", "caf\u00E9", "Cafe\u0301"},  // a decomposed accent stays with its letter
        {"\u00C9mile", "emi", "\u00C9mi"},
        {"Kick", "  ", std::nullopt},
        {"Kick", "kicks", std::nullopt},
        {"", "a", std::nullopt},
    };
    for (const Case& c : cases) {
        Highlight h = hl(c.text, Query(c.query));
        EXPECT_EQ(h.text, c.text);
        // ASSERT, because the lines below dereference marked whenever a match exists.
        ASSERT_EQ(h.match.has_value(), c.marked.has_value()) << c.text << " / " << c.query;
        if (h.match) {
            EXPECT_EQ(c.text.substr(h.match->begin, h.match->end - h.match->begin), *c.marked);
        }
    }
    // The end is exclusive, so one letter at the start is 0 to 1.
    EXPECT_EQ(hl("aXaXa", Query("a")).match, (TextRange{0, 1}));
}

TEST(PresetSearch, DevicesAreFoundByTheirSearchedTextsOnly) {
    Preset rig = fixtures::smallRig();
    const Device& foh = rig.devices[0];
    const Device& stage2 = rig.devices[2];
    // An empty query lets every device through, whereas Query::matches itself says false.
    EXPECT_TRUE(PresetIndex::matches(foh, Query("")));
    EXPECT_TRUE(PresetIndex::matches(foh, Query("larkspur")));
    EXPECT_TRUE(PresetIndex::matches(foh, Query("192.168.1")));     // interface address
    EXPECT_TRUE(PresetIndex::matches(foh, Query("talkback")));      // transmit label
    EXPECT_TRUE(PresetIndex::matches(foh, Query("playback-pc")));   // subscribed device
    EXPECT_TRUE(PresetIndex::matches(foh, Query("0a0001")));        // default name and device id
    EXPECT_FALSE(PresetIndex::matches(foh, Query("desk")));         // friendly name is not searched
    EXPECT_FALSE(PresetIndex::matches(foh, Query("_DFLT")));        // nor clock settings
    EXPECT_FALSE(PresetIndex::matches(stage2, Query("7")));         // nor channel numbers

    // The empty query that matches the device still counts no channel.
    EXPECT_EQ(PresetIndex::channelHits(foh, Query("")), 0);
    // Tx "Main L"/"Main R", plus Rx 1 once although its name and channel both hold "vox".
    EXPECT_EQ(PresetIndex::channelHits(foh, Query("main")), 2);
    EXPECT_EQ(PresetIndex::channelHits(foh, Query("vox")), 2);
}

TEST(PresetSearch, SubscriptionsAreFoundByNumberNamesAndStatusLabel) {
    Subscription s{"Amp", 12, "Fill", "Stage", "Out", SubscriptionStatus::deviceMissing, "NONE"};
    EXPECT_TRUE(PresetIndex::matches(s, Query("")));
    EXPECT_TRUE(PresetIndex::matches(s, Query("12")));
    // Numbers are searched as text, so 1 is found inside 12.
    EXPECT_TRUE(PresetIndex::matches(s, Query("1")));
    EXPECT_TRUE(PresetIndex::matches(s, Query("fill")));
    // The status text of the case, not the label read at capture.
    EXPECT_TRUE(PresetIndex::matches(s, Query("absent when saved")));
    EXPECT_FALSE(PresetIndex::matches(s, Query("absent at capture")));
    Subscription ok{"Amp", 3, "", "Stage", "Out", SubscriptionStatus::ok, ""};
    EXPECT_FALSE(PresetIndex::matches(ok, Query("7")));
}

TEST(Fmt, SampleRate) {
    // The rate is divided by 1000 and trailing zeros are dropped. The whole text must be a number,
    // so 48k comes back as it is, and so does a number behind a blank. 0x1F40 is 8000, hence 8
    // kHz.
    const std::pair<std::string, std::string> cases[] = {
        {"48000", "48 kHz"}, {"44100", "44.1 kHz"}, {"48000.0", "48 kHz"}, {"-48000", "-48 kHz"},
        {"", "\u2014"},      {"48k", "48k"},        {" 48000", " 48000"},  {"unknown", "unknown"},
        {"0x1F40", "8 kHz"},  // strtod reads hexadecimal
        {"nan", "nan kHz"},   {"inf", "inf"},        {"1e300", "1e300"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Fmt::sampleRate(in), out) << in;
}

TEST(Fmt, Latency) {
    // From 1000 up the value is shown in milliseconds, with two decimals unless it is whole. Below
    // that, fractions are cut rather than rounded: 999.9 gives 999. Infinite, NaN and huge values
    // come back unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"1000", "1 ms"},   {"1500", "1.50 ms"},      {"250", "250 \u00B5s"}, {"999.9", "999 \u00B5s"},
        {"0.5", "0 \u00B5s"}, {"-5", "-5 \u00B5s"},   {"2000000", "2000 ms"},   {"", "\u2014"},
        {"auto", "auto"},   {"250 ", "250 "},          {"inf", "inf"},           {"-inf", "-inf"},
        {"nan", "nan"},     {"1e300", "1e300"},        {"-1e300", "-1e300"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Fmt::latency(in), out) << in;
}

TEST(Fmt, SmallFormats) {
    // Only the exact lower-case words are translated; an empty text and a missing one both give
    // the dash.
    EXPECT_EQ(Fmt::yesNo(std::string("true")), "Yes");
    EXPECT_EQ(Fmt::yesNo(std::string("false")), "No");
    EXPECT_EQ(Fmt::yesNo(std::string("True")), "True");
    EXPECT_EQ(Fmt::yesNo(std::string("")), "\u2014");
    EXPECT_EQ(Fmt::yesNo(std::nullopt), "\u2014");
    EXPECT_EQ(Fmt::encoding("24"), "PCM 24");
    EXPECT_EQ(Fmt::encoding(""), "\u2014");
    EXPECT_EQ(Fmt::dash(""), "\u2014");
    EXPECT_EQ(Fmt::dash("x"), "x");
    // Without a name the channel's number stands in, so the cell is never blank.
    EXPECT_EQ(Fmt::rxName(RxChannel(7)), "7");
    EXPECT_EQ(Fmt::rxName(RxChannel(7, "audio", "Vox")), "Vox");
    EXPECT_EQ(Fmt::txLabel(TxChannel(3)), "3");
    EXPECT_EQ(Fmt::txLabel(TxChannel(3, "audio", "Kick")), "Kick");
}

TEST(Fmt, DatesInTheLocalZone) {
    // 2024-03-05 13:07:09 UTC is 14:07 in Berlin (tests run with TZ=Europe/Berlin).
    Instant t = Instant::fromMillis(1709644029000);
    // Seconds are dropped, the hour runs on a 12-hour clock and the day has no leading zero.
    EXPECT_EQ(Fmt::date(t), "Mar 5, 2024 at 2:07 PM");
    EXPECT_EQ(Fmt::dateOnly(t), "Mar 5, 2024");
    EXPECT_EQ(Fmt::date(std::nullopt), "\u2014");
}
