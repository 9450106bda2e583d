// Two devices of one name beside a network monitor's system file that holds
// a record of each: the device page and the network map place each device
// on its own record's ports, though the monitor pools ports under the name.
#include <gtest/gtest.h>

#include "../../../fixtures/live/SameNamedDevices.h"
#include "diagrams/layout/NetMapLayout.h"
#include "live/SupportParser.h"
#include "network/NetworkMatch.h"
#include "util/QuotedText.h"
#include "windows/dante/model/DevicePageModel.h"
#include "windows/dante/model/OverviewModel.h"

namespace rigmere {
namespace {

std::unique_ptr<PresetIndex> ampsWithNetwork(bool d20Secondary, bool d80Record = true) {
    const std::string json = samenamed::supportDevices();
    auto index = std::make_unique<PresetIndex>(SupportParser::parseDevices(
        std::as_bytes(std::span<const char>(json.data(), json.size())), "devices.json", std::nullopt));
    auto source = NetworkSource::read(samenamed::ampsSystemJson(d80Record, d20Secondary), "system.json");
    index->setNetwork(NetworkSource::match(source, index->preset()));
    return index;
}

std::string valueOf(const std::vector<Fact>& facts, const std::string& label) {
    for (const Fact& f : facts)
        if (f.label.text() == label) return f.value.text();
    return "<none>";
}

struct Case {
    const char* what;
    bool d20Secondary;
    // Per "Amp 10" in file order: the page's switch and ports, and the map's
    // links from its box ("kind switch port").
    std::string d20Page, d80Page, d20Links, d80Links;
    std::vector<std::string> mapNotes;
};

// The system holds no record of the desk. The D 20:4L's second interface is
// on FOH-SW1, so its box hangs there and its link to STAGE-SW1, outside that
// column, is noted as not drawn.
const Case cases[] = {
    {"a record for each", false, "STAGE-SW1 | 14 · 1G", "FOH-SW1 | 15 · 100M", "primary STAGE-SW1 14",
     "primary FOH-SW1 15", {}},
    {"the D 20:4L with a second interface", true, "FOH-SW1 | 3 · 1G / 14 · 1G", "FOH-SW1 | 15 · 100M",
     "primary FOH-SW1 3", "primary FOH-SW1 15",
     {"Not drawn (a link to a switch outside the device's column): Amp 10 · D 20:4L → STAGE-SW1"}},
};

TEST(SameNamedNetwork, DevicePageShowsTheDevicesOwnPorts) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto index = ampsWithNetwork(c.d20Secondary);
        std::vector<std::string> pages;
        for (size_t ordinal : {0u, 1u}) {
            DevicePageModel page(*index, *index->device("Amp 10", ordinal), Query());
            const auto facts = page.facts();
            pages.push_back(valueOf(facts, "Switch") + " | " + valueOf(facts, "Port"));
        }
        EXPECT_EQ(pages, (std::vector<std::string>{c.d20Page, c.d80Page}));
    }
}

TEST(SameNamedNetwork, MapHangsEachBoxOnItsOwnSwitch) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto index = ampsWithNetwork(c.d20Secondary);
        const NetMapLayout layout(*index, *index->network(), NetMapMetrics::screen);
        std::vector<std::string> boxes;
        for (const std::string id : {"dev:Amp 10", "dev:Amp 10\x1F" "1"}) {
            ASSERT_NE(layout.node(id), nullptr) << id;
            std::string links;
            for (const NetLink& link : layout.links()) {
                if (link.from != id) continue;
                if (!links.empty()) links += "; ";
                links += std::string(linkKindName(link.kind)) + " " + link.to.substr(3) + " " + link.toPort;
            }
            boxes.push_back(links);
        }
        EXPECT_EQ(boxes, (std::vector<std::string>{c.d20Links, c.d80Links}));
        EXPECT_EQ(layout.unplaced(), (std::vector<std::string>{"Desk"}));
        std::vector<std::string> notes;
        for (const std::string& note : layout.notes())
            if (note.starts_with("Not drawn")) notes.push_back(note);
        EXPECT_EQ(notes, c.mapNotes);
    }
}

// A device of a shared name that the system does not place is named with its
// model on the map's foot and on the overview's Network line.
TEST(SameNamedNetwork, DevicesNotPlacedCarryTheModel) {
    const auto index = ampsWithNetwork(false, false);
    const NetMapLayout layout(*index, *index->network(), NetMapMetrics::screen);
    EXPECT_EQ(layout.unplaced(), (std::vector<std::string>{"Amp 10 · D 80:4L", "Desk"}));
    std::string network = "<none>";
    for (const auto& fact : OverviewModel::build(*index).facts)
        if (fact.caption == "Network") network = fact.value.text();
    const std::string tail = " · not placed: " + text::isolated("Desk") + ", " + text::isolated("Amp 10 · D 80:4L");
    ASSERT_GE(network.size(), tail.size());
    EXPECT_EQ(network.substr(network.size() - tail.size()), tail) << network;
}

}  // namespace
}  // namespace rigmere
