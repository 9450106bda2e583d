#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "feedback/FeedbackFiles.h"
#include "feedback/FeedbackStore.h"

namespace rigmere {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> keysOf(const json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

FeedbackReport report(const std::string& app, const std::string& title) {
    FeedbackReport r;
    r.app = app;
    r.type = "bug";
    r.title = title;
    return r;
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class FeedbackStoreTest : public ::testing::Test {
protected:
    std::string root() const { return dir.path().toStdString() + "/store"; }
    FeedbackStore store() const { return FeedbackStore(root()); }

    QTemporaryDir dir;
};

TEST_F(FeedbackStoreTest, StandardStoreFollowsTheEnvironment) {
    ScopedEnv data("XDG_DATA_HOME", "/data/home");
    {
        ScopedEnv home("KELVANE_FEEDBACK_HOME", "");
        EXPECT_EQ(FeedbackStore::standard().root(), "/data/home/Kelvane/Feedback");
    }
    {
        ScopedEnv home("KELVANE_FEEDBACK_HOME", "/tmp/elsewhere/");
        EXPECT_EQ(FeedbackStore::standard().root(), "/tmp/elsewhere");
    }
    {
        ScopedEnv home("KELVANE_FEEDBACK_HOME", "relative/store");
        EXPECT_EQ(FeedbackStore::standard().root(), (fs::current_path() / "relative/store").string());
    }
    ScopedEnv home("KELVANE_FEEDBACK_HOME", nullptr);
    ScopedEnv relativeData("XDG_DATA_HOME", "not/absolute");
    ScopedEnv user("HOME", "/home/ann");
    EXPECT_EQ(FeedbackStore::standard().root(), "/home/ann/.local/share/Kelvane/Feedback");
    EXPECT_FALSE(fs::exists("/home/ann/.local/share/Kelvane"));
}

TEST_F(FeedbackStoreTest, ReporterTokenIsKeptOutOfEveryFile) {
    EXPECT_EQ(store().reporter(), std::nullopt);
    StoredReporter ann{"ann@example.org", std::nullopt, "tok-SECRET-4711"};
    store().saveReporter(ann);

    EXPECT_EQ(store().reporter(), ann);
    json file = json::parse(readFile(root() + "/reporter.json"));
    EXPECT_EQ(file, (json{{"email", "ann@example.org"}}));
    for (const auto& entry : fs::recursive_directory_iterator(dir.path().toStdString())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(readFile(entry.path()).find("SECRET"), std::string::npos) << entry.path();
        }
    }
    // The token belongs to this store's folder only.
    EXPECT_EQ(FeedbackStore(dir.path().toStdString() + "/other").reporter(), std::nullopt);

    StoredReporter bob{"bob@example.org", "Bob", "tok-2"};
    store().saveReporter(bob);
    EXPECT_EQ(store().reporter(), bob);
    store().forgetReporter();
    EXPECT_EQ(store().reporter(), std::nullopt);
    EXPECT_FALSE(fs::exists(root() + "/reporter.json"));

    // An address on disk without its token is no reporter.
    writeFile(root() + "/reporter.json", R"({"email":"ann@example.org","name":null})");
    EXPECT_EQ(store().reporter(), std::nullopt);
}

TEST_F(FeedbackStoreTest, DamagedReporterFilesReadAsNone) {
    store().saveReporter({"ann@example.org", "Ann", "tok"});
    for (const char* damaged : {"", "not json", "[]", R"({"name":"Ann"})", R"({"email":5})",
                                R"({"email":"ann@example.org","name":7})"}) {
        writeFile(root() + "/reporter.json", damaged);
        EXPECT_EQ(store().reporter(), std::nullopt) << damaged;
    }
    writeFile(root() + "/reporter.json", R"({"email":"ann@example.org","name":null,"extra":1})");
    EXPECT_EQ(store().reporter(), (StoredReporter{"ann@example.org", std::nullopt, "tok"}));
}

TEST_F(FeedbackStoreTest, DraftsAreWholeAndPerApplication) {
    EXPECT_EQ(store().draft("rigmere"), FeedbackDraft{});
    EXPECT_EQ(FeedbackDraft{}.type, "bug");

    FeedbackDraft draft{"feature", "Title", "Compare", "E", "A", "U", false, true, false};
    store().saveDraft(draft, "rigmere");
    store().saveDraft(FeedbackDraft{}, "other");
    EXPECT_EQ(store().draft("rigmere"), draft);
    EXPECT_THAT(keysOf(json::parse(readFile(root() + "/draft-rigmere.json"))),
                UnorderedElementsAre("type", "title", "whereText", "expected", "actual", "useCase", "includeDetails",
                                     "includeScreenshot", "includeLog"));

    store().clearDraft("other");
    EXPECT_FALSE(fs::exists(root() + "/draft-other.json"));
    EXPECT_EQ(store().draft("rigmere"), draft);

    json partial = json::parse(readFile(root() + "/draft-rigmere.json"));
    partial.erase("includeLog");
    writeFile(root() + "/draft-rigmere.json", partial.dump());
    EXPECT_EQ(store().draft("rigmere"), FeedbackDraft{});
}

TEST_F(FeedbackStoreTest, EnqueueWritesTheReportLastAndWhole) {
    std::optional<std::string> bare = store().enqueue(report("rigmere", "Bare"), std::nullopt, std::nullopt);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(FeedbackStore::isOutboxName(fs::path(*bare).filename().string(), "rigmere"));
    EXPECT_THAT(namesIn(*bare), ElementsAre("report.json"));
    json record = json::parse(readFile(*bare + "/report.json"));
    EXPECT_THAT(keysOf(record), UnorderedElementsAre("report", "hasScreenshot", "hasLog", "queuedAt"));
    EXPECT_EQ(record["report"], (json{{"app", "rigmere"}, {"type", "bug"}, {"title", "Bare"}}));
    EXPECT_EQ(record["hasScreenshot"], false);
    EXPECT_EQ(record["hasLog"], false);
    // Seconds since 2001: a report queued now is well past 700 million.
    EXPECT_GT(record["queuedAt"].get<double>(), 7e8);

    std::optional<std::string> full = store().enqueue(report("rigmere", "Full"), QByteArray("\x89PNG\0", 5), "");
    ASSERT_TRUE(full);
    EXPECT_THAT(namesIn(*full), UnorderedElementsAre("report.json", "screenshot.png", "log.txt"));
    EXPECT_EQ(readFile(*full + "/log.txt"), "");
    EXPECT_EQ(readFile(*full + "/screenshot.png"), std::string("\x89PNG\0", 5));

    std::optional<FeedbackStore::Loaded> loaded = store().load(*full);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->queued.report, report("rigmere", "Full"));
    EXPECT_TRUE(loaded->queued.hasScreenshot);
    EXPECT_EQ(loaded->screenshot, QByteArray("\x89PNG\0", 5));
    EXPECT_EQ(loaded->log, std::string());

    // Nothing half-built is left beside them.
    EXPECT_EQ(namesIn(store().outbox()).size(), 2u);
}

TEST_F(FeedbackStoreTest, AFailedEnqueueSaysSoAndLeavesNothing) {
    writeFile(dir.path().toStdString() + "/file", "in the way");
    FeedbackStore blocked(dir.path().toStdString() + "/file/store");
    EXPECT_EQ(blocked.enqueue(report("rigmere", "T"), std::nullopt, "log"), std::nullopt);

    FeedbackReport notText = report("rigmere", "bad \xFF");
    EXPECT_EQ(store().enqueue(notText, std::nullopt, std::nullopt), std::nullopt);
    EXPECT_THAT(FeedbackFiles::list(store().outbox()), IsEmpty());
}

TEST_F(FeedbackStoreTest, QueuedListsOneApplicationsFoldersOldestFirst) {
    std::vector<std::string> queuedInOrder;
    for (const char* title : {"first", "second", "third"}) {
        queuedInOrder.push_back(*store().enqueue(report("a", title), std::nullopt, std::nullopt));
    }
    std::string other = *store().enqueue(report("a-b", "other app"), std::nullopt, std::nullopt);
    std::string outbox = store().outbox();
    fs::create_directory(outbox + "/a-0123");                                        // not a UUID
    fs::create_directory(outbox + "/.building-8A1A2A33-0000-4000-8000-000000000001");  // being written
    fs::create_directory(outbox + "/a-8a1a2a33-0000-4000-8000-000000000002");          // lower case
    std::string empty = outbox + "/a-8A1A2A33-0000-4000-8000-000000000003";
    fs::create_directory(empty);

    // A folder without its report is listed, for the sender to remove; load
    // gives nothing for it.
    std::vector<std::string> listed = store().queued("a");
    EXPECT_THAT(listed, ::testing::Contains(empty));
    std::erase(listed, empty);
    EXPECT_EQ(listed, queuedInOrder);
    EXPECT_EQ(store().load(empty), std::nullopt);
    EXPECT_THAT(store().queued("a-b"), ElementsAre(other));
    EXPECT_THAT(FeedbackStore("/nonexistent/store").queued("a"), IsEmpty());
}

TEST_F(FeedbackStoreTest, LoadReadsWhatIsThereAndNoMore) {
    std::string folder = *store().enqueue(report("rigmere", "T"), QByteArray("png"), "log text");
    fs::remove(folder + "/log.txt");
    std::optional<FeedbackStore::Loaded> loaded = store().load(folder);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->queued.hasLog);
    EXPECT_EQ(loaded->log, std::nullopt);
    EXPECT_EQ(loaded->screenshot, QByteArray("png"));

