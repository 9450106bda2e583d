/*
 * Checks how TextCut::fit shortens a line while keeping the tags that tell like-named things
 * apart, and that TextCut::tagsIn finds those tags in real titles. Cuts are measured with byUnits,
 * where a UTF-16 code unit is 1 wide, so the expected strings can be counted by hand without
 * fonts. The first test runs a table of cases through fitted(); the second compares spans in
 * titles taken from a preset and from the known intercom kinds.
 */
#include <gtest/gtest.h>

#include "../fixtures/preset/TwinPreset.h"
#include "drawing/TextCut.h"
#include "intercom/IntercomDevice.h"
#include "preset/DeviceTitle.h"
#include "preset/PresetIndex.h"
#include "preset/PresetXmlReader.h"

using namespace rigmere;

namespace {

// A line where every code unit is one point wide, cut as Qt cuts: the
// longest start (or end, or both) that fits with "…".
const TextCut::Line byUnits{
    [](const QString& text, double room, Qt::TextElideMode mode) {
        // Room is rounded down to whole units. For text that does not fit, one unit goes to the
        // "…", so a room of 1 gives the "…" alone and less gives an empty string.
        const qsizetype fits = qsizetype(room);
        if (text.size() <= fits) return text;
        if (fits < 1) return QString();
        const qsizetype kept = fits - 1;
        switch (mode) {
            case Qt::ElideLeft: return QChar(0x2026) + text.right(kept);
            // An odd unit goes to the start: with room 8, 7 are kept, 4 from the start and 3 from
            // the end.
            case Qt::ElideMiddle: return text.left(kept - kept / 2) + QChar(0x2026) + text.right(kept / 2);
            default: return text.left(kept) + QChar(0x2026);
        }
    },
    [](const QString& text) { return double(text.size()); }};

QString fitted(const char16_t* text, double width, Qt::TextElideMode mode = Qt::ElideRight) {
    return TextCut::fit(QString::fromUtf16(text), width, byUnits, mode);
}

// Tags take their room first and the rest is cut to what remains. At width 20, " · 1 of 2" takes
// 9, so the 20 units before it get 11: 10 and a closing "…", or 5 and 5 around it in the middle.
// Text on both sides of a tag is cut on both: 11 + 9 + 10 = 30 in the Talkback case. Where the
// tags leave nothing, as at width 9, the line is cut as if it had none.
TEST(TextCut, ACutTakesTheNameOrTheModelAndKeepsWhatSaysWhich) {
    struct Case {
        const char* what;
        const char16_t* text;
        double width;
        Qt::TextElideMode mode;
        const char16_t* shown;
    } cases[] = {
        {"whole where it fits", u"Stage-Rack-A · SB-32 · 1 of 2", 29, Qt::ElideRight, u"Stage-Rack-A · SB-32 · 1 of 2"},
        {"the model cut, the place kept", u"Stage-Rack-A · SB-32 · 1 of 2", 20, Qt::ElideRight,
         u"Stage-Rack… · 1 of 2"},
        {"in the middle: the name's start and the model's end", u"Stage-Rack-A · SB-32 · 1 of 2", 20, Qt::ElideMiddle,
         u"Stage…SB-32 · 1 of 2"},
        {"drawn in capitals", u"STAGE-RACK-A · SB-32 · 2 OF 2", 20, Qt::ElideRight, u"STAGE-RACK… · 2 OF 2"},
        {"a place another save counted keeps the words that say so", u"Amp-01 · D 20:4L · 2 of 3 in the other save",
         34, Qt::ElideRight, u"Amp-01… · 2 of 3 in the other save"},
        {"a report's place of the older save", u"Amp-01 · D 20:4L · 2 of 3 in the older save", 34,
         Qt::ElideRight, u"Amp-01… · 2 of 3 in the older save"},
        {"a device kind", u"FS-PM Producer · HelixNet beltpack", 24, Qt::ElideRight, u"FS-… · HelixNet beltpack"},
        {"too narrow for the place: the whole cut", u"Stage-Rack-A · SB-32 · 1 of 2", 9, Qt::ElideRight,
         u"Stage-Ra…"},
        {"a place inside the text: what is before it and after it cut", u"Ret@Stage-Rack-A · SB-32 · 1 of 2, Cue@Talkback",
         30, Qt::ElideRight, u"Ret@Stage-… · 1 of 2, Cue@Tal…"},
        {"a list keeps each its own place", u"A · X · 1 of 2, A · X · 2 of 2", 24, Qt::ElideRight,
         u"A … · 1 of 2, … · 2 of 2"},
        {"too narrow for every place: the whole cut", u"A · X · 1 of 2, A · X · 2 of 2", 12, Qt::ElideRight,
         u"A · X · 1 o…"},
        {"no separator, no place", u"Devices 3 of 10 shown", 10, Qt::ElideRight, u"Devices 3…"},
        {"our count after a separator is kept too", u"Devices · 3 of 10", 12, Qt::ElideRight, u"D… · 3 of 10"},
        {"a name's override closed before the cut, its isolate after: the \"…\" ends the name",
         u"\u2068Amp\u202E01 pmA\uFFFD\u2069 · K4 · 1 of 2", 16, Qt::ElideRight,
         u"\u2068Amp\u202E0\u202C…\u2069 · 1 of 2"},
        {"a cut in the middle keeps the name's isolate open across the \"…\" and opens again what it resumes inside",
         u"\u2068Amp\u202E01 pmA\u2069", 8, Qt::ElideMiddle, u"\u2068Amp…\u202EmA\u2069"},
        {"a cut in the middle of two names closes the first and opens the second",
         u"\u2068abcd\u2069 \u2068efgh\u2069", 8, Qt::ElideMiddle, u"\u2068abc…\u2069\u2068gh\u2069"},
        {"a cut at the start opens again", u"\u2068ab\u202Ecdefg\u2069 h", 6, Qt::ElideLeft,
         u"…\u2068\u202Efg\u2069 h"},
    };
    // Controls that a cut adds to close or reopen a direction come on top of the width: the text
    // before the place in the K4 case is cut to 7 units, then gains two closers, so 18 units are
    // shown at width 16.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitted(c.text, c.width, c.mode), QString::fromUtf16(c.shown));
    }
    // A name of a hundred thousand characters is cut like any other.
    EXPECT_EQ(TextCut::fit(QString(100000, QLatin1Char('n')) + QStringLiteral(" · 1 of 2"), 20, byUnits),
              QString(10, QLatin1Char('n')) + QStringLiteral("… · 1 of 2"));
}

