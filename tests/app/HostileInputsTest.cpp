// Careless and hostile command lines: an output that is an input, inputs
// that are no regular files, outputs that are links, a standard output that
// cannot be written, and sentences that name their file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "../fixtures/intercom/SaveBuilder.h"
#include "ChildRun.h"
#include "CliRun.h"
#include "app/CommandLine.h"
#include "app/InputFile.h"
#include "app/RenderCommands.h"

namespace fs = std::filesystem;

namespace rigmere {
namespace {

using childtest::runProgram;
using childtest::Stdout;
using clitest::readFile;
using clitest::runCli;

// Both paths end in a slash so that a file name can be appended to them directly.
const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";
const std::string fixtures = std::string(RIGMERE_FIXTURES) + "/cli/";

// The curly quotes are the ones the error sentences print, so a path has to pass through here
// before it can match one.
std::string inQuotes(const std::string& path) { return "\u201C" + path + "\u201D"; }

// Builds the whole line expected on standard error, newline included, because the tests compare it
// in full. The full stop is added here, so a reason is passed without one: "it is a pipe, not a
// regular file".
std::string cannotOpen(const std::string& path, const std::string& reason) {
    return "error: The file " + inQuotes(path) + " couldn\u2019t be opened: " + reason + ".\n";
}

// Every entry of a folder: a file's bytes, a link's target, a folder's mark.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    // The walk goes into subfolders but does not follow links to folders. Names are kept relative
    // to the folder, so a file in sw gets the key "sw/foh-core.cfg".
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // The link check has to come first, since is_directory and is_regular_file look through a
        // link. Without it link.xml would be recorded as the bytes of p.xml, and a link replaced
        // by a plain copy would go unnoticed. Pipes and sockets are only marked and not read,
        // because opening a pipe that has no writer would wait.
        if (entry.is_symlink()) entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory()) entries[name] = "folder";
        else if (entry.is_regular_file()) entries[name] = readFile(entry.path());
        else entries[name] = "special";
    }
    return entries;
}

// Fills the scratch folder with copies of the example inputs, so that a test can aim an output at
// an input and put only the copy at risk. The copies also have short, fixed names that the links
// and folder cases build on.
class HostileInputsTest : public clitest::CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        preset = copy(examples + "festival-stage.xml", "p.xml");
        older = copy(fixtures + "older.xml", "q.xml");
        save = copy(examples + "riverside-arena_2024-05-01_14-30.cca", "save.cca");
        notes = copy(fixtures + "notes.json", "n.json");
        network = copy(examples + "festival-stage-network.json", "sys.json");
        techSupport = copy(examples + "riverside-arena-techsupport.zip", "ts.zip");
        config = copy(examples + "switch-stage-managed.cfg", "stage.cfg");
        // The folder must exist before the two copies below, as copy_file makes no parent folders.
        // These two configurations are the "2 switches" a later test counts.
        fs::create_directories(dir / "sw");
        copy(examples + "riverside-switches/foh-core.cfg", "sw/foh-core.cfg");
        copy(examples + "riverside-switches/stage-left.cfg", "sw/stage-left.cfg");
        // Two more names for p.xml that comparing path text would not reveal: a second directory
        // entry for the same file, and a link. The link's target is relative, so it is resolved
        // from the folder the link is in, not from the working directory.
        fs::create_hard_link(preset, path("hard.xml"));
        fs::create_symlink("p.xml", path("link.xml"));
    }
    std::string copy(const std::string& from, const std::string& name) {
        // With no options given, copy_file throws if the name is already taken, so one name cannot
        // be used for two inputs.
        fs::copy_file(from, dir / name);
        return path(name);
    }
    // Makes a pipe that nobody writes to: a plain open for reading would block on it. The check is
    // an EXPECT because an ASSERT can only stand in a function that returns void.
    std::string pipe(const std::string& name) {
        EXPECT_EQ(::mkfifo(path(name).c_str(), 0644), 0);
        return path(name);
    }

    // Paths of the copies, set in SetUp. The same strings go into the command lines and into the
    // expected sentences, so the two agree letter for letter.
    std::string preset, older, save, notes, network, techSupport, config;
};

