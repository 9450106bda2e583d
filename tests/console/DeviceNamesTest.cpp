/*
 * Checks that devices sharing a name get a number each, and that no number makes a name another
 * device already has. The first test gives plain lists to numbered(), where result i belongs to
 * input i. The second builds a session and parses it, to show that the parser's device names
 * follow the same rule.
 */
#include <gtest/gtest.h>

#include "ConsoleTestData.h"
#include "console/DeviceNames.h"
#include "console/DigicoParser.h"

namespace {

using Names = std::vector<std::string>;

TEST(DeviceNames, NamesSharedAreNumberedAndNoNumberMakesANameAlreadyTaken) {
    // For "A", "A 1", "A", "A 2", "A 3" the counts 1 to 3 are taken by other devices, so the two
    // plain A's become "A 4" and "A 5" and the rest stay.
    struct Case {
        const char* what;
        Names names, numbered;
    } cases[] = {
        {"none", {}, {}},
        {"names of their own stay", {"SD-Rack", "Local"}, {"SD-Rack", "Local"}},
        {"a shared name counts from 1 in device order, beside one of its own",
         {"Stage Rack", "Local", "Stage Rack"},
         {"Stage Rack 1", "Local", "Stage Rack 2"}},
        {"a count another device has is passed over", {"SD-Rack", "SD-Rack", "SD-Rack 1"},
         {"SD-Rack 2", "SD-Rack 3", "SD-Rack 1"}},
        {"the device that has it may come first", {"SD-Rack 2", "SD-Rack", "SD-Rack"}, {"SD-Rack 2", "SD-Rack 1", "SD-Rack 3"}},
        {"several counts taken in a row", {"A", "A 1", "A", "A 2", "A 3"}, {"A 4", "A 1", "A 5", "A 2", "A 3"}},
        {"a numbered name that is itself shared",
         {"A 1", "A", "A 1", "A"},
         {"A 1 1", "A 2", "A 1 2", "A 3"}},
        {"two shared names counted apart", {"B", "A", "B", "A", "A"}, {"B 1", "A 1", "B 2", "A 2", "A 3"}},
        {"an empty name shared", {"", ""}, {" 1", " 2"}},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT, so this text is what tells a failing case from the others.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rigmere::DeviceNames::numbered(c.names), c.numbered);
    }
}

// As the session reader names its I/O devices: three racks' tables, two of
// one name and one named as the first of those would be numbered.
TEST(DeviceNames, TheSessionsDevicesAreNumberedSo) {
    rigmere::fixtures::SessionBuilder b;
    b.header();
    // This table becomes a section of strips and not an I/O device, so it adds no name to the list
    // below.
    b.table(1, "Input Channels", {{0x0101, 1, "Kick"}});
    b.table(30, "SD-Rack", {{0x1E01, 1, "In 1"}});
    b.table(31, "SD-Rack", {{0x1F01, 1, "In 1"}});
    b.table(32, "SD-Rack 1", {{0x2001, 1, "In 1"}});
    const rigmere::DigicoSession s = rigmere::DigicoParser::parse(rigmere::ByteView(b.bytes.data(), b.bytes.size()));
    Names names;
    for (const auto& device : s.devices) names.push_back(device.name);
    EXPECT_EQ(names, (Names{"SD-Rack 2", "SD-Rack 3", "SD-Rack 1"}));
}

}  // namespace
