#include <gtest/gtest.h>

#include "network/NetworkMatch.h"

using namespace rigmere;

TEST(PortInfo, SpeedAndShortText) {
    EXPECT_EQ((PortInfo{.speedMb = 0}.speedText()), "\u2014");
    EXPECT_EQ((PortInfo{.speedMb = 100}.speedText()), "100M");
    EXPECT_EQ((PortInfo{.speedMb = 2500}.speedText()), "2G");
    EXPECT_EQ((PortInfo{.port = 12, .speedMb = 1000}.shortText()), "12 \u00B7 1G");
    EXPECT_EQ((PortInfo{.port = 3, .speedMb = 100, .behind = true}.shortText()), "behind 3 \u00B7 100M");
    EXPECT_EQ((PortInfo{.port = 3, .speedMb = 100, .behind = true, .beyond = true}.shortText()), "beyond 3");
}

TEST(NetworkMatch, LookupsByDevice) {
    NetworkMatch match;
    EXPECT_FALSE(match.info("Rack"));
    match.byDevice["Rack"] = NetworkInfo{.ip = "10.0.0.2", .ports = {PortInfo{.switchName = "SW-1", .port = 4}}};
    match.byDevice["Loose"] = NetworkInfo{.ip = "10.0.0.3"};
    EXPECT_EQ(match.info("Rack")->ip, "10.0.0.2");
    EXPECT_EQ(match.port("Rack")->port, 4);
    EXPECT_EQ(match.switchName("Rack"), "SW-1");
    EXPECT_TRUE(match.info("Loose"));
    EXPECT_FALSE(match.port("Loose"));
    EXPECT_FALSE(match.switchName("Loose"));
    EXPECT_FALSE(match.switchName("Nobody"));
}