// Each case aims the output at a file the same command reads, then checks the exact sentence and
// that the folder is unchanged.
TEST_F(HostileInputsTest, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
    const std::string never = ", and Rigmere never writes over a file it reads.\n";
    // The output and the input are each quoted as they were typed, even when they name one file:
    // writing to hard.xml while reading p.xml gives a sentence with both names. The role says
    // which argument the input was.
    auto refusal = [&](const std::string& output, const std::string& role, const std::string& input) {
        return "error: The file " + inQuotes(output) + " couldn\u2019t be saved: it is the same file as " + role + " " +
               inQuotes(input) + never;
    };
    // Joining paths does not tidy them, so the "." stays in and the text differs from preset
    // although the file is the same.
    const std::string dotted = (dir / "." / "p.xml").string();
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The first five cases reach one file by the same path, a dotted path, a hard link, and a
    // symbolic link on either side. The next ones take the two sides of a comparison and the
    // option files in turn. Where the input is a folder, the file inside it is named and the role
    // becomes "the input’s file".
    std::vector<Case> cases = {
        {{"--csv", "patch", preset, preset}, refusal(preset, "the input", preset)},
        {{"--csv", "patch", preset, dotted}, refusal(dotted, "the input", preset)},
        {{"--csv", "patch", preset, path("hard.xml")}, refusal(path("hard.xml"), "the input", preset)},
        {{"--csv", "patch", path("link.xml"), preset}, refusal(preset, "the input", path("link.xml"))},
        {{"--csv", "patch", preset, path("link.xml")}, refusal(path("link.xml"), "the input", preset)},
        {{"--compare-csv", older, preset, preset}, refusal(preset, "the newer input", preset)},
        {{"--compare-csv", older, preset, older}, refusal(older, "the older input", older)},
        {{"--notes", notes, "--csv", "roles", save, notes}, refusal(notes, "the --notes file", notes)},
        {{"--csv", "patch", preset, network, "--network", network}, refusal(network, "the --network file", network)},
        {{"--engage", techSupport, "--csv", "ports", config, techSupport},
         refusal(techSupport, "the --engage file", techSupport)},
        {{"--csv", "ports", path("sw"), path("sw/foh-core.cfg")},
         refusal(path("sw/foh-core.cfg"), "the input\u2019s file", path("sw/foh-core.cfg"))},
        {{"--compare-csv", config, path("sw"), path("sw/stage-left.cfg")},
         refusal(path("sw/stage-left.cfg"), "the newer input\u2019s file", path("sw/stage-left.cfg"))},
#ifdef RIGMERE_APP_TESTS_DRAW
        {{"--pdf", preset, path("hard.xml"), "--no-device-pages"}, refusal(path("hard.xml"), "the input", preset)},
        {{"--compare-pdf", older, preset, preset}, refusal(preset, "the newer input", preset)},
        {{"--pdf", save, save, "--notes", notes}, refusal(save, "the input", save)},
#endif
    };
    // Taken once, since no case may change anything: the same picture serves for all of them.
    const auto before = snapshot(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto r = runCli(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(snapshot(dir), before);  // every input whole, nothing left beside them
    }
    // A file in the input folder that is no input may be written.
    auto beside = runCli({"--csv", "ports", path("sw"), path("sw/.ports.csv")});
    // This run comes after the loop because it adds a file to sw, which the snapshot comparison
    // would report as a change.
    EXPECT_EQ(beside.code, 0) << beside.err;
}

// These runs use a child process with a time limit. A command that waited on the pipe inside the
// test program would hang the whole test run.
TEST_F(HostileInputsTest, InputsThatAreNoRegularFilesAreRefusedWithoutWaiting) {
    const std::string fifo = pipe("pipe.xml");
    const std::string out = path("out.csv");
    const std::string isPipe = "it is a pipe, not a regular file";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The pipe takes the place of each kind of input in turn, including option files whose main
    // input is sound. /dev/zero is the other danger: it opens at once but never ends.
    const std::vector<Case> cases = {
        {{"--dump", fifo}, cannotOpen(fifo, isPipe)},
        {{"--csv", "patch", fifo, out}, cannotOpen(fifo, isPipe)},
        {{"--compare-csv", preset, fifo, out}, cannotOpen(fifo, isPipe)},
        {{"--network", fifo, "--csv", "patch", preset, out}, cannotOpen(fifo, isPipe)},
        {{"--engage", fifo, "--csv", "ports", config, out}, cannotOpen(fifo, isPipe)},
        // The notes file is named once, as every input is.
        {{"--notes", fifo, "--dump", preset}, cannotOpen(fifo, isPipe)},
        {{"--dump", "/dev/zero"}, cannotOpen("/dev/zero", "it is a device, not a regular file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto r = runProgram(c.args, Stdout::pipe, std::chrono::seconds(20));
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        // Refused before reading: /dev/zero never fills memory.
        EXPECT_LT(r.peakKilobytes, 600 * 1024);
        // The cases share this output path and nothing removes it between them, so a list written
        // by one would also fail the later ones.
        EXPECT_FALSE(fs::exists(out));
    }
}

// Both extra members end in .cfg, so their names do not rule them out and only their file type
// can.
TEST_F(HostileInputsTest, AFolderPassesOverMembersThatAreNoRegularFiles) {
    pipe("sw/waiting.cfg");
    const std::string socketPath = path("sw/listening.cfg");
    int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address holds the path in a fixed array, and strcpy also writes the closing NUL, so the
    // path must be strictly shorter than the array.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding alone creates the socket's entry in the folder; no listen call is needed.
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    auto r = runProgram({"--csv", "ports", path("sw"), path("ports.csv")}, Stdout::pipe, std::chrono::seconds(20));
    ::close(listening);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.code, 0) << r.err;
    // Only the first line is compared. The count of 2 shows that the pipe and the socket were left
    // out and both real configurations were kept.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "wrote " + path("ports.csv") + " (2 switches)");
}

TEST_F(HostileInputsTest, AResultThatCannotBeWrittenToStandardOutputFails) {
    struct Case {
        std::vector<std::string> args;
        Stdout kind;
        std::string reason;
    };
    // The reasons are the system's texts for a full device and for a closed descriptor. In the
    // --csv case the list itself goes to a regular file, and only the "wrote" line meets the full
    // device, which is still enough to fail the run.
    const std::vector<Case> cases = {
        {{"--dump", preset}, Stdout::devFull, "No space left on device"},
        {{"--dump", preset}, Stdout::closed, "Bad file descriptor"},
        {{"--csv", "patch", preset, path("out.csv")}, Stdout::devFull, "No space left on device"},
        {{"--help"}, Stdout::closed, "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto r = runProgram(c.args, c.kind);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "error: The standard output couldn\u2019t be written: " + c.reason + ".\n");
    }
    // With standard output closed, no file the program opens takes its place.
    auto r = runProgram({"--csv", "patch", fixtures + "older.xml", path("closed.csv")}, Stdout::closed);
    // A newly opened file gets the lowest free descriptor, which is 1 when standard output is
    // closed, and the "wrote" line would then land in the list. The run still fails because that
    // line has nowhere to go, but the file must match the expected list byte for byte.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(readFile(path("closed.csv")), readFile(fixtures + "older.patch.csv"));
}

TEST_F(HostileInputsTest, AnOutputLinkKeepsPointingAtTheReplacedFile) {
    fs::create_directories(dir / "real");
    const std::string target = path("real/t.csv");
    {
        std::ofstream(target) << "old";
    }
    // Owner read and write, group read, nothing for others: a file newly made under a common umask
    // would be readable by others, so the check below shows that the replacement took over the old
    // permissions.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Link targets are resolved from the link's own folder. chain.csv leads through out.csv to
    // real/t.csv, and dangling.csv goes up and back into real to new.csv, which does not exist
    // yet.
    fs::create_symlink("real/t.csv", path("out.csv"));
    fs::create_symlink("out.csv", path("chain.csv"));
    fs::create_symlink("../real/new.csv", path("real/dangling.csv"));
    const std::string expected = readFile(fixtures + "older.patch.csv");
    for (const std::string& output : {path("out.csv"), path("chain.csv")}) {
        auto r = runCli({"--csv", "patch", fixtures + "older.xml", output});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(fs::is_symlink(path("out.csv")));
        EXPECT_TRUE(fs::is_symlink(path("chain.csv")));
        EXPECT_EQ(readFile(target), expected);
        // The mask leaves out the set-id and sticky bits, so only read, write and execute are
        // compared.
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    // A link to nothing yet: the file it names is made.
    auto r = runCli({"--csv", "patch", fixtures + "older.xml", path("real/dangling.csv")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(path("real/dangling.csv")));
    EXPECT_EQ(readFile(path("real/new.csv")), expected);
    EXPECT_EQ(fs::directory_entry(dir / "real").is_directory(), true);
    // The three entries are t.csv, dangling.csv and new.csv; a temporary file left behind would
    // make a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 3);

    // A link to the standard output, a pipe: the list goes down the pipe,
    // alone, its wrote line to standard error, and the link stays.
    fs::create_symlink("/proc/self/fd/1", path("stdout"));
    // /proc/self is the process that opens it, so this needs a child: there descriptor 1 is the
    // pipe the test reads from.
    auto piped = runProgram({"--csv", "patch", fixtures + "older.xml", path("stdout")});
    ASSERT_EQ(piped.code, 0) << piped.err;
    EXPECT_TRUE(fs::is_symlink(path("stdout")));
    EXPECT_EQ(piped.out, expected);
    EXPECT_NE(piped.err.find("wrote " + path("stdout")), std::string::npos);
}

TEST_F(HostileInputsTest, ReaderSentencesNameTheirFile) {
    using namespace intercomtest;
    // A type that holds a NUL: the sentence goes on past it.
    const std::string otherUnit =
        write("other.cca", gzip(TarBuilder().file("type.txt", std::string("HMS\0" "4X", 6)).build()));
    // The type is six bytes, H, M, S, NUL, 4 and X. The length is passed because a C string would
    // end at the NUL, and the literal is split because "\04" would be read as one octal escape.
    // The NUL shows up in the sentence as U+FFFD.
    auto r = runCli({"--dump", otherUnit});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: " + otherUnit +
                         ": This is a Clear-Com save of a HMS\uFFFD4X. Rigmere reads Arcadia Central Station saves; "
                         "that kind is not read yet.\n");
    // A type of 12,000 bytes is quoted to 200 characters, ending in "…"; a
    // right-to-left override in it is left out, so it cannot turn the line.
    const std::string longType =
        write("long.cca", gzip(TarBuilder().file("type.txt", "\u202E" + std::string(12000, 'X')).build()));
    // The left-out override does not count towards the limit: 200 X's remain, and the ellipsis
    // comes on top of them.
    auto bounded = runCli({"--dump", longType});
    EXPECT_EQ(bounded.code, 1);
    EXPECT_EQ(bounded.err, "error: " + longType + ": This is a Clear-Com save of a " + std::string(200, 'X') +
                               "\u2026. Rigmere reads Arcadia Central Station saves; that kind is not read yet.\n");
    // Thousands of table files: the list they make is quoted the same way.
    TarBuilder tables;
    tables.file("pouchdb/000003.log", "");
    // Starting at 100000 keeps each number at six digits, from 100000.ldb to 101999.ldb. 2,000
    // names of ten characters make at least 20,000, so an error under 600 bytes can only come from
    // a shortened list.
    for (int i = 0; i < 2000; ++i) tables.file("pouchdb/" + std::to_string(100000 + i) + ".ldb", "");
    auto listed = runCli({"--dump", write("tables.cca", gzip(tables.build()))});
    EXPECT_EQ(listed.code, 1);
    EXPECT_LT(listed.err.size(), 600u) << listed.err.size();
    EXPECT_NE(listed.err.find("\u2026), which Rigmere does not read."), std::string::npos) << listed.err;

    // Unlike kinds compared: the newer file's reader says what is wrong with it.
    const std::string notXml = ": This file is not readable XML. ";
    // --compare-pdf is tried in builds without drawing too, so the reader's refusal is expected
    // there as well.
    for (const std::string mode : {"--compare-csv", "--compare-pdf"}) {
        auto mixed = runCli({mode, preset, save, path("changes.out")});
        EXPECT_EQ(mixed.code, 1);
        // rfind from position 0 finds a match only at the very start, which makes this a prefix
        // test. The parser's own detail after the prefix is left open.
        EXPECT_EQ(mixed.err.rfind("error: " + save + notXml, 0), 0u) << mixed.err;
        // The preset is still the older side here; what changes is the newer file, now a switch
        // configuration instead of a save.
        auto reversed = runCli({mode, preset, config, path("changes.out")});
        EXPECT_EQ(reversed.code, 1);
        EXPECT_EQ(reversed.err.rfind("error: " + config + notXml, 0), 0u) << reversed.err;
    }
    // A sentence that names its file already is left alone.
    const std::string list = write("list.json", "[1, 2]");
    // The text is valid JSON of the wrong shape. Its sentence already says list.json, so the full
    // path is not put in front as it is in the cases above.
    auto network = runCli({"--network", list, "--csv", "patch", preset, path("x.csv")});
    EXPECT_EQ(network.err, "error: list.json is not a Portolan system file or report.\n");
}

// Memory is not really used up: bad_alloc is thrown by hand, first while an input is being read
// and then while a mode works on one already read.
TEST_F(HostileInputsTest, RunningOutOfMemoryIsASentenceNamingTheFile) {
    EXPECT_THROW(
        try {
            // The result type is spelled out because a lambda that only throws would otherwise
            // return void.
            CLI::readingInput("big.xml", []() -> int { throw std::bad_alloc(); });
        } catch (const UserError& error) {
            EXPECT_STREQ(error.what(), "The file \u201C" "big.xml\u201D couldn\u2019t be opened: there isn\u2019t "
                                       "enough memory to read it.");
            // The text is checked inside the handler and the error is then thrown again, since
            // EXPECT_THROW needs to see it leave the block.
            throw;
        },
        UserError);

    // After the input was read, the mode names the file it was working on.
    class Exhausted final : public CLI::Photographer {
        // Rendering a preset ends up here, after the file has been read. The other methods do
        // nothing, as this test gives them no input.
        void preset(const std::string&, const std::string&, const std::optional<std::string>&) override {
            throw std::bad_alloc();
        }
        void intercom(const std::shared_ptr<const IntercomFile>&, const std::string&,
                      const std::shared_ptr<const IntercomIndex>&) override {}
        void console(const std::shared_ptr<const ConsoleFile>&, const std::string&) override {}
        void switches(const SwitchRig&, const std::string&, const std::optional<SwitchRig>&) override {}
        std::optional<std::vector<std::string>> feedback(const std::optional<std::string>&,
                                                         const std::string&) override {
            return std::nullopt;
        }
    } exhausted;
    // The command line keeps this pointer to a local object between calls, so it is cleared right
    // after the run and before any check. runCli works in this process, which is why it sees the
    // replacement.
    CLI::setPhotographer(&exhausted);
    auto r = runCli({"--render", preset, path("shots")});
    CLI::setPhotographer(nullptr);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: Rigmere ran out of memory while working on " + inQuotes(preset) + ".\n");
}

}  // namespace
}  // namespace rigmere
