#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/UserError.h"
#include "windows/common/model/ExportWrite.h"

using namespace rigmere;
namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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
        EXPECT_EQ(ExportWrite::run(target.string(), c.make, c.empty), c.message) << c.what;
        EXPECT_EQ(contents(target), c.after) << c.what;
        EXPECT_EQ(filesInFolder(), 1u) << c.what;
    }
}

TEST_F(ExportWriteTest, AFolderInTheWayGivesTheSystemsReason) {
    fs::create_directories(folder / "list.csv" / "inside");
    const auto message = ExportWrite::run((folder / "list.csv").string(), [] { return std::string("a,b\n"); });
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->rfind("Could not write list.csv: ", 0), 0u);
    EXPECT_NE(message->find("directory"), std::string::npos) << *message;
    EXPECT_TRUE(fs::is_directory(folder / "list.csv" / "inside"));
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(ExportWriteTest, AMissingFolderIsAFailureNotACrash) {
    const auto message = ExportWrite::run((folder / "gone" / "list.csv").string(), [] { return std::string("a\n"); });
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->rfind("Could not write list.csv: ", 0), 0u);
}
