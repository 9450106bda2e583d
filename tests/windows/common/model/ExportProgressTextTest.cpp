/*
 * Checks the words and bar fraction shown for an export's progress snapshot, with or without a
 * cancel or a closed window, and the comma grouping of counts.
 */
#include <gtest/gtest.h>

#include "windows/common/model/ExportProgressText.h"

using namespace rigmere;

TEST(ExportProgressText, SaysWhereAnExportIsAndHowFarTheBarGoes) {
    using Stage = WorkProgress::Stage;
    // The bar needs a total to divide by, so 12 of 40 gives 0.3 and a drawing total of 0 gives no
    // fraction; writing fills it whatever the counts. A cancel replaces the words but leaves the
    // bar.
    const struct {
        WorkProgress::Snapshot progress;
        bool cancelling;
        ExportProgressShown shown;
    } cases[] = {
        {{Stage::making, 0, 0}, false, {"", "Making it\u2026", std::nullopt}},
        {{Stage::counting, 0, 0}, false, {"", "Laying out the pages\u2026", std::nullopt}},
        {{Stage::counting, 1204, 0}, false, {"", "Laying out the pages: 1,204 so far", std::nullopt}},
        {{Stage::drawing, 1204, 11443}, false, {"", "Page 1,204 of 11,443", 1204.0 / 11443.0}},
        {{Stage::drawing, 0, 0}, false, {"", "Page 0 of 0", std::nullopt}},
        {{Stage::drawing, 12, 40}, true, {"", "Stopping\u2026", 0.3}},
        // The file can still be stopped while it is written.
        {{Stage::writing, 0, 0}, false, {"", "Writing the file\u2026", 1.0}},
        {{Stage::writing, 0, 0}, true, {"", "Stopping\u2026", 1.0}},
    };
    for (const auto& c : cases) {
        // The rows leave the title empty, as one file name serves them all.
        ExportProgressShown expected = c.shown;
        expected.title = "Exporting \u201CMain rig - Patch Report.pdf\u201D";
        EXPECT_EQ(ExportProgressShown::of("Main rig - Patch Report.pdf", c.progress, c.cancelling), expected)
            << c.shown.status;
    }
    // Its window closed while it runs: the card says the window waits for
    // the file, until a cancel closes it at once.
    const WorkProgress::Snapshot drawing{Stage::drawing, 12, 40};
    EXPECT_EQ(ExportProgressShown::of("r.pdf", drawing, false, true).closing,
              "The window closes once the file is in place.");
    // The closing sentence is separate, so the status keeps its page count.
    EXPECT_EQ(ExportProgressShown::of("r.pdf", drawing, false, true).status, "Page 12 of 40");
    EXPECT_EQ(ExportProgressShown::of("r.pdf", drawing, true, true).closing, "");
    EXPECT_EQ(ExportProgressShown::of("r.pdf", drawing, false, false).closing, "");

    // Groups count from the right, so the first may be shorter, as in 43,210,987.
    EXPECT_EQ(groupedCount(0), "0");
    EXPECT_EQ(groupedCount(999), "999");
    EXPECT_EQ(groupedCount(1000), "1,000");
    EXPECT_EQ(groupedCount(43210987), "43,210,987");
}