// The tag the cut keeps is the one the titles write: a device's place among
// those of its name and model, and the kinds that tell intercom roles apart.
TEST(TextCut, TheTagIsWhatTheTitlesWrite) {
    const PresetIndex index(PresetXmlReader::read(twinpreset::presetXml()));
    std::vector<QString> titles;
    for (const Device& device : index.devices())
        if (device.name == "Stage-Rack-A") titles.push_back(QString::fromStdString(DeviceTitle::shown(index, device)));
    ASSERT_EQ(titles.size(), 2u);
    // Both places are 9 units long, separator included, so one length serves "1 of 2" and "2 of
    // 2". The span begins at the blank before the dot.
    const qsizetype place = QStringLiteral(" · 1 of 2").size();
    for (const QString& title : titles) {
        ASSERT_TRUE(title.endsWith(QStringLiteral(" of 2"))) << title.toStdString();
        EXPECT_EQ(TextCut::tagsIn(title), (std::vector<TextCut::Span>{{title.size() - place, place}})) << title.toStdString();
    }
    for (const auto kind : {IntercomDevice::Kind::helixBeltpack, IntercomDevice::Kind::freeSpeakBeltpack,
                            IntercomDevice::Kind::edgeBeltpack, IntercomDevice::Kind::remoteStation}) {
        const QString title = QString::fromStdString(IntercomDevice::known(kind).title());
        // The tag starts right after the 8 units of "Producer", covers the separator's 3 and the
        // kind, and ends before " (program)".
        EXPECT_EQ(TextCut::tagsIn(QStringLiteral("Producer · ") + title + QStringLiteral(" (program)")),
                  (std::vector<TextCut::Span>{{8, title.size() + 3}}))
            << title.toStdString();
    }
    // A model alone is no tag: without a count after it, it may be cut.
    EXPECT_TRUE(TextCut::tagsIn(u"Stage-Rack-A · SB-32").empty());
    EXPECT_TRUE(TextCut::tagsIn(u"Rack · 1 of 20x").empty()) << "a place ends a word";
}

}  // namespace