    writeFile(folder + "/log.txt", "not \xC3 UTF-8");
    EXPECT_EQ(store().load(folder)->log, std::nullopt);

    json record = json::parse(readFile(folder + "/report.json"));
    record["report"]["expected"] = nullptr;
    writeFile(folder + "/report.json", record.dump());
    EXPECT_EQ(store().load(folder)->queued.report.expected, std::nullopt);

    for (const char* damaged : {R"({"report":{"app":"a","type":"bug"},"hasScreenshot":false,"hasLog":false,"queuedAt":1})",
                                R"({"report":{"app":"a","type":"bug","title":"t"},"hasLog":false,"queuedAt":1})",
                                R"({"report":{"app":"a","type":"bug","title":"t","actual":3},"hasScreenshot":false,"hasLog":false,"queuedAt":1})",
                                "{"}) {
        writeFile(folder + "/report.json", damaged);
        EXPECT_EQ(store().load(folder), std::nullopt) << damaged;
    }
}

TEST_F(FeedbackStoreTest, FilesAreOwnerOnlyFromTheStart) {
    mode_t old = ::umask(0);
    store().saveReporter({"ann@example.org", std::nullopt, "tok"});
    store().saveDraft(FeedbackDraft{}, "rigmere");
    std::string folder = *store().enqueue(report("rigmere", "T"), QByteArray("png"), "log");
    ::umask(old);

    for (const auto& entry : fs::recursive_directory_iterator(root())) {
        struct stat info {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, entry.is_directory() ? 0700u : 0600u) << entry.path();
    }
    struct stat rootInfo {};
    ::stat(root().c_str(), &rootInfo);
    EXPECT_EQ(rootInfo.st_mode & 07777, 0700u);
    EXPECT_THAT(namesIn(folder), UnorderedElementsAre("report.json", "screenshot.png", "log.txt"));
}

