/*
 * These tests pin down the rules that the live model's value types follow when they turn stored
 * fields into labels, flags and counts. Each test builds its values in place, reads no file and
 * shares no state with the others, so the order of the tests does not matter. The clock cases
 * build on the port cases: a device counts as leader through the ports of its clock, and its label
 * and problem flag follow from that. The equality tests cover the hashes too, since equal values
 * must hash alike to work as keys in unordered containers.
 */
#include <gtest/gtest.h>

#include "live/LiveModel.h"
#include "live/SupportError.h"

using namespace rigmere;

TEST(LiveModel, EmptyConstructorDefaults) {
    LiveDevice device;
    EXPECT_TRUE(device.adhoc);
    EXPECT_FALSE(device.locked);
    EXPECT_FALSE(device.enrolled);
    // The version default matters further down: the label cases build a port from its state alone
    // and rely on 1 to make it a leader port.
    EXPECT_EQ(LivePTPPort{}.version, 1);
}

TEST(LiveClock, LeaderNeedsAnEnabledVersionOneMasterPort) {
    LiveClock clock;
    EXPECT_FALSE(clock.isLeader());
    clock.ports = {LivePTPPort{.version = 1, .state = "MASTER", .disabled = true}};
    EXPECT_FALSE(clock.isLeader());
    // A lost link does not take the leader role away; of the cases here, only the disabled flag
    // and another version do.
    clock.ports = {LivePTPPort{.version = 1, .state = "MASTER", .linkDown = true}};
    EXPECT_TRUE(clock.isLeader());
    clock.ports = {LivePTPPort{.version = 2, .state = "MASTER"}};
    EXPECT_FALSE(clock.isLeader());
}

TEST(LiveDevice, ClockLabels) {
    struct Case {
        std::string state, servo;
        bool leader;
        std::string label;
        bool problem;
    };
    // The servo is compared with its case, so "sync" is still a problem while "SYNC" is not, yet
    // the label shows it in lower case. "NONE" adds no servo clause. A leader port outranks any
    // state, even an unknown one.
    const Case cases[] = {
        {"DISCIPLINED", "sync", false, "Disciplined \u00B7 servo sync", true},
        {"DISCIPLINED", "SYNC", false, "In sync", false},
        {"DISCIPLINED", "LOCKING", false, "Disciplined \u00B7 servo locking", true},
        {"FREE", "NONE", false, "Free", true},
        {"", "", false, "\u2014", true},
        {"", "", true, "Leader", false},
        {"WHATEVER", "", true, "Leader", false},
    };
    for (const auto& c : cases) {
        LiveDevice device;
        device.clock.state = c.state;
        device.clock.servo = c.servo;
        if (c.leader) device.clock.ports = {LivePTPPort{.state = "MASTER"}};
        EXPECT_EQ(device.clockLabel(), c.label) << c.state << "/" << c.servo;
        EXPECT_EQ(device.clockIsProblem(), c.problem) << c.state << "/" << c.servo;
    }
}

TEST(LiveInterface, RoleAndLinkText) {
    EXPECT_EQ(LiveInterface{.index = 1}.roleName(), "Secondary");
    // The index counts from 0 and the shown number from 1, so index 2 reads "Interface 3".
    EXPECT_EQ(LiveInterface{.index = 2}.roleName(), "Interface 3");
    EXPECT_EQ((LiveInterface{.linkSpeed = 0, .up = true}.linkText()), "up");
    EXPECT_EQ((LiveInterface{.linkSpeed = 1000, .up = false}.linkText()), "down");
    EXPECT_EQ((LiveInterface{.linkSpeed = 999, .up = true}.linkText()), "999M");
    // Speeds from 1000 up are cut to whole thousands: 1500 gives 1G, while 999 stays in M.
    EXPECT_EQ((LiveInterface{.linkSpeed = 1500, .up = true}.linkText()), "1G");
    EXPECT_EQ((LiveInterface{.linkSpeed = 10000, .up = true}.linkText()), "10G");
}

