// Hostile and damaged tech-support files: each gives its sentence, never a
// crash, a hang or an allocation the file's size does not bound.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>
#include "../fixtures/CpuTime.h"

#include "../fixtures/switches/EngageGenerator.h"
#include "switches/EngageReader.h"
#include "switches/EngageWalk.h"
#include "switches/SwitchFile.h"
#include "util/ZipError.h"

using namespace rigmere;
using namespace rigmere::engagetest;

namespace {

std::span<const std::byte> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

std::string errorOf(auto&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

std::string readZip(const std::string& bytes) {
    return errorOf([&] { EngageReader::read(ZipReader(bytesOf(bytes))); });
}

const std::string kNotSvg = "The topology drawing is not readable SVG.";
const std::string kNotSvgInZip = "The topology drawing \u201Csite/Main_topology.svg\u201D is not readable SVG.";
const std::string kTooLarge = "The topology drawing \u201Csite/Main_topology.svg\u201D is too large to read.";
const std::string kNoSwitchStart = "This is NETGEAR Engage's tech-support file, and Rigmere finds no switch";

std::string oneSwitch() {
    return TopologyDrawing().add({"Core", "", false, 0, 0}).svg();
}

}  // namespace

TEST(EngageBadInput, TruncatedArchives) {
    const std::string whole = techSupport("Main", oneSwitch()).build();
    // Cut anywhere: the reader refuses, never reads past the end.
    for (size_t keep : {size_t{0}, size_t{4}, size_t{30}, whole.size() / 2, whole.size() - 23, whole.size() - 1}) {
        std::string cut = whole.substr(0, keep);
        std::string error = errorOf([&] {
            ZipReader zip(bytesOf(cut));
            EngageReader::read(zip);
        });
        EXPECT_NE(error, "no error") << keep;
    }
    // A directory that points the drawing's data past the end of the archive.
    ziptest::ZipBuilder lying;
    lying.add(ziptest::Entry("site/Main_topology.svg", oneSwitch()).statingCompressed(1u << 30));
    EXPECT_EQ(readZip(lying.build()), "The zip archive is damaged: data of site/Main_topology.svg.");
    // Data that does not inflate to its stated size.
    ziptest::ZipBuilder shrunk;
    shrunk.add(ziptest::Entry("site/Main_topology.svg", oneSwitch(), 8)
                   .statingUncompressed(static_cast<uint32_t>(oneSwitch().size() + 100)));
    EXPECT_EQ(readZip(shrunk.build()),
              "The zip archive is damaged: site/Main_topology.svg did not inflate to its stated size.");
    ziptest::ZipBuilder odd;
    odd.add(ziptest::Entry("site/Main_topology.svg", oneSwitch(), 12));
    EXPECT_EQ(readZip(odd.build()), "The zip archive uses compression method 12, which Rigmere does not read.");
}

TEST(EngageBadInput, NoDrawingOrNoSwitch) {
    for (const auto& zip : std::vector<ziptest::ZipBuilder>{
             ziptest::ZipBuilder().stored("site/Main.bin", "x"),
             ziptest::ZipBuilder().stored("Main_topology.svg", oneSwitch()),       // not under site/
             ziptest::ZipBuilder().stored("site/Main_Topology.svg", oneSwitch()),  // case matters
             ziptest::ZipBuilder().stored("site/Main_topology.svg", "<svg/>"),
         }) {
        EXPECT_EQ(readZip(zip.build()).substr(0, kNoSwitchStart.size()), kNoSwitchStart);
    }
    // An empty drawing is there, but it is no document.
    EXPECT_EQ(readZip(ziptest::ZipBuilder().stored("site/Main_topology.svg", "").build()), kNotSvgInZip);
}

TEST(EngageBadInput, HostileEntryPaths) {
    // Nothing is ever written out, so a path only names the site.
    struct Case {
        std::string entry;
        std::string site;  // empty: the archive holds no drawing
    };
    for (const auto& c : std::vector<Case>{
             {"site/../../etc/passwd_topology.svg", "passwd"},
             {"site/a/b/../../Deep_topology.svg", "Deep"},
             {"site/C:\\Windows\\Hall_topology.svg", "C:\\Windows\\Hall"},
             {"site/\xff\xfe_topology.svg", "\xef\xbf\xbd\xef\xbf\xbd"},  // repaired as the zip reader names it
             {"/site/Main_topology.svg", ""},
             {"../site/Main_topology.svg", ""},
             {"./site/Main_topology.svg", ""},
         }) {
        std::string bytes = ziptest::ZipBuilder().deflated(c.entry, oneSwitch()).build();
        ZipReader zip(bytesOf(bytes));
        if (c.site.empty()) {
            EXPECT_EQ(errorOf([&] { EngageReader::read(zip); }).substr(0, kNoSwitchStart.size()), kNoSwitchStart)
                << c.entry;
            EXPECT_FALSE(SwitchFile::isEngageTechSupport(zip)) << c.entry;
        } else {
            EXPECT_EQ(EngageReader::read(zip).site, c.site) << c.entry;
        }
    }
}

TEST(EngageBadInput, MalformedDrawings) {
    for (const std::string& svg : {
             std::string(""),
             std::string("not xml at all"),
             std::string("<svg>"),
             std::string("<svg><g></svg>"),
             std::string("<svg/><svg/>"),
             std::string("<svg><text class=\"node-label\">&undefined;</text></svg>"),
             std::string("<svg a=\"1\" a=\"2\"/>"),
             std::string("<svg>\xff</svg>"),
             std::string("<svg>\0</svg>", 12),
             // An entity that expands a short file without bound is refused outright.
             std::string("<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                         "<svg><text class=\"node-label\">&b;</text></svg>"),
             std::string("<!DOCTYPE svg [<!ATTLIST g class CDATA \"topology-node\">]><svg><g/></svg>"),
         }) {
        EXPECT_EQ(errorOf([&] { EngageReader::read(svg); }), kNotSvg) << svg;
    }
    // A document type that only names an outside DTD is read, and the DTD is not fetched.
    EXPECT_EQ(EngageReader::read("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                                 "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"><svg width=\"3\"/>")
                  .canvas.width,
              3);
}

TEST(EngageBadInput, OversizedNumbers) {
    // Translations that overflow to infinity leave the cable on no switch.
    std::string svg = "<svg>"
                      "<g class=\"topology-node\"><rect width=\"1e999\" height=\"20\"/><text class=\"node-label\">Wide</text></g>"
                      "<g class=\"topology-node\"><rect transform=\"translate(0,100)\" width=\"40\" height=\"1e308\"/>"
                      "<text class=\"node-label\">Tall</text></g>"
                      "<g class=\"topology-node\"><rect width=\"40\" height=\"20\"/><text class=\"node-label\">Core</text></g>"
                      "<g transform=\"translate(1e308,1e308)\"><g transform=\"translate(1e308,1e308)\">"
                      "<path class=\"topology-link\" d=\"M10 20 L10 100\"/>"
                      "<text class=\"topology-link-label\" x=\"10\" y=\"18\">1</text></g></g>"
                      "<path class=\"topology-link\" d=\"M10 20 L1e999 1e999 L10 100\"/>"
                      "<path class=\"topology-link\" d=\"M10 20 L10 100\"/>"
                      "<text class=\"topology-link-label\" x=\"10\" y=\"18\">184467440737095516160</text>"
                      "</svg>";
    EngageTopology t = EngageReader::read(svg);
    ASSERT_EQ(t.switches.size(), 2u);  // "Wide" has no width
    EXPECT_EQ(t.switches[0].name, "Tall");
    EXPECT_EQ(t.unread, (std::vector<std::string>{"a cable with an end on no switch",
                                                  "a cable from Core to Tall with no port number at an end",
                                                  "a cable from Core to Tall with no port number at an end"}));
}

TEST(EngageBadInput, DeepNestingIsRefusedQuickly) {
    std::string shallow = "<svg>";
    // The path is the deepest element allowed: under the svg and all the groups.
    for (size_t i = 0; i + 2 < EngageReader::Walk::maxDepth; ++i) shallow += "<g transform=\"translate(1)\">";
    shallow += "<path class=\"topology-link\" d=\"M0 0 L1 1\"/>";
    for (size_t i = 0; i + 2 < EngageReader::Walk::maxDepth; ++i) shallow += "</g>";
    shallow += "</svg>";
    EngageTopology t = EngageReader::read(shallow);
    EXPECT_EQ(t.unread.size(), 1u);
    EXPECT_DOUBLE_EQ(t.content.x, static_cast<double>(EngageReader::Walk::maxDepth - 2) - 8);

    std::string deep = "<svg>";
    for (int i = 0; i < 200000; ++i) deep += "<g>";
    for (int i = 0; i < 200000; ++i) deep += "</g>";
    deep += "</svg>";
    const auto spent = cputime::of([&] { EXPECT_EQ(errorOf([&] { EngageReader::read(deep); }), kNotSvg); });
    EXPECT_LT(spent, std::chrono::seconds(5));
}

TEST(EngageBadInput, ZipBombIsRefusedNotInflated) {
    // 48 MiB of spaces deflate to a few kilobytes; the stated size alone refuses it.
    std::string padding(size_t{48} << 20, ' ');
    ziptest::ZipBuilder bomb;
    bomb.deflated("site/Main_topology.svg", "<svg>" + padding + "</svg>");
    std::string bytes = bomb.build();
    EXPECT_LT(bytes.size(), size_t{1} << 20);
    EXPECT_EQ(readZip(bytes), kTooLarge);

    // A directory that only claims a huge size is refused the same way,
    // before any data is looked at.
    ziptest::ZipBuilder claim;
    claim.add(ziptest::Entry("site/Main_topology.svg", oneSwitch(), 8).statingUncompressed(0xFFFFFFFFu));
    EXPECT_EQ(readZip(claim.build()), kTooLarge);

    // The largest drawing read is read.
    std::string big = oneSwitch();
    big.insert(big.find("</svg>"), std::string(EngageReader::maxDrawingBytes - big.size(), ' '));
    ziptest::ZipBuilder fits;
    fits.deflated("site/Main_topology.svg", big);
    EXPECT_EQ(EngageReader::read(ZipReader(bytesOf(fits.build()))).switches.size(), 1u);
}