TEST_F(FeedbackStoreTest, DequeueNeverFollowsLinks) {
    std::string outside = dir.path().toStdString() + "/outside";
    fs::create_directories(outside + "/inner");
    writeFile(outside + "/keep.txt", "keep");
    writeFile(outside + "/inner/keep.txt", "keep");

    std::string folder = *store().enqueue(report("rigmere", "T"), std::nullopt, "log");
    fs::create_directory_symlink(outside, folder + "/linked-folder");
    fs::create_symlink(outside + "/keep.txt", folder + "/linked-file");
    store().dequeue(folder);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));

    std::string linkedEntry = store().outbox() + "/rigmere-8A1A2A33-0000-4000-8000-00000000000A";
    fs::create_directory_symlink(outside, linkedEntry);
    store().dequeue(linkedEntry);
    EXPECT_FALSE(fs::exists(fs::symlink_status(linkedEntry)));

    EXPECT_EQ(readFile(outside + "/keep.txt"), "keep");
    EXPECT_EQ(readFile(outside + "/inner/keep.txt"), "keep");
    store().dequeue(store().outbox() + "/missing");  // nothing to do, nothing thrown
}

TEST_F(FeedbackStoreTest, AClaimedFolderCannotBeClaimedAgain) {
    std::string folder = *store().enqueue(report("rigmere", "T"), std::nullopt, std::nullopt);
    FeedbackFiles::FolderClaim first = FeedbackFiles::FolderClaim::take(folder);
    EXPECT_TRUE(first.held());
    EXPECT_EQ(FeedbackFiles::FolderClaim::take(folder).outcome(), FeedbackFiles::FolderClaim::Outcome::busy);
    first.release();
    EXPECT_TRUE(FeedbackFiles::FolderClaim::take(folder).held());

    store().dequeue(folder);
    EXPECT_EQ(FeedbackFiles::FolderClaim::take(folder).outcome(), FeedbackFiles::FolderClaim::Outcome::gone);
    writeFile(folder, "a file");
    EXPECT_EQ(FeedbackFiles::FolderClaim::take(folder).outcome(), FeedbackFiles::FolderClaim::Outcome::notAFolder);
}

}  // namespace
}  // namespace rigmere
