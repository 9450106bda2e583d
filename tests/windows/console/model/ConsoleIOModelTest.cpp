/*
 * Checks the socket tables of a ConsoleIOModel: one for each side of a device that has sockets,
 * listing those in use or, with the last argument true, the unused ones too. A small session is
 * indexed, its devices are passed as pointers, and a query narrows the rows. A side left with no
 * rows disappears under a search but stays without one.
 */
#include <gtest/gtest.h>

#include "windows/console/model/ConsoleIOModel.h"

using namespace rigmere;

namespace {

// A rack whose first input channel takes In 1, with three inputs and one
// output nothing feeds; a second device with inputs only.
ConsoleIndex session() {
    DigicoSession s;
    // A socket's id holds the device's number in its high byte and the socket's in its low one:
    // 0x1E01 is 30 * 256 + 1, and 0x5001 is 80 * 256 + 1.
    s.devices.push_back({"Rack", 30, 80, {{0x1E01, 1, "In 1"}, {0x1E02, 2, "In 2"}, {0x1E03, 3, "Spare"}},
                         {{0x5001, 1, "Out 1"}}});
    s.devices.push_back({"Local", 31, std::nullopt, {{0x1F01, 1, "Mic"}}, {}});
    DigicoStrip kick;
    kick.id = 0x0101;
    kick.number = 1;
    kick.name = "Kick";
    // This id equals that of In 1, which is the whole link between the channel and the socket.
    kick.main = 0x1E01;
    s.sections.push_back({1, "Input Channels", {kick}});
    return ConsoleIndex(std::move(s));
}

// The pointers lead into the index's own session, so the index has to outlive them and any use of
// the list.
std::vector<const DigicoDevice*> all(const ConsoleIndex& index) {
    std::vector<const DigicoDevice*> out;
    for (const auto& device : index.session().devices) out.push_back(&device);
    return out;
}

std::vector<std::string> titles(const ConsoleIOModel& page) {
    std::vector<std::string> out;
    for (const auto& table : page.tables) out.push_back((table.title + " [" + table.note + "]").text());
    return out;
}

}  // namespace

TEST(ConsoleIOModel, TablesCountsAndTheTakenByMatch) {
    const ConsoleIndex index = session();
    const ConsoleIOModel page(index, all(index), Query(), false);
    EXPECT_EQ(page.title, "I/O");
    // With no search every side that has sockets shows, even with none listed.
    EXPECT_EQ(titles(page), (std::vector<std::string>{"Rack \u00B7 inputs [1 of 3]", "Rack \u00B7 outputs [0 of 1]",
                                                      "Local \u00B7 inputs [0 of 1]"}));
    EXPECT_EQ(page.tables[0].rows, (std::vector<std::vector<std::string>>{{"In 1", index.usesText(0x1E01)}}));
    EXPECT_EQ(page.tables[0].columns[1].title, "Taken by");
    EXPECT_EQ(page.tables[1].columns[1].title, "Fed by");
    EXPECT_EQ(page.tables[1].empty, "Nothing feeds any of its outputs.");
    EXPECT_EQ(page.tables[2].empty, "Nothing takes any of its inputs.");

    const ConsoleIOModel everything(index, all(index), Query(), true);
    // One input is patched, yet the note says 3 of 3: it counts the rows listed, not the sockets
    // in use.
    EXPECT_EQ(everything.tables[0].note, "3 of 3");
    EXPECT_EQ(everything.tables[0].rows[1], (std::vector<std::string>{"In 2", ""}));

    // The channel's name is found in what takes the socket.
    const ConsoleIOModel kick(index, all(index), Query("kick"), false);
    EXPECT_EQ(titles(kick), (std::vector<std::string>{"Rack \u00B7 inputs [1 of 3]"}));

    // An unpatched socket is found only with the checkbox on.
    EXPECT_TRUE(ConsoleIOModel(index, all(index), Query("spare"), false).tables.empty());
    // The total stays at the side's three sockets while the search leaves one row.
    EXPECT_EQ(titles(ConsoleIOModel(index, all(index), Query("spare"), true)),
              (std::vector<std::string>{"Rack \u00B7 inputs [1 of 3]"}));
}

TEST(ConsoleIOModel, OneDeviceIsTitledByNameAndNoneByIO) {
    const ConsoleIndex index = session();
    const ConsoleIOModel one(index, {&index.session().devices[1]}, Query(), false);
    EXPECT_EQ(one.title, "Local");
    EXPECT_EQ(titles(one), (std::vector<std::string>{"Local \u00B7 inputs [0 of 1]"}));
    // An empty device list is not taken to mean every device: there are no tables at all.
    const ConsoleIOModel none(index, {}, Query(), false);
    EXPECT_EQ(none.title, "I/O");
    EXPECT_TRUE(none.tables.empty());
}
