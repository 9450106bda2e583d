#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/FileRead.h"
#include "util/UserError.h"
#include "windows/common/model/ExportWrite.h"
#include "windows/common/model/ReadFiles.h"

using namespace rigmere;
namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What an export does with a place the user confirmed: the refusal first,
// then the write.
std::optional<std::string> exportTo(const std::string& path, const std::function<std::string()>& make,
                                    ExportWrite::EmptyResult empty = ExportWrite::EmptyResult::allowed) {
    if (auto refused = ExportWrite::refusal(path)) return refused;
    return ExportWrite::write(path, make, empty);
}

class ExportWriteTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rigmere-export-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // Only the target: no temporary file may be left beside it.
    size_t filesInFolder() const { return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator())); }
    fs::path folder;
};

}  // namespace

TEST_F(ExportWriteTest, FailuresLeaveTheTargetAsItWas) {
    using ExportWrite::EmptyResult;
    const struct {
        const char* what;
        std::function<std::string()> make;
        EmptyResult empty;
        std::optional<std::string> message;
        std::string after;
    } cases[] = {
        {"written", [] { return std::string("%PDF-1.7 new"); }, EmptyResult::failure, std::nullopt, "%PDF-1.7 new"},
        {"empty report", [] { return std::string(); }, EmptyResult::failure,
         "Could not write Show - Patch Report.pdf: the export came out empty, so nothing was written.", "old report"},
        {"empty list", [] { return std::string(); }, EmptyResult::allowed, std::nullopt, ""},
        {"maker throws", []() -> std::string { throw UserError("The drawing ran out of pages."); }, EmptyResult::failure,
         "Could not write Show - Patch Report.pdf: The drawing ran out of pages.", "old report"},
    };
    for (const auto& c : cases) {
        const fs::path target = folder / "Show - Patch Report.pdf";
        std::ofstream(target) << "old report";
        EXPECT_EQ(exportTo(target.string(), c.make, c.empty), c.message) << c.what;
        EXPECT_EQ(contents(target), c.after) << c.what;
        EXPECT_EQ(filesInFolder(), 1u) << c.what;
    }
}