TEST(LiveDevice, SubscriptionCountsAndEquality) {
    LiveDevice device;
    // Only "NONE" is left out of the subscribed count, which gives 3. Of those, "DYNAMIC" is
    // healthy, so "LINKING" and the empty status remain as the 2 unresolved.
    device.rxStatus = {{1, "DYNAMIC"}, {2, "NONE"}, {3, "LINKING"}, {4, ""}};
    EXPECT_EQ(device.subscribed(), 3);
    EXPECT_EQ(device.unresolved(), 2);
    EXPECT_TRUE(LiveDevice::healthy("STATIC"));
    EXPECT_FALSE(LiveDevice::healthy(""));
    EXPECT_FALSE(LiveDevice::healthy("dynamic"));

    LiveDevice a{.name = "Rack", .mac = "00:11"};
    LiveDevice b = a;
    // Interfaces and clock state may differ between equal devices, but the MAC may not.
    b.interfaces = {LiveInterface{.up = true}};
    b.clock.state = "FREE";
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<LiveDevice>{}(a), std::hash<LiveDevice>{}(b));
    b.mac = "00:12";
    EXPECT_NE(a, b);
}

TEST(LogEvent, Kinds) {
    EXPECT_EQ(LogEvent::kindFromRawValue("syncLost"), LogEvent::Kind::syncLost);
    EXPECT_FALSE(LogEvent::kindFromRawValue("SyncLost"));
    EXPECT_FALSE(LogEvent::kindFromRawValue("Muted"));
    // A kind whose raw text does not lead back to it fails here.
    for (auto kind : LogEvent::allKinds) EXPECT_EQ(LogEvent::kindFromRawValue(rawValue(kind)), kind);

    EXPECT_EQ(severity(LogEvent::Kind::info), 0);
    EXPECT_EQ(severity(LogEvent::Kind::gateway), 0);
    EXPECT_EQ(severity(LogEvent::Kind::addressMismatch), 2);
    EXPECT_EQ(severity(LogEvent::Kind::leaderChange), 1);
    EXPECT_EQ(title(LogEvent::Kind::syncRegained), "Regained sync");

    LogEvent info(1, Instant{5}, "INFO", "", "hello", LogEvent::Kind::info, "events");
    LogEvent mismatch(2, Instant{5}, "WARN", "Rack", "address", LogEvent::Kind::addressMismatch, "events");
    EXPECT_FALSE(info.isProblem());
    EXPECT_TRUE(mismatch.isProblem());
    LogEvent same = info;
    EXPECT_EQ(info, same);
    EXPECT_EQ(std::hash<LogEvent>{}(info), std::hash<LogEvent>{}(same));
    EXPECT_NE(info, LogEvent(1, Instant{6}, "INFO", "", "hello", LogEvent::Kind::info, "events"));
    // The texts lie back to back: each must still be told apart.
    const LogEvent others[] = {
        LogEvent(1, Instant{5}, "INF", "O", "hello", LogEvent::Kind::info, "events"),
        LogEvent(1, Instant{5}, "INFO", "h", "ello", LogEvent::Kind::info, "events"),
        LogEvent(1, Instant{5}, "INFO", "", "hello", LogEvent::Kind::info, "agent"),
        LogEvent(1, Instant{5}, "INFO", "", "hello", LogEvent::Kind::error, "events"),
        LogEvent(2, Instant{5}, "INFO", "", "hello", LogEvent::Kind::info, "events"),
    };
    for (const LogEvent& other : others) EXPECT_NE(info, other) << other.level() << "|" << other.device() << "|" << other.message();
}

TEST(SupportError, Sentences) {
    EXPECT_STREQ(SupportError::noDevices().what(),
                 "This zip holds no devices.json \u2014 it is not a Dante Controller support-data export.");
    EXPECT_EQ(SupportError::notDevices().errorDescription(),
              "This JSON is not the device list from a Dante Controller support-data export.");
    EXPECT_EQ(SupportError::noDevices(), SupportError::noDevices());
    EXPECT_FALSE(SupportError::noDevices() == SupportError::notDevices());
}
