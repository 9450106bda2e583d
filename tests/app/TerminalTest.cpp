// The command line's one way out: lines escaped, data as it is.
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"
#include "app/Terminal.h"

namespace rigmere::terminaltest {
namespace {

TEST(Terminal, LinesAreEscapedAndDataIsNot) {
    std::ostringstream out, err;
    CLI::Terminal terminal(out, err);
    CLI::setReportFontsAvailable(true);
    terminal.report("wrote o\x1B[31m\u202E.csv");
    terminal.data("{\"name\": \"\u202E\"}\n");
    EXPECT_EQ(out.str(), "wrote o\\x1B[31m\\u{202E}.csv\n{\"name\": \"\u202E\"}\n");
    // A name's line feed cannot start a line that looks like one of ours.
    EXPECT_EQ(terminal.error("x\nerror: forged"), 1);
    // The usage after a usage error is the text as it stands, lines and all.
    EXPECT_EQ(terminal.usageError("unknown flag --\x07"), 2);
    EXPECT_EQ(err.str(), "error: x\\x0Aerror: forged\nRigmere: unknown flag --\\x07\n\n" + std::string(CLI::usage) + "\n");
}

// The render camera's lines, written to a stream of its own, leave line by
// line through the same step; a last line without its line feed too.
TEST(Terminal, AMessageLineStreamEscapesEachLine) {
    std::ostringstream target;
    {
        CLI::MessageLineStream lines(target);
        lines << "shot a\x1B]0;x\x07.png  2x2" << std::endl;
        EXPECT_EQ(target.str(), "shot a\\x1B]0;x\\x07.png  2x2\n");
        lines << "SHOT FAILED (no png): \xFF\n" << "tail\u2066";
    }
    EXPECT_EQ(target.str(), "shot a\\x1B]0;x\\x07.png  2x2\nSHOT FAILED (no png): \\xFF\ntail\\u{2066}\n");
}

}  // namespace
}  // namespace rigmere::terminaltest
