/*
 * Exercises the on-disk feedback store through its public calls: where its folder lies, the
 * reporter, drafts per application, and the outbox of queued reports. Most tests drive the store
 * inside a temporary folder, then look past it at raw files, or damage those files by hand and
 * read them back through the store. The later tests put links, pipes, locks and abandoned building
 * folders in its way, and check both the returned value and that files outside the store stay
 * unchanged. A queued report is followed from enqueue through queued, load and claim to dequeue.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "feedback/FeedbackFiles.h"
#include "feedback/FeedbackStore.h"

namespace rigmere {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A file that can't be opened reads as an empty string, so a comparison with "" doesn't prove the
// file exists; tests that care check the folder's names as well.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary, closed at the end of the statement,
// so the bytes can be read back on the next line.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// nlohmann::json holds object keys sorted, so the result tells which keys are present, not the
// order they have in the file.
std::vector<std::string> keysOf(const json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Names starting with a dot are included, so half-built entries would show up here too. The order
// is whatever the file system gives, hence the unordered matchers at the callers. A missing folder
// throws.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// Sets just the three fields a report needs to load; the rest keep their defaults and are left out
// of the written JSON.
FeedbackReport report(const std::string& app, const std::string& title) {
    FeedbackReport r;
    r.app = app;
    r.type = "bug";
    r.title = title;
    return r;
}

// Sets or, given a null value, unsets a variable for one scope. Instances for the same name may
// nest, because destructors run in reverse order and each puts back what it found.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv or unsetenv runs, since either may invalidate the
        // pointer getenv returned.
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
    // Just the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty optional means the variable was not set, which differs from set to "": the first is
    // restored with unsetenv, the second with setenv.
    std::optional<std::string> old_;
};

class FeedbackStoreTest : public ::testing::Test {
protected:
    // A subfolder rather than the temporary folder itself, which leaves room beside the store for
    // outside files and for a link in place of the store.
    std::string root() const { return dir.path().toStdString() + "/store"; }
    // Builds a new object on each call, so what one call saves and the next reads must have
    // outlived the object that saved it.
    FeedbackStore store() const { return FeedbackStore(root()); }

    // Deletes the whole temporary folder when the fixture is destroyed.
    QTemporaryDir dir;
};

// The order of choice is KELVANE_FEEDBACK_HOME, then XDG_DATA_HOME, then HOME. The first is taken
// as the root itself, while the other two get Kelvane/Feedback added beneath.
TEST_F(FeedbackStoreTest, StandardStoreFollowsTheEnvironment) {
    ScopedEnv data("XDG_DATA_HOME", "/data/home");
    {
        // An empty value counts as unset, so the choice falls through to XDG_DATA_HOME.
        ScopedEnv home("KELVANE_FEEDBACK_HOME", "");
        EXPECT_EQ(FeedbackStore::standard().root(), "/data/home/Kelvane/Feedback");
    }
    {
        // The trailing slash is dropped, so one folder doesn't end up with two spellings of its
        // root.
        ScopedEnv home("KELVANE_FEEDBACK_HOME", "/tmp/elsewhere/");
        EXPECT_EQ(FeedbackStore::standard().root(), "/tmp/elsewhere");
    }
    {
        // A relative override is resolved against the current folder, unlike a relative
        // XDG_DATA_HOME, which is passed over below.
        ScopedEnv home("KELVANE_FEEDBACK_HOME", "relative/store");
        EXPECT_EQ(FeedbackStore::standard().root(), (fs::current_path() / "relative/store").string());
    }
    ScopedEnv home("KELVANE_FEEDBACK_HOME", nullptr);
    // Nested over the outer guard on the same variable: this one puts back "/data/home", and the
    // outer one then restores the value from before the test.
    ScopedEnv relativeData("XDG_DATA_HOME", "not/absolute");
    ScopedEnv user("HOME", "/home/ann");
    EXPECT_EQ(FeedbackStore::standard().root(), "/home/ann/.local/share/Kelvane/Feedback");
    // Asking for the standard store must not create its folder.
    EXPECT_FALSE(fs::exists("/home/ann/.local/share/Kelvane"));
}

TEST_F(FeedbackStoreTest, ReporterTokenIsKeptOutOfEveryFile) {
    EXPECT_EQ(store().reporter(), std::nullopt);
    StoredReporter ann{"ann@example.org", std::nullopt, "tok-SECRET-4711"};
    store().saveReporter(ann);

    // Equality includes the token, so it does come back from the store although the file checked
    // next lacks it.
    EXPECT_EQ(store().reporter(), ann);
    json file = json::parse(readFile(root() + "/reporter.json"));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. Comparing the whole object also shows that an absent name is left out rather than
    // written as null.
    EXPECT_EQ(file, (json{{"email", "ann@example.org"}}));
    // Searches the whole temporary folder, not just reporter.json, so a token in a stray temporary
    // file would be caught as well.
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
    // In turn: empty, not JSON, an array instead of an object, no email, an email of the wrong
    // type, and a name of the wrong type. A bad optional field spoils the whole reporter, just as
    // a bad email does.
    for (const char* damaged : {"", "not json", "[]", R"({"name":"Ann"})", R"({"email":5})",
                                R"({"email":"ann@example.org","name":7})"}) {
        writeFile(root() + "/reporter.json", damaged);
        EXPECT_EQ(store().reporter(), std::nullopt) << damaged;
    }
    // A null name means no name, and unknown keys are ignored. The token saved at the start still
    // comes back, so the failed reads above must not have discarded it.
    writeFile(root() + "/reporter.json", R"({"email":"ann@example.org","name":null,"extra":1})");
    EXPECT_EQ(store().reporter(), (StoredReporter{"ann@example.org", std::nullopt, "tok"}));
}

TEST_F(FeedbackStoreTest, DraftsAreWholeAndPerApplication) {
    EXPECT_EQ(store().draft("rigmere"), FeedbackDraft{});
    EXPECT_EQ(FeedbackDraft{}.type, "bug");

    FeedbackDraft draft{"feature", "Title", "Compare", "E", "A", "U", false, true, false};
    store().saveDraft(draft, "rigmere");
    // A second application's draft gives clearDraft something to remove while the first draft must
    // survive.
    store().saveDraft(FeedbackDraft{}, "other");
    EXPECT_EQ(store().draft("rigmere"), draft);
    EXPECT_THAT(keysOf(json::parse(readFile(root() + "/draft-rigmere.json"))),
                UnorderedElementsAre("type", "title", "whereText", "expected", "actual", "useCase", "includeDetails",
                                     "includeScreenshot", "includeLog"));

    store().clearDraft("other");
    EXPECT_FALSE(fs::exists(root() + "/draft-other.json"));
    EXPECT_EQ(store().draft("rigmere"), draft);

    json partial = json::parse(readFile(root() + "/draft-rigmere.json"));
    // One missing key makes the whole draft fall back to the defaults; the fields still present,
    // such as the title "Title", are not kept.
    partial.erase("includeLog");
    writeFile(root() + "/draft-rigmere.json", partial.dump());
    EXPECT_EQ(store().draft("rigmere"), FeedbackDraft{});
}

TEST_F(FeedbackStoreTest, EnqueueWritesTheReportLastAndWhole) {
    std::optional<std::string> bare = store().enqueue(report("rigmere", "Bare"), std::nullopt, std::nullopt);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(FeedbackStore::isOutboxName(fs::path(*bare).filename().string(), "rigmere"));
    // With neither screenshot nor log given, the folder holds the record alone, with no empty
    // placeholder files.
    EXPECT_THAT(namesIn(*bare), ElementsAre("report.json"));
    json record = json::parse(readFile(*bare + "/report.json"));
    EXPECT_THAT(keysOf(record), UnorderedElementsAre("report", "hasScreenshot", "hasLog", "queuedAt"));
    EXPECT_EQ(record["report"], (json{{"app", "rigmere"}, {"type", "bug"}, {"title", "Bare"}}));
    EXPECT_EQ(record["hasScreenshot"], false);
    EXPECT_EQ(record["hasLog"], false);
    // Seconds since 2001: a report queued now is well past 700 million.
    EXPECT_GT(record["queuedAt"].get<double>(), 7e8);

    // The explicit length of 5 keeps the trailing zero byte, which a plain C string would lose.
    // The empty log is a log that is present, not a missing one.
    std::optional<std::string> full = store().enqueue(report("rigmere", "Full"), QByteArray("\x89PNG\0", 5), "");
    ASSERT_TRUE(full);
    // This check proves log.txt exists; the read below would give "" for a missing file too.
    EXPECT_THAT(namesIn(*full), UnorderedElementsAre("report.json", "screenshot.png", "log.txt"));
    EXPECT_EQ(readFile(*full + "/log.txt"), "");
    EXPECT_EQ(readFile(*full + "/screenshot.png"), std::string("\x89PNG\0", 5));

    std::optional<FeedbackStore::Loaded> loaded = store().load(*full);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->queued.report, report("rigmere", "Full"));
    EXPECT_TRUE(loaded->queued.hasScreenshot);
    EXPECT_EQ(loaded->screenshot, QByteArray("\x89PNG\0", 5));
    // An empty log loads as an empty string, distinct from the nullopt that stands for no log.
    EXPECT_EQ(loaded->log, std::string());

    // Nothing half-built is left beside them.
    EXPECT_EQ(namesIn(store().outbox()).size(), 2u);
}

TEST_F(FeedbackStoreTest, AFailedEnqueueSaysSoAndLeavesNothing) {
    writeFile(dir.path().toStdString() + "/file", "in the way");
    // The parent of this root is a regular file, so no folder can be created there and enqueue has
    // to report the failure through its result.
    FeedbackStore blocked(dir.path().toStdString() + "/file/store");
    EXPECT_EQ(blocked.enqueue(report("rigmere", "T"), std::nullopt, "log"), std::nullopt);

    // The byte 0xFF can't occur in UTF-8, so this title can't be stored as JSON text. The caller
    // gets nullopt, and the outbox must hold no trace of the attempt.
    FeedbackReport notText = report("rigmere", "bad \xFF");
    EXPECT_EQ(store().enqueue(notText, std::nullopt, std::nullopt), std::nullopt);
    EXPECT_THAT(FeedbackFiles::Folder::open(store().outbox()).names(), IsEmpty());
}

TEST_F(FeedbackStoreTest, QueuedListsOneApplicationsFoldersOldestFirst) {
    std::vector<std::string> queuedInOrder;
    for (const char* title : {"first", "second", "third"}) {
        queuedInOrder.push_back(*store().enqueue(report("a", title), std::nullopt, std::nullopt));
    }
    // The name "a-b" also starts with "a-", so matching folders by that prefix alone would wrongly
    // list this one under "a".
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
    // Where the folder without a report sorts is left open, so it is taken out before the order of
    // the three real ones is compared.
    std::erase(listed, empty);
    EXPECT_EQ(listed, queuedInOrder);
    EXPECT_EQ(store().load(empty), std::nullopt);
    EXPECT_THAT(store().queued("a-b"), ElementsAre(other));
    EXPECT_THAT(FeedbackStore("/nonexistent/store").queued("a"), IsEmpty());
}

TEST_F(FeedbackStoreTest, LoadReadsWhatIsThereAndNoMore) {
    std::string folder = *store().enqueue(report("rigmere", "T"), QByteArray("png"), "log text");
    // The record still says there is a log, but the file is gone. The report stays loadable and
    // just the log comes back as nullopt, so callers must look at the log itself and not rely on
    // hasLog.
    fs::remove(folder + "/log.txt");
    std::optional<FeedbackStore::Loaded> loaded = store().load(folder);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->queued.hasLog);
    EXPECT_EQ(loaded->log, std::nullopt);
    EXPECT_EQ(loaded->screenshot, QByteArray("png"));

    // 0xC3 starts a two-byte UTF-8 sequence, and the space after it is no continuation byte. The
    // log is dropped and the report still loads.
    writeFile(folder + "/log.txt", "not \xC3 UTF-8");
    EXPECT_EQ(store().load(folder)->log, std::nullopt);

    json record = json::parse(readFile(folder + "/report.json"));
    // An optional field set to null reads the same as one left out.
    record["report"]["expected"] = nullptr;
    writeFile(folder + "/report.json", record.dump());
    EXPECT_EQ(store().load(folder)->queued.report.expected, std::nullopt);

    // A missing title, a missing hasScreenshot, a number where text belongs, and cut-off JSON each
    // make the whole load fail, in contrast to the missing or unreadable log above.
    for (const char* damaged : {R"({"report":{"app":"a","type":"bug"},"hasScreenshot":false,"hasLog":false,"queuedAt":1})",
                                R"({"report":{"app":"a","type":"bug","title":"t"},"hasLog":false,"queuedAt":1})",
                                R"({"report":{"app":"a","type":"bug","title":"t","actual":3},"hasScreenshot":false,"hasLog":false,"queuedAt":1})",
                                "{"}) {
        writeFile(folder + "/report.json", damaged);
        EXPECT_EQ(store().load(folder), std::nullopt) << damaged;
    }
}

TEST_F(FeedbackStoreTest, FilesAreOwnerOnlyFromTheStart) {
    // With the umask cleared, nothing masks a mode that is too wide, so the bits seen below come
    // from the store's own calls. The umask belongs to the whole process and is put back before
    // the assertions, one of which can leave the test early.
    mode_t old = ::umask(0);
    store().saveReporter({"ann@example.org", std::nullopt, "tok"});
    store().saveDraft(FeedbackDraft{}, "rigmere");
    std::string folder = *store().enqueue(report("rigmere", "T"), QByteArray("png"), "log");
    ::umask(old);

    for (const auto& entry : fs::recursive_directory_iterator(root())) {
        struct stat info {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
        // The mask strips the file type and keeps the permission, setuid, setgid and sticky bits:
        // a regular file's 0100600 becomes 0600.
        EXPECT_EQ(info.st_mode & 07777, entry.is_directory() ? 0700u : 0600u) << entry.path();
    }
    // The recursive walk yields what lies under the root but not the root itself, so that is
    // checked separately.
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
    // One link to a folder and one to a file lie inside the report: a removal that followed them
    // would delete the outside files or empty the outside folder.
    fs::create_directory_symlink(outside, folder + "/linked-folder");
    fs::create_symlink(outside + "/keep.txt", folder + "/linked-file");
    store().dequeue(folder);
    // symlink_status looks at the entry itself, so even a dangling link left behind would count as
    // existing and fail the check.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));

    // Here the entry itself is the link, under a well-formed outbox name. The link must go and its
    // target must stay.
    std::string linkedEntry = store().outbox() + "/rigmere-8A1A2A33-0000-4000-8000-00000000000A";
    fs::create_directory_symlink(outside, linkedEntry);
    store().dequeue(linkedEntry);
    EXPECT_FALSE(fs::exists(fs::symlink_status(linkedEntry)));

    EXPECT_EQ(readFile(outside + "/keep.txt"), "keep");
    EXPECT_EQ(readFile(outside + "/inner/keep.txt"), "keep");
    store().dequeue(store().outbox() + "/missing");  // nothing to do, nothing thrown
}

// Everything under "outside" stays as it was, whatever a link in the store
// makes of it.
class FeedbackStoreLinkTest : public FeedbackStoreTest {
protected:
    // Fills the outside folder with files the store would accept as its own, so that following a
    // link would visibly succeed. The snapshot comes last, because it must include all of them.
    FeedbackStoreLinkTest() {
        // A store of someone else's, or any folder with such names in it.
        fs::create_directories(outside() + "/outbox/" + theirs);
        writeFile(outside() + "/outbox/" + theirs + "/report.json",
                  R"({"report":{"app":"rigmere","type":"bug","title":"theirs"},"hasScreenshot":true,"hasLog":false,"queuedAt":1})");
        writeFile(outside() + "/outbox/" + theirs + "/screenshot.png", "THEIR PNG");
        writeFile(outside() + "/draft-rigmere.json",
                  R"({"type":"idea","title":"theirs","whereText":"","expected":"","actual":"","useCase":"",)"
                  R"("includeDetails":true,"includeScreenshot":true,"includeLog":true})");
        writeFile(outside() + "/reporter.json", R"({"email":"them@example.org"})");
        writeFile(outside() + "/secret.png", "SECRET");
        before = snapshot();
    }
    std::string outside() const { return dir.path().toStdString() + "/outside"; }
    // Maps full paths to contents, so an added, removed or changed file makes two snapshots
    // differ. Anything that isn't a regular file is recorded by its presence.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(outside())) {
            files[entry.path().string()] = entry.is_regular_file() ? readFile(entry.path()) : "(folder)";
        }
        return files;
    }

    static constexpr const char* theirs = "rigmere-8A1A2A33-0000-4000-8000-0000000000EE";
    std::map<std::string, std::string> before;
};

TEST_F(FeedbackStoreLinkTest, AReportHoldingALinkIsSetAside) {
    FeedbackReport withScreenshot = report("rigmere", "T");
    std::string linkedScreenshot = *store().enqueue(withScreenshot, QByteArray("png"), std::nullopt);
    fs::remove(linkedScreenshot + "/screenshot.png");
    fs::create_symlink(outside() + "/secret.png", linkedScreenshot + "/screenshot.png");
    // A link in place of the screenshot rejects the whole report, whereas a log that is simply
    // missing leaves the report loadable without it.
    EXPECT_EQ(store().load(linkedScreenshot), std::nullopt);

    std::string linkedReport = *store().enqueue(report("rigmere", "T"), std::nullopt, std::nullopt);
    fs::remove(linkedReport + "/report.json");
    fs::create_symlink(outside() + "/outbox/" + theirs + "/report.json", linkedReport + "/report.json");
    EXPECT_EQ(store().load(linkedReport), std::nullopt);

    // Nor does anything else in place of a file hold the store up.
    std::string pipe = *store().enqueue(report("rigmere", "T"), std::nullopt, "log");
    fs::remove(pipe + "/log.txt");
    // A plain blocking open of a pipe for reading waits until someone opens it for writing, which
    // no one does here, so a careless load would hang instead of failing.
    ASSERT_EQ(::mkfifo((pipe + "/log.txt").c_str(), 0600), 0);
    EXPECT_EQ(store().load(pipe), std::nullopt);

    // A whole report folder that is a link is never entered.
    std::string linkedFolder = store().outbox() + "/rigmere-8A1A2A33-0000-4000-8000-00000000000B";
    fs::create_directory_symlink(outside() + "/outbox/" + theirs, linkedFolder);
    EXPECT_EQ(store().load(linkedFolder), std::nullopt);

    // The loop removes just what queued lists, so the empty outbox afterwards shows that the
    // rejected folders and the linked one were listed too and can be cleared away by a sender.
    for (const std::string& folder : store().queued("rigmere")) store().dequeue(folder);
    EXPECT_THAT(namesIn(store().outbox()), IsEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FeedbackStoreLinkTest, ALinkedStoreOrOutboxIsNeitherReadNorWritten) {
    struct Case {
        const char* linked;
        std::string target;
    };
    // First the store folder itself is the link, then the store is a real folder and its outbox is
    // the link.
    const Case cases[] = {{"store", outside()}, {"store/outbox", outside() + "/outbox"}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.linked);
        // On the second round the root is still the link from the first; remove_all deletes that
        // link and not the files it points to.
        fs::remove_all(root());
        fs::create_directories(root());
        std::string link = dir.path().toStdString() + "/" + tc.linked;
        // For "store" this removes the empty folder just created, so the link can take its place.
        // For "store/outbox" there is nothing to remove and the real root stays.
        fs::remove(link);
        fs::create_directory_symlink(tc.target, link);
        // In both cases this path leads through the link to the planted report, which exists and
        // is well formed, so load has to refuse it because of the link.
        std::string linkedReport = store().outbox() + "/" + theirs;

        EXPECT_EQ(store().fault(), "The feedback folder “" + link + "” is a symbolic link; no report is kept in it or "
                                   "sent from it.");
        EXPECT_THAT(store().queued("rigmere"), IsEmpty());
        EXPECT_EQ(store().load(linkedReport), std::nullopt);
        EXPECT_EQ(store().enqueue(report("rigmere", "T"), QByteArray("png"), "log"), std::nullopt);
        store().dequeue(linkedReport);
        store().removeLeftovers();
        // Drafts and the reporter lie directly in the root, so they are affected just when the
        // root is the link. In the other case the root is a real folder.
        if (tc.target == outside()) {
            EXPECT_EQ(store().draft("rigmere"), FeedbackDraft{});
            store().saveDraft(FeedbackDraft{}, "rigmere");
            store().clearDraft("rigmere");
            store().saveReporter({"ann@example.org", std::nullopt, "tok"});
            EXPECT_EQ(store().reporter(), std::nullopt);
        }
        EXPECT_EQ(snapshot(), before);
    }
    // A store folder that doesn't exist yet is no fault.
    EXPECT_EQ(FeedbackStore(root() + "-elsewhere").fault(), std::nullopt);
}

TEST_F(FeedbackStoreTest, LeftoversOfEndedProcessesAreRemoved) {
    using Clock = fs::file_time_type::clock;
    std::string outside = dir.path().toStdString() + "/outside";
    fs::create_directories(outside + "/inner");
    writeFile(outside + "/inner/keep.txt", "keep");
    store().saveDraft(FeedbackDraft{}, "rigmere");
    std::string queued = *store().enqueue(report("rigmere", "T"), std::nullopt, std::nullopt);
    std::string outbox = store().outbox();

    // Makes one leftover, either a folder with a file and an outward link in it, or a single file,
    // and returns its path.
    auto make = [&](const std::string& path, bool folder, bool old) {
        if (folder) {
            fs::create_directory(path);
            writeFile(path + "/screenshot.png", "png");
            fs::create_directory_symlink(outside, path + "/linked");
        } else {
            writeFile(path, "half");
        }
        // Must come after the contents are written, since adding entries renews a folder's
        // modification time. Two minutes puts it past the one-minute limit.
        if (old) fs::last_write_time(path, Clock::now() - std::chrono::minutes(2));
        return path;
    };
    // Dead builders' folders and temporary files, old enough: removed.
    std::string deadBuilding = make(outbox + "/.building-8A1A2A33-0000-4000-8000-000000000001", true, true);
    std::string deadTemp = make(root() + "/.feedback-AbC123", false, true);
    std::string deadTempInOutbox = make(outbox + "/.feedback-XyZ789", false, true);
    // Held by a live process: kept however old.
    std::string liveBuilding = make(outbox + "/.building-8A1A2A33-0000-4000-8000-000000000002", true, true);
    // The lock has to last until removeLeftovers has run, so this object must stay in scope. Age
    // alone would have this folder removed.
    FeedbackFiles::Folder liveBuilder = FeedbackFiles::Folder::open(liveBuilding);
    ASSERT_TRUE(liveBuilder.tryLock());
    std::string liveTemp = make(root() + "/.feedback-Live00", false, true);
    int liveWriter = ::open(liveTemp.c_str(), O_RDONLY | O_CLOEXEC);
    // flock locks belong to the open file description, so a second open of the same file conflicts
    // even within this process. That lets the test play the live writer itself; LOCK_NB makes a
    // failure return at once instead of waiting.
    ASSERT_EQ(::flock(liveWriter, LOCK_EX | LOCK_NB), 0);
    // Younger than a minute: kept, it may be a live builder's first moment.
    std::string youngBuilding = make(outbox + "/.building-8A1A2A33-0000-4000-8000-000000000003", true, false);
    std::string youngTemp = make(root() + "/.feedback-Young0", false, false);
    // Links are not the store's leftovers.
    std::string linkedBuilding = outbox + "/.building-8A1A2A33-0000-4000-8000-000000000004";
    fs::create_directory_symlink(outside, linkedBuilding);

    store().removeLeftovers();
    ::close(liveWriter);

    for (const std::string& gone : {deadBuilding, deadTemp, deadTempInOutbox}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(gone))) << gone;
    }
    for (const std::string& kept : {liveBuilding, liveTemp, youngBuilding, youngTemp, linkedBuilding, queued}) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
    }
    // The removed building folder held a link to this folder, so the cleanup must have deleted the
    // link without descending through it.
    EXPECT_EQ(readFile(outside + "/inner/keep.txt"), "keep");
    EXPECT_TRUE(store().load(queued));
    EXPECT_TRUE(fs::exists(root() + "/draft-rigmere.json"));
}

TEST_F(FeedbackStoreTest, AClaimedFolderCannotBeClaimedAgain) {
    std::string folder = *store().enqueue(report("rigmere", "T"), std::nullopt, std::nullopt);
    FeedbackFiles::FolderClaim first = FeedbackFiles::FolderClaim::take(folder);
    EXPECT_TRUE(first.held());
    // The first claim is still held, so a second one is refused as busy even within the same
    // process, and can be taken once the first is released.
    EXPECT_EQ(FeedbackFiles::FolderClaim::take(folder).outcome(), FeedbackFiles::FolderClaim::Outcome::busy);
    first.release();
    EXPECT_TRUE(FeedbackFiles::FolderClaim::take(folder).held());

    store().dequeue(folder);
    EXPECT_EQ(FeedbackFiles::FolderClaim::take(folder).outcome(), FeedbackFiles::FolderClaim::Outcome::gone);
    // Works because dequeue has removed the folder and freed its path. A regular file there gives
    // an outcome of its own, distinct from gone.
    writeFile(folder, "a file");
    EXPECT_EQ(FeedbackFiles::FolderClaim::take(folder).outcome(), FeedbackFiles::FolderClaim::Outcome::notAFolder);
}

}  // namespace
}  // namespace rigmere