TEST_F(ExportWriteTest, AFolderInTheWayGivesTheSystemsReason) {
    fs::create_directories(folder / "list.csv" / "inside");
    const auto message = exportTo((folder / "list.csv").string(), [] { return std::string("a,b\n"); });
    // One sentence: the name once, then the system's reason once.
    EXPECT_EQ(message, "Could not write list.csv: " + std::string(std::strerror(EISDIR)) + ".");
    EXPECT_TRUE(fs::is_directory(folder / "list.csv" / "inside"));
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(ExportWriteTest, AMissingFolderIsAFailureNotACrash) {
    const auto message = exportTo((folder / "gone" / "list.csv").string(), [] { return std::string("a\n"); });
    EXPECT_EQ(message, "Could not write list.csv: " + std::string(std::strerror(ENOENT)) + ".");
}

TEST_F(ExportWriteTest, AFileAnOpenWindowReadIsNeverWritten) {
    const fs::path shown = folder / "show.xml";
    std::ofstream(shown) << "<preset/>";
    fs::create_directories(folder / "rig");
    std::ofstream(folder / "rig" / "core.cfg") << "!Current Configuration";
    fs::create_symlink(shown, folder / "link.csv");
    fs::create_hard_link(shown, folder / "hard.csv");
    bool made = false;
    const auto make = [&] {
        made = true;
        return std::string("a,b\n");
    };
    const std::string refusal = ", and Rigmere never writes over a file it reads.";
    {
        const ReadFiles::Claim document = ReadFiles::claim("the document", shown.string());
        const ReadFiles::Claim configurations = ReadFiles::claim("the folder", (folder / "rig").string());
        const auto copy = document;  // a second holder keeps it read
        const struct {
            fs::path target;
            std::string message;
        } cases[] = {
            {shown, "Could not write show.xml: it is the document \u201C" + shown.string() + "\u201D" + refusal},
            {folder / "link.csv", "Could not write link.csv: it is the document \u201C" + shown.string() + "\u201D" + refusal},
            {folder / "hard.csv", "Could not write hard.csv: it is the document \u201C" + shown.string() + "\u201D" + refusal},
            {folder / "rig" / ".." / "show.xml",
             "Could not write show.xml: it is the document \u201C" + shown.string() + "\u201D" + refusal},
            {folder / "rig" / "core.cfg", "Could not write core.cfg: it is the folder\u2019s file \u201C" +
                                              (folder / "rig" / "core.cfg").string() + "\u201D" + refusal},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(exportTo(c.target.string(), make), c.message) << c.target;
            EXPECT_FALSE(made) << c.target << ": nothing is made for a refused target";
        }
        EXPECT_EQ(contents(shown), "<preset/>");
        EXPECT_EQ(contents(folder / "rig" / "core.cfg"), "!Current Configuration");
        // A new file beside them, and the folder's hidden names, are no read files.
        EXPECT_EQ(exportTo((folder / "list.csv").string(), make), std::nullopt);
        EXPECT_EQ(exportTo((folder / "rig" / ".hidden.csv").string(), make), std::nullopt);
    }
    // Once the last holder has gone, the file is only a file.
    EXPECT_EQ(exportTo(shown.string(), make), std::nullopt);
    EXPECT_EQ(contents(shown), "a,b\n");
}

TEST_F(ExportWriteTest, AFileMovedWhileOpenIsKnownByWhatItIsAndWhereItWasRead) {
    const std::string refusal = ", and Rigmere never writes over a file it reads.";
    const fs::path read = folder / "r2.xml";
    std::ofstream(read) << "<preset/>";
    // The identity is the read file's, even when the file moves before the
    // window claims it and another takes its place.
    const FileContents readContents = readWholeFile(read.string());
    fs::rename(read, folder / "r2-renamed.xml");
    std::ofstream(read) << "<other/>";
    fs::create_directories(folder / "rig");
    std::ofstream(folder / "rig" / "core.cfg") << "!Current Configuration";
    const auto make = [] { return std::string("a,b\n"); };
    {
        const ReadFiles::Claim document = ReadFiles::claim("the document", read.string(), readContents.identity);
        const ReadFiles::Claim configurations = ReadFiles::claim("the folder", (folder / "rig").string());
        fs::rename(folder / "rig", folder / "rig-moved");
        const struct {
            fs::path target;
            std::optional<std::string> message;
        } cases[] = {
            {folder / "r2-renamed.xml", "Could not write r2-renamed.xml: it is the document \u201C" + read.string() + "\u201D" + refusal},
            {read, "Could not write r2.xml: it is the document \u201C" + read.string() + "\u201D" + refusal},
            {folder / "rig-moved" / "core.cfg", "Could not write core.cfg: it is the folder\u2019s file \u201C" +
                                                    (folder / "rig" / "core.cfg").string() + "\u201D" + refusal},
            // New names stay free: inside the moved folder, and beside the files.
            {folder / "rig-moved" / "ports.csv", std::nullopt},
            {folder / "list.csv", std::nullopt},
        };
        for (const auto& c : cases) EXPECT_EQ(exportTo(c.target.string(), make), c.message) << c.target;
        EXPECT_EQ(contents(folder / "r2-renamed.xml"), "<preset/>");
        EXPECT_EQ(contents(read), "<other/>");
        EXPECT_EQ(contents(folder / "rig-moved" / "core.cfg"), "!Current Configuration");
    }
    EXPECT_EQ(exportTo((folder / "r2-renamed.xml").string(), make), std::nullopt);
}

TEST_F(ExportWriteTest, NothingIsWrittenIntoRigmeresOwnData) {
    const fs::path notes = folder / "data" / "Rigmere" / "Notes";
    const fs::path feedback = folder / "data" / "Kelvane" / "Feedback";
    const fs::path settings = folder / "config" / "Rigmere" / "Rigmere.conf";
    fs::create_directories(notes);
    fs::create_directories(feedback / "outbox");
    fs::create_directories(settings.parent_path());
    std::ofstream(notes / "intercom-sys.json") << "{}";
    std::ofstream(settings) << "[Feedback]";
    fs::create_directory_symlink(notes, folder / "notes-link");
    fs::create_symlink(settings, folder / "settings-link.conf");
    const std::vector<OwnData::Place> own = {{"Rigmere\u2019s notes folder", notes.string(), true},
                                             {"the feedback store", feedback.string(), true},
                                             {"Rigmere\u2019s settings file", settings.string(), false}};
    const std::string tail = ", and no export goes into Rigmere\u2019s own data.";
    const std::string inNotes = ": it is inside Rigmere\u2019s notes folder \u201C" + notes.string() + "\u201D" + tail;
    const struct {
        fs::path target;
        std::optional<std::string> message;
    } cases[] = {
        {notes / "intercom-sys.json", "Could not write intercom-sys.json" + inNotes},
        {notes / "new.csv", "Could not write new.csv" + inNotes},
        {folder / "notes-link" / "intercom-sys.json", "Could not write intercom-sys.json" + inNotes},
        {notes / ".." / "Notes" / "x.csv", "Could not write x.csv" + inNotes},
        {feedback / "outbox" / "report.json",
         "Could not write report.json: it is inside the feedback store \u201C" + feedback.string() + "\u201D" + tail},
        {settings, "Could not write Rigmere.conf: it is Rigmere\u2019s settings file \u201C" + settings.string() + "\u201D" + tail},
        {folder / "settings-link.conf",
         "Could not write settings-link.conf: it is Rigmere\u2019s settings file \u201C" + settings.string() + "\u201D" + tail},
        // Beside them is the user's.
        {folder / "data" / "Rigmere" / "list.csv", std::nullopt},
        {settings.parent_path() / "other.conf", std::nullopt},
        {folder / "data" / "Rigmere" / "Notes.csv", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportWrite::refusal(c.target.string(), own), c.message) << c.target;
    EXPECT_EQ(contents(notes / "intercom-sys.json"), "{}");
}

TEST_F(ExportWriteTest, ACancelledExportWritesNothing) {
    std::ofstream(folder / "report.pdf") << "old report";
    WorkProgress progress;
    bool made = false;
    // Cancelled while the bytes are made: neither the file nor a temporary
    // one is touched.
    const auto make = [&] {
        made = true;
        progress.cancel();
        return std::string("%PDF-1.7 new");
    };
    EXPECT_THROW(ExportWrite::write((folder / "report.pdf").string(), make, ExportWrite::EmptyResult::failure, &progress),
                 WorkCancelled);
    EXPECT_TRUE(made);
    EXPECT_EQ(contents(folder / "report.pdf"), "old report");
    EXPECT_EQ(filesInFolder(), 1u);
    EXPECT_THROW(ExportWrite::write((folder / "new.csv").string(), [] { return std::string("a\n"); },
                                    ExportWrite::EmptyResult::allowed, &progress),
                 WorkCancelled);
    EXPECT_EQ(filesInFolder(), 1u);
}
