/*
 * Checks how a name read from a file becomes a usable base name: separators and controls are
 * replaced, leading dots and spaces dropped, long names shortened, and a fallback given when
 * nothing is left. Each case compares the whole result of safeBaseName.
 */
#include <gtest/gtest.h>

#include "windows/common/model/FileNames.h"

using rigmere::FileNames::maxBaseNameBytes;
using rigmere::FileNames::safeBaseName;

TEST(FileNames, NamesFromFilesCannotLeaveTheChosenFolder) {
    const struct {
        std::string name, expected;
    } cases[] = {
        {"Main Stage", "Main Stage"},
        {"FOH/Monitors", "FOH-Monitors"},
        {"..\\..\\etc\\passwd", "-..-etc-passwd"},
        {"../../.ssh/keys", "-..-.ssh-keys"},
        {"..", "Untitled"},
        {".", "Untitled"},
        {" . . hidden", "hidden"},
        {".profile", "profile"},
        {std::string("A\0B", 3), "A B"},
        {"Tab\there\nand\rthere", "Tab here and there"},
        {"del\x7f" "end", "del end"},
        {"c1\xc2\x85next", "c1 next"},
        {"line\u2028para\u2029end", "line para end"},
        {"bad\xff" "byte", "bad byte"},
        {"\x01\x02", "Untitled"},
        {"", "Untitled"},
        {"  Straße  ", "Straße"},
        {"Bühne 1: Café", "Bühne 1: Café"},
        {"The \"Big\" Show", "The 'Big' Show"},
        {"\"", "'"},
        {"\"FOH/Mon: 2\"", "'FOH-Mon: 2'"},
        {"Sys \u202EGNP.exe", "Sys GNP.exe"},
        {"\u202E\u2066 Show\u2069\u200F", "Show"},
        {"\u200E\u061C", "Untitled"},
        {"\u05D1\u05DE\u05D4 1", "\u05D1\u05DE\u05D4 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(safeBaseName(c.name), c.expected) << c.name;
}

TEST(FileNames, LongNamesAreCutOnACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 150; ++i) name += "é";  // two bytes each
    // The 100th é sits on bytes 199 and 200, so keeping 200 bytes would split it; leaving it out
    // whole gives 1 + 99 * 2 = 199.
    name = "x" + name;                         // so a cut at 200 falls inside one
    const std::string safe = safeBaseName(name);
    EXPECT_LE(safe.size(), maxBaseNameBytes);
    EXPECT_EQ(safe.size(), 199u);
    EXPECT_EQ(safe.back(), '\xa9');
}

TEST(FileNames, FallbackIsTheCallersChoice) {
    // Two slashes become two dashes, which count as a name; a line feed becomes a space, is
    // trimmed away and leaves the fallback.
    EXPECT_EQ(safeBaseName("//", "Preset"), "--");
    EXPECT_EQ(safeBaseName("\n", "Preset"), "Preset");
}
