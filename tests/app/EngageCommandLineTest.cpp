// The lines of --engage that the switch command-line tests leave out: the
// drawing reaches the dump of a configuration, and an --engage file that
// cannot be opened fails with the reader's own sentence.
#include <gtest/gtest.h>

#include <string>

#include "CliRun.h"
#include "app/OpenedFile.h"

using namespace rigmere;
using namespace rigmere::clitest;

namespace {

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";
const std::string config = examples + "switch-stage-managed.cfg";
const std::string techSupport = examples + "riverside-arena-techsupport.zip";

}  // namespace

TEST(EngageCommandLine, DrawingReachesTheDumpOfAConfiguration) {
    Result plain = runCli({"--dump", config});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.out.find("\"engage\""), std::string::npos);

    // The option may stand anywhere on the line.
    for (const auto& args : {std::vector<std::string>{"--dump", config, "--engage", techSupport},
                             std::vector<std::string>{"--engage", techSupport, "--dump", config}}) {
        Result r = runCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("\"engage\""), std::string::npos);
        EXPECT_NE(r.out.find("\"site\" : \"Riverside Arena\""), std::string::npos);
        EXPECT_NE(r.out.find("\"drawn\" : \"2024-05-01 14:30:12\""), std::string::npos);
        // The configuration is the same one with or without the drawing.
        EXPECT_NE(r.out.find("\"switch-stage-managed.cfg\""), std::string::npos);
    }
}

TEST(EngageCommandLine, EngageFileThatCannotBeOpened) {
    const std::string missing = examples + "no-such-techsupport.zip";
    std::string sentence;
    try {
        OpenedFile::read(missing);
    } catch (const std::exception& e) {
        sentence = e.what();
    }
    ASSERT_FALSE(sentence.empty());
    Result r = runCli({"--csv", "ports", config, "/nonexistent-dir/x.csv", "--engage", missing});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: " + sentence + "\n");
}
