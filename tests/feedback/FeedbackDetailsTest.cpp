/*
 * Checks the one-line description of application, system, model and locale that FeedbackDetails
 * builds, first from fixed values, then from the machine the test runs on.
 */
#include <gtest/gtest.h>

#include "feedback/FeedbackDetails.h"

namespace rigmere {
namespace {

using FeedbackDetails::Bundle;
using FeedbackDetails::Machine;

Machine machine() {
    return Machine{"macOS", "14.6.1", "23G93", "Mac15,3", "en_GB"};
}

TEST(FeedbackDetails, LineJoinsTheFourParts) {
    EXPECT_EQ(FeedbackDetails::line("Rigmere", Bundle{"2.1", "57"}, machine()),
              "Rigmere 2.1 (57) \u00B7 macOS 14.6.1 (23G93) \u00B7 Mac15,3 \u00B7 en_GB");
    // A missing part takes its brackets or separator with it, so no empty pair or doubled dot is
    // left.
    EXPECT_EQ(FeedbackDetails::line("Rigmere", Bundle{std::nullopt, "57"}, machine()),
              "Rigmere (57) \u00B7 macOS 14.6.1 (23G93) \u00B7 Mac15,3 \u00B7 en_GB");

    Machine fifteen = machine();
    // A last zero is dropped, 15.0.0 to 15.0, while 14.6.1 above stays whole.
    fifteen.systemVersion = "15.0.0";
    fifteen.model.reset();
    fifteen.systemBuild = "";
    EXPECT_EQ(FeedbackDetails::line("Rigmere", Bundle{"2.1", ""}, fifteen), "Rigmere 2.1 \u00B7 macOS 15.0 \u00B7 en_GB");

    Machine debian{"Debian GNU/Linux", "12", "6.1.0-18-amd64", std::nullopt, "de_DE"};
    EXPECT_EQ(FeedbackDetails::line("", Bundle{}, debian), "Debian GNU/Linux 12 (6.1.0-18-amd64) \u00B7 de_DE");
}

TEST(FeedbackDetails, ThisMachineGivesALineEndingInItsLocale) {
    Machine here = Machine::current();
    EXPECT_FALSE(here.locale.empty());
    std::string line = FeedbackDetails::line("Rigmere", Bundle::main(), here);
    // With position 0, rfind can match at the start alone, which makes this a starts-with test.
    // The version is read unchecked, so the test program must have one set.
    EXPECT_EQ(line.rfind("Rigmere " + *Bundle::main().shortVersion + " \u00B7 ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - here.locale.size()), here.locale);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(FeedbackDetails, KernelValuesByName) {
    EXPECT_EQ(FeedbackDetails::sysctl("kernel.ostype"), "Linux");
    EXPECT_EQ(FeedbackDetails::sysctl("kernel.no_such_value"), std::nullopt);
    // Names are dotted; the slash form gives no value.
    EXPECT_EQ(FeedbackDetails::sysctl("kernel/ostype"), std::nullopt);
}

}  // namespace
}  // namespace rigmere
