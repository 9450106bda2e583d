/*
 * Checks how a network system file is chosen and joined to a preset. The choice can be a file
 * pinned with --network, none at all with --no-network, or the best match among the stored
 * systems. Some tests go through the command line and compare whole CSV files with fixtures;
 * others call NetworkSource and CLI::attachNetwork directly. CLI::run leaves its network choice
 * behind for a later attachNetwork, so the order of those calls matters. The fixture points
 * XDG_DATA_HOME at a folder of its own, which keeps the user's stored systems out of the results.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/CommandLine.h"
#include "CliRun.h"
#include "preset/PresetParser.h"

namespace fs = std::filesystem;

namespace rigmere {
namespace {

const std::string cliFixtures = std::string(RIGMERE_FIXTURES) + "/cli/";
const std::string networkFixtures = std::string(RIGMERE_FIXTURES) + "/network/";

using clitest::readFile;

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight afterwards. Binary mode keeps the line ends as given.
void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

using clitest::Result;
using clitest::runCli;

// Each test gets its own stored-systems folder through XDG_DATA_HOME.
class NetworkAttachTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("rigmere-net-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left a folder behind, and a stored system
        // in it could win the match.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied into a string before setenv runs, since the pointer from getenv may no longer be
        // valid once the variable changes.
        saved = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        // Must be the path the program derives from XDG_DATA_HOME. It is not created here, so that
        // a test can also see what happens with no folder at all.
        systems = dir / "data" / "Portolan" / "Systems";
        // The setting outlives a single test, and another one in the same program may have
        // switched it off.
        CLI::setReportFontsAvailable(true);
    }
    void TearDown() override {
        // A variable that was unset is removed again rather than set to an empty text, which would
        // be a different state for later tests.
        if (saved) ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir);
    }
    // Creates the systems folder on first use; calling it again for another file is harmless.
    void store(const std::string& name, const std::string& text) {
        fs::create_directories(systems);
        writeFile(systems / name, text);
    }
    std::string out(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    fs::path systems;
    // Holds the earlier value of XDG_DATA_HOME, or nothing when the variable was not set.
    std::optional<std::string> saved;
};

TEST_F(NetworkAttachTest, PinnedSystemFillsTheNetworkColumns) {
    std::string target = out("devices.csv");
    Result r = runCli({"--csv", "devices", cliFixtures + "older.xml", target, "--network", networkFixtures + "stage-system.json"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(target), readFile(networkFixtures + "older.devices.network.csv"));

    // The option stands before the command this time, so both positions are covered. The target is
    // overwritten by the second list.
    r = runCli({"--network", networkFixtures + "stage-system.json", "--csv", "patch", cliFixtures + "older.xml", target});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(target), readFile(networkFixtures + "older.patch.network.csv"));
}

TEST_F(NetworkAttachTest, NoNetworkLeavesTheColumnsOutEvenWithAStoredSystem) {
    // The stored file is a good match, as the second run shows, so the plain columns in the first
    // run are the flag's doing.
    store("stage.json", readFile(networkFixtures + "stage-system.json"));
    std::string target = out("devices.csv");
    Result r = runCli({"--csv", "devices", cliFixtures + "older.xml", target, "--no-network"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(target), readFile(cliFixtures + "older.devices.csv"));
    // Without the flag the stored system places 3 of 4 devices and is attached.
    r = runCli({"--csv", "devices", cliFixtures + "older.xml", target});
    // Compared with the same fixture as the pinned run above: a system found in the store must
    // fill the columns just as a pinned one does.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(target), readFile(networkFixtures + "older.devices.network.csv"));
}

TEST_F(NetworkAttachTest, UnreadablePinnedSystemFailsBeforeAnyListIsWritten) {
    std::string target = out("devices.csv");
    std::string missing = out("missing.json");
    Result r = runCli({"--csv", "devices", cliFixtures + "older.xml", target, "--network", missing});
    EXPECT_EQ(r.code, 1);
    // The message repeats the full path as it was given, in curly quotes.
    EXPECT_EQ(r.err, "error: The file \u201C" + missing + "\u201D couldn\u2019t be opened: No such file or directory.\n");
    EXPECT_FALSE(fs::exists(target));

    // Valid JSON of the wrong shape: an array where a system is an object. The message gives the
    // file name without its folder.
    writeFile(out("list.json"), "[1, 2]");
    r = runCli({"--csv", "devices", cliFixtures + "older.xml", target, "--network", out("list.json")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: list.json is not a Portolan system file or report.\n");
    EXPECT_FALSE(fs::exists(target));

    // --dump attaches nothing, so a missing pinned file does not matter there.
    r = runCli({"--dump", cliFixtures + "older.xml", "--network", missing});
    EXPECT_EQ(r.code, 0);
}

// A system file whose devices are named by their Dante names.
std::string systemNaming(const std::vector<std::string>& names) {
    // Builds the JSON by hand, so the names must not need escaping. Each device gets its own
    // hardware address as key, counting in hexadecimal: the first ends in 01 and a tenth would end
    // in 0a. For D1 and D2 the result holds two entries, with a comma before the second.
    std::string devices;
    int n = 0;
    for (const std::string& name : names) {
        char mac[32];
        std::snprintf(mac, sizeof mac, "02:00:00:00:01:%02x", ++n);
        devices += std::string(devices.empty() ? "" : ",") + "\"" + mac + "\": {\"dante\": {\"name\": \"" + name + "\"}}";
    }
    return "{\"devices\": {" + devices + "}}";
}

// Nine devices make the threshold exact: a third is 3, so 2 falls short and 3 is just enough.
Preset nineDevices() {
    std::string xml = "<?xml version=\"1.0\"?><preset version=\"2.1.0\"><name>Nine</name>";
    for (int i = 1; i <= 9; ++i) xml += "<device><name>D" + std::to_string(i) + "</name></device>";
    xml += "</preset>";
    return PresetParser::parse(std::string_view(xml), "nine.xml", std::nullopt);
}

TEST_F(NetworkAttachTest, BestStoredSystemPlacesAtLeastAThirdFirstByFileNameOnTies) {
    Preset preset = nineDevices();
    ASSERT_EQ(preset.devices.size(), 9u);
    EXPECT_FALSE(NetworkSource::bestMatch(preset));  // no folder at all

    store("a10.json", systemNaming({"D1", "D2"}));
    // Would place five devices and win if it were read, but its name does not end in .json.
    store("notes.txt", systemNaming({"D1", "D2", "D3", "D4", "D5"}));
    // Cut off in the middle of the JSON. A broken file in the store must be passed over without
    // stopping the search.
    store("broken.json", "{\"devices\": ");
    EXPECT_FALSE(NetworkSource::bestMatch(preset)) << "two of nine is under a third";

    store("b.json", systemNaming({"D1", "D2", "D3"}));
    // The names are in lower case while the preset has D4 to D6, so matching ignores case.
    // "nobody" is in no preset and must not count. That leaves 3 placed, the same as b.json.
    store("a9.json", systemNaming({"d4", "d5", "d6", "nobody"}));
    auto best = NetworkSource::bestMatch(preset);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->matched(), 3u);
    EXPECT_EQ(best->source->systemName, "a9") << "a9 sorts before b and places as many";
    // Counts the preset's devices without a place: 9 less the 3 matched. The system's surplus
    // "nobody" is not among them.
    EXPECT_EQ(best->unmatched.size(), 6u);

    PresetIndex index(nineDevices());
    // No command is given; the run is there to set the network choice that attachNetwork reads
    // next.
    CLI::run({"--no-network"}, std::cout, std::cerr);
    CLI::attachNetwork(index);
    EXPECT_FALSE(index.network());
    // A run without options drops the earlier --no-network, so the stored systems are searched
    // again.
    CLI::run({}, std::cout, std::cerr);
    CLI::attachNetwork(index);
    ASSERT_TRUE(index.network());
    EXPECT_EQ(index.network()->source->systemName, "a9");

    // A pinned system is attached whatever it places; a preset with no devices still takes it.
    writeFile(out("none.json"), systemNaming({"Elsewhere"}));
    // The index already holds a9 from the step before. A count of 0 below shows that the pinned
    // system took its place.
    CLI::run({"--network", out("none.json")}, std::cout, std::cerr);
    CLI::attachNetwork(index);
    ASSERT_TRUE(index.network());
    EXPECT_EQ(index.network()->matched(), 0u);

    Preset empty = PresetParser::parse(std::string_view("<preset><name>Empty</name></preset>"), "e.xml", std::nullopt);
    EXPECT_FALSE(NetworkSource::bestMatch(empty));
    PresetIndex emptyIndex(std::move(empty));
    // No run comes in between, so the pin from above still holds. The store could not have
    // supplied this network, as bestMatch finds nothing for a preset without devices.
    CLI::attachNetwork(emptyIndex);
    EXPECT_TRUE(emptyIndex.network());
}

TEST_F(NetworkAttachTest, DiscoverListsJsonFilesInNaturalOrder) {
    EXPECT_TRUE(NetworkSource::discover().empty());
    // The files hold only an empty object: listing goes by name and does not need a usable system.
    for (const char* name : {"a10.json", "B.json", "a9.json", "X.JSON", "notes.txt"}) store(name, "{}");
    std::vector<std::string> names;
    for (const std::string& path : NetworkSource::discover()) names.push_back(fs::path(path).filename().string());
    // Natural order puts 9 before 10, where plain text order would put a10 first. Case is ignored
    // as well, or B.json would come before both, and X.JSON counts as a .json file while notes.txt
    // does not.
    EXPECT_EQ(names, (std::vector<std::string>{"a9.json", "a10.json", "B.json", "X.JSON"}));
}

}  // namespace
}  // namespace rigmere
