#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"

TEST(CommandLine, UnknownModeIsAUsageError) {
    std::ostringstream out, err;
    EXPECT_EQ(rigmere::CLI::run({"--bogus"}, out, err), 2);
}
