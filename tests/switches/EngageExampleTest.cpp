/*
 * Reads the example support archive and three example switch configurations from disk and checks
 * the results against fixed text. One test compares the archive's bytes with the generator's
 * output, which ties the shipped example to the code that makes it. The other reads the drawing
 * out of the zip, attaches it to a rig built from the configurations and runs the comparison. It
 * then flattens links and switches into lines of text, so that wording and order are checked along
 * with the values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../fixtures/switches/EngageGenerator.h"
#include "switches/EngageComparison.h"
#include "switches/EngageReader.h"
#include "switches/SwitchConfigParser.h"
#include "switches/SwitchFile.h"

using namespace rigmere;

namespace {

std::string slurp(const std::string& name) {
    // The path climbs two directories out of the fixtures to reach examples. Binary mode keeps
    // line-end translation away from the zip's bytes. A file that cannot be opened yields an empty
    // string, so the failure surfaces in the caller's checks and not here.
    std::ifstream in(std::string(RIGMERE_FIXTURES) + "/../../examples/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::span<const std::byte> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

}  // namespace

// Regenerate with `make_engage_example examples/riverside-arena-techsupport.zip`
// when the generator changes.
TEST(EngageExample, ShippedFileIsTheGeneratorsOutput) {
    EXPECT_EQ(slurp("riverside-arena-techsupport.zip"), engagetest::riversideArenaTechSupport())
        << "regenerate with: make_engage_example examples/riverside-arena-techsupport.zip";
}

TEST(EngageExample, DrawingHeldAgainstTheShippedConfigurations) {
    ZipReader zip(bytesOf(slurp("riverside-arena-techsupport.zip")));
    ASSERT_TRUE(SwitchFile::isEngageTechSupport(zip));
    // The two recognisers have to disagree on this archive: what isEngageTechSupport accepts,
    // claimsZip must turn down.
    ASSERT_FALSE(SwitchFile::claimsZip(zip));
    SwitchRig drawing = SwitchFile::rigFromEngage(zip, "riverside-arena-techsupport.zip");
    EXPECT_EQ(drawing.name(), "Riverside Arena");
    const EngageTopology& t = *drawing.engage();
    EXPECT_EQ(t.drawn, "2024-05-01 14:30:12");
    std::vector<std::string> ids;
    for (const auto& link : t.links) ids.push_back(link.id());
    // Two cables between the same pair of switches form one link, and the port lists run in step:
    // 9 goes to 25 and 11 goes to 26.
    EXPECT_EQ(ids, (std::vector<std::string>{"FOH Core:9,11 - Stage Left SW...:25,26", "FOH Core:10 - Stage Right SW2:49",
                                             "Monitor World:8 - Stage Left SW...:4"}));
    EXPECT_EQ(t.unread,
              (std::vector<std::string>{"a cable from Stage Right SW2 to Lighting Node with no port number at an end"}));

    std::vector<SwitchConfig> configs;
    for (const char* name : {"switch-foh-avui.cfg", "switch-monitor-smart.cfg", "switch-stage-managed.cfg"})
        configs.push_back(SwitchConfigParser::parse(slurp(name), name, std::nullopt));
    // The rig starts from the configurations alone; attaching the drawing is what lets the
    // comparison below take both sides from one rig.
    SwitchRig rig = SwitchRig(SwitchRig::Source::folder, "examples", configs).with(t);
    EngageComparison c = EngageComparison::compare(*rig.engage(), rig);

    std::vector<std::string> checks;
    for (const auto& link : c.links) {
        // A link adds its id and verdict, then its notes indented by two spaces. One equality on
        // the flat list therefore fails on a missing, extra or reordered note as well as on
        // changed wording.
        checks.push_back(link.id() + " | " + std::string(EngageLinkCheck::verdictWord(link.verdict)));
        for (const auto& note : link.notes) checks.push_back("  " + note);
    }
    EXPECT_EQ(checks,
              (std::vector<std::string>{
                  "FOH Core:9,11 - Stage Left SW...:25,26 | Differs",
                  "  Engage drew two cables; at FOH Core they are not one LAG (1/0/9 and 1/0/11, neither in a LAG).",
                  "  The cable from FOH Core 1/0/9 to Stage Left SW1 1/0/25 carries different VLANs at its two ends: "
                  "1, 10, 20, 30 and 10, 20, 30, 99.",
                  "  The cable from FOH Core 1/0/11 to Stage Left SW1 1/0/26 carries different VLANs at its two ends: "
                  "1 and 10, 20, 30, 99.",
                  // The LAG's name without the quotes the switch wrote around it;
                  // two ports "are" named.
                  "  Stage Left SW1 1/0/25 and 1/0/26 are named \"To FOH\".",
                  "FOH Core:10 - Stage Right SW2:49 | Not in the configurations",
                  "  Stage Right SW2 is not in these configurations; Engage drew it greyed out.",
                  "Monitor World:8 - Stage Left SW...:4 | Differs",
                  "  The cable from Monitor World g8 to Stage Left SW1 1/0/4 carries different VLANs at its two ends: "
                  "1, 10, 30 and 10, 20, 30.",
                  "  Monitor World g8 is named \"Uplink to stage left\".",
              }));
    EXPECT_EQ(c.links[0].b.lag, "lag 1 To FOH");
    EXPECT_TRUE(c.notDrawn.empty());

    std::vector<std::string> rows;
    for (const auto& r : c.switches)
        rows.push_back(r.drawn + "|" + r.serial + "|" + (r.greyed ? "grey" : "") + "|" + r.configuration + "|" +
                       r.status);
    // Rows are expected in order of drawn name. Stage Left SW... has to pair with Stage Left SW1
    // although its drawn name is cut short. Lighting Node has neither a serial number nor a grey
    // mark, so its middle fields stay empty.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "FOH Core|6LM2025A0117||FOH Core|In both",
                        "Lighting Node||||Not in these configurations",
                        "Monitor World|6HN1234567890||Monitor World|In both",
                        "Stage Left SW...|5XR3344B0021||Stage Left SW1|In both",
                        "Stage Right SW2|5XR3344B0022|grey||Not in these configurations",
                    }));
    EXPECT_TRUE(c.serialsDiffer.empty());
}
