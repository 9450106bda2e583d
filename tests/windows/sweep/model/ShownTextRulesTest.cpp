#include <gtest/gtest.h>

#include "ShownTextRules.h"

namespace rigmere::test {
namespace {

using ShownTextRules::Fault;

struct TextCase {
    const char* what;
    std::string text;
    std::optional<Fault> fault;
    size_t at = 0;
};

TEST(ShownTextRules, WholeTexts) {
    const std::vector<TextCase> cases = {
        {"plain words", "Not placed in this system: Spare-Box", std::nullopt},
        {"line feeds and tabs of our own", "Open\tCtrl+O\nsecond line", std::nullopt},
        {"a right-to-left name isolated", "Device \u2068\u05D0\u05D1\u2069 \u00B7 IO", std::nullopt},
        {"an override closed by its isolate", "x \u2068FOH-\u202Egfc.exe\u2069 y", std::nullopt},
        {"an override closed before its isolate", "\u2068a\u202Eb\u202C\u2069 c", std::nullopt},
        {"nested isolates each closed", "\u2068a\u2066b\u2069c\u2069 d", std::nullopt},
        {"a stray closer with nothing open", "a\u2069 b\u202C c", std::nullopt},
        {"BEL", "FOH\aSW", Fault::control, 3},
        {"ESC", "\x1B[31m", Fault::control, 0},
        {"DEL", "a\x7F", Fault::control, 1},
        {"a C1 control", "a\u0085b", Fault::control, 1},
        {"carriage return", "a\rb", Fault::control, 1},
        {"line separator", "a\u2028b", Fault::separator, 1},
        {"paragraph separator", "ab\u2029", Fault::separator, 2},
        {"a bare override", "name-\u202Egfc.exe", Fault::outsideIsolate, 5},
        {"a bare embedding", "\u202Bx", Fault::outsideIsolate, 0},
        {"an override after a stray closer ended the isolate", "\u2068a\u2069\u202Eevil\u2069 b", Fault::outsideIsolate, 3},
        {"an isolate opened inside a name and never closed", "\u2068a\u2066b\u2069 and the rest", Fault::openIsolate, 18},
        {"an isolate open at a line's end", "\u2068a\nb\u2069", Fault::openIsolate, 2},
        {"a closer on the next line closes nothing", "\u2068a\u202Eb\u2069\n\u2069c", std::nullopt},
        {"an override whose isolate ended at the line before", "\u2068a\u2069\n\u202Eb", Fault::outsideIsolate, 4},
        {"a PDF cannot close the isolate around it", "\u2068a\u202C\u202Eb", Fault::openIsolate, 5},
    };
    for (const TextCase& c : cases) {
        const auto found = ShownTextRules::firstFault(c.text);
        // An assertion, as *c.fault below must hold a value; a mismatch ends the test and leaves
        // the later rows unchecked.
        ASSERT_EQ(found.has_value(), c.fault.has_value()) << c.what;
        if (!found) continue;
        EXPECT_EQ(found->fault, *c.fault) << c.what;
        EXPECT_EQ(found->at, c.at) << c.what;
    }
}

// The search is for the first three letters, "gfc", in lower case. The row cut to "gf" therefore
// passes because nothing is found, not because its override is seen.
TEST(ShownTextRules, NamesThatKeepTheirOverride) {
    const std::string backward = "gfc.exe";
    const struct {
        const char* what;
        std::string text;
        // Where the unturned "gfc" starts, in code points: the last row skips the turned one at 3
        // and reports 14.
        std::optional<size_t> at;
    } cases[] = {
        {"no name", "Open the Receive tab", std::nullopt},
        {"the name through its step", "Show \u2068Amp\uFFFD\u202Egfc.exe\u2069 \u00B7 D 20:4L", std::nullopt},
        {"cut inside the turned part", "\u2068Amp-\u202Egf\u2026\u2069", std::nullopt},
        {"in a heading's capitals", "\u2068AMP-\u202EGFC.EXE\u2069", std::nullopt},
        {"a tip's line broken just after the override", "\u2068Amp-\u202E<br>gfc.exe\u2069", std::nullopt},
        {"its override dropped by a guard", "Show Amp\uFFFDgfc.exe \u00B7 D 20:4L", 9},
        {"dropped in capitals", "AMP GFC.EXE", 4},
        {"once kept, then dropped", "\u2068a\u202Egfc\u2069 and a gfc", 14},
    };
    for (const auto& c : cases) {
        const auto found = ShownTextRules::droppedOverride(c.text, backward);
        ASSERT_EQ(found.has_value(), c.at.has_value()) << c.what;
        if (!found) continue;
        EXPECT_EQ(found->fault, Fault::overrideDropped) << c.what;
        EXPECT_EQ(found->at, *c.at) << c.what;
    }
}

struct PieceCase {
    const char* what;
    std::string piece;
    // Given by the row, not worked out from the piece's own controls.
    bool rightToLeft;
    std::optional<Fault> fault;
};

TEST(ShownTextRules, PaintedPieces) {
    const std::string backward = "gfc.exe";
    const std::vector<PieceCase> cases = {
        {"our words left to right", "Not placed in this system: ", false, std::nullopt},
        {"the backward text itself", "\u202Egfc.exe", true, std::nullopt},
        {"part of it, cut", "gfc\u2026", true, std::nullopt},
        {"in a heading's capitals", "GFC.EXE", true, std::nullopt},
        {"a line's own break at its end", "two lines\u2028", false, std::nullopt},
        {"a mark alone", "\u2026", true, std::nullopt},
        {"our words after it, drawn backwards", "gfc.exe \u00B7 a running configuration", true, Fault::outsideIsolate},
        {"another name drawn backwards", ", Spare-Box", true, Fault::outsideIsolate},
        {"the backward text drawn forwards: its override dropped", "Show Amp\uFFFDgfc.exe", false, Fault::overrideDropped},
        {"in capitals, forwards", "AMP GFC", false, Fault::overrideDropped},
        {"BEL", "FOH\aSW", false, Fault::control},
        {"a C1 control", "\u0085", false, Fault::control},
        {"a separator inside", "a\u2028b", false, Fault::separator},
    };
    // Compares the optionals whole, so an unexpected fault and a missing one both fail, and the
    // remaining rows still run.
    for (const PieceCase& c : cases)
        EXPECT_EQ(ShownTextRules::pieceFault(c.piece, c.rightToLeft, backward), c.fault) << c.what;
}

}  // namespace
}  // namespace rigmere::test
