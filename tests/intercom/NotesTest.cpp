/*
 * Tests the notes kept for a system, from the value type through its JSON envelope to the store
 * that saves it. An edit passed to setNotes puts a job on the scheduler, and the file appears when
 * that job runs, or sooner through flush, quitting or replace. FakeScheduler stands in for real
 * time, so a test moves the clock with advance and then looks at the disk. The fixture points
 * XDG_DATA_HOME at a fresh folder before any store is made, because the default paths come from
 * it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "intercom/FileNotes.h"
#include "intercom/NotesStore.h"
#include "util/FileRead.h"

namespace rigmere {
namespace {

namespace fs = std::filesystem;

// A clock that moves only when told to, running the jobs that come due.
class FakeScheduler : public NotesScheduler {
public:
    // Jobs never run from here, even with no delay; they wait for advance. Tokens start at 1,
    // which leaves 0 unused.
    Token after(std::chrono::milliseconds delay, std::function<void()> job) override {
        Token token = ++next_;
        jobs_.emplace(token, Job{now_ + delay.count(), std::move(job)});
        return token;
    }
    void cancel(Token token) override { jobs_.erase(token); }
    Instant now() const override { return Instant::fromMillis(start_ + now_); }

    // Time jumps to its end before anything runs, so a job sees the final clock and whatever it
    // schedules counts from there. Due jobs run in the order they were added, not by due time. The
    // scan starts again after each one, since its entry is gone and the job may have changed the
    // map.
    void advance(int64_t millis) {
        now_ += millis;
        for (bool ran = true; ran;) {
            ran = false;
            for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
                if (it->second.due > now_) continue;
                // Taken out of the map before the call, so a job that cancels its own token cannot
                // destroy the function while it runs.
                auto job = std::move(it->second.run);
                jobs_.erase(it);
                job();
                ran = true;
                break;
            }
        }
    }

private:
    struct Job {
        int64_t due;
        std::function<void()> run;
    };
    int64_t start_ = 1765632000000;  // a fixed moment
    int64_t now_ = 0;
    Token next_ = 0;
    std::map<Token, Job> jobs_;
};

// Each test gets its own data folder; the real home is never touched.
class NotesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps parallel runs apart and the counter separates tests within one run;
        // a folder left by an earlier process with the same id is cleared below.
        root_ = fs::temp_directory_path() /
                ("rigmere-notes-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_);
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
        scheduler_ = std::make_shared<FakeScheduler>();
        NotesStore::setScheduler(scheduler_);
    }
    void TearDown() override {
        NotesStore::setScheduler(nullptr);
        fs::remove_all(root_);
    }

    static void writeFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path root_;
    std::shared_ptr<FakeScheduler> scheduler_;
};

FileNotes sample() {
    FileNotes notes;
    notes.showName = "Summer Tour";
    notes.text = "Line one\nLine two";
    notes.set("channel", 2, "Stage manager");
    notes.set("channel", 14, "Follow spots");
    return notes;
}

TEST(FileNotes, SetBlanknessAndFill) {
    FileNotes notes;
    notes.set("channel", 3, " \n\t ");
    EXPECT_TRUE(notes.items.empty());
    notes.set("channel", 3, "  word ");
    EXPECT_EQ(notes.channel(3), "  word ");
    EXPECT_EQ(notes.channel(4), "");

    FileNotes blank;
    blank.showName = " \t\u00A0";
    EXPECT_TRUE(blank.isEmpty());
    blank.text = "\n\n";
    EXPECT_TRUE(blank.isEmpty());
    // A line break is blank in the text but not in the show name, where spaces, tabs and no-break
    // spaces are.
    blank.showName = "\n";
    EXPECT_FALSE(blank.isEmpty());
    FileNotes handWritten;
    // Channel 7 looks for "channel:7", so a zero-padded key is not found, yet it still counts as
    // content.
    handWritten.items["channel:07"] = "x";
    EXPECT_EQ(handWritten.channel(7), "");
    EXPECT_FALSE(handWritten.isEmpty());

    FileNotes mine;
    mine.showName = "  ";
    mine.text = "Mine";
    mine.set("channel", 2, "my two");
    // Written straight into items because set does not keep blank words; fill must treat such an
    // item as free to take.
    mine.items["channel:5"] = "  ";
    FileNotes theirs = sample();
    theirs.set("channel", 5, "their five");
    EXPECT_EQ(mine.fill(theirs), 3);  // show name, channel 14, channel 5
    EXPECT_EQ(mine.showName, "Summer Tour");
    EXPECT_EQ(mine.text, "Mine");
    EXPECT_EQ(mine.channel(2), "my two");
    EXPECT_EQ(mine.channel(5), "their five");
    FileNotes copy = mine;
    EXPECT_EQ(mine.fill(theirs), 0);
    EXPECT_EQ(mine, copy);
}

TEST(FileNotes, EnvelopeRoundTripAndTolerance) {
    NotesFile::Envelope envelope{1, "intercom", "A/B 12", "North Stage", sample()};
    std::string bytes = NotesFile::encode(envelope);
    EXPECT_NE(bytes.find("\"rigmereNotes\" : 1"), std::string::npos);
    EXPECT_LT(bytes.find("\"kind\""), bytes.find("\"notes\""));
    // Items are ordered as text, so 14 comes before 2.
    EXPECT_LT(bytes.find("channel:14"), bytes.find("channel:2"));
    auto back = NotesFile::decodeEnvelope(bytes);
    EXPECT_EQ(back.notes, sample());
    EXPECT_EQ(back.system, "A/B 12");

    auto bare = std::string(R"({"showName":"","text":"","items":{},"extra":[1]})");
    // A higher version number, extra members and an absent kind or system do not stop the reading.
    auto read = NotesFile::decodeEnvelope(R"({"rigmereNotes":2,"notes":)" + bare + R"(,"more":{}})");
    EXPECT_EQ(read.kind, "");
    EXPECT_EQ(read.system, "");
    EXPECT_TRUE(read.notes.isEmpty());
    EXPECT_NO_THROW(NotesFile::decodeEnvelope(R"({"rigmereNotes":1,"kind":null,"notes":)" + bare + "}"));

    // Present members must have the right type: the version a whole number, kind a string or null,
    // showName a string and never null. Deep nesting has to fail as a NotesFileError like the
    // rest, not by running out of stack.
    for (std::string broken : {
             std::string(R"({"rigmereNotes":"1","notes":)") + bare + "}",
             std::string(R"({"rigmereNotes":1.5,"notes":)") + bare + "}",
             std::string(R"({"notes":)") + bare + "}",
             std::string(R"({"rigmereNotes":1,"kind":3,"notes":)") + bare + "}",
             std::string(R"({"rigmereNotes":1,"notes":{"showName":"","text":""}})"),
             std::string(R"({"rigmereNotes":1,"notes":{"showName":"","text":"","items":{"channel:1":2}}})"),
             std::string(R"({"rigmereNotes":1,"notes":{"showName":null,"text":"","items":{}}})"),
             std::string(R"([1,2])"),
             std::string(R"({"rigmereNotes":1,"notes":)"),
             std::string(""),
             std::string(100000, '['),
             bare,
         }) {
        EXPECT_THROW(NotesFile::decodeEnvelope(broken), NotesFileError) << broken.substr(0, 80);
    }
}

TEST_F(NotesStoreTest, FileNamesAreSafe) {
    EXPECT_EQ(NotesStore::fileName("intercom", "A/B 12"), "intercom-A_B_12.json");
    // Different systems can share a file name, since a slash and a dot both become an underscore.
    EXPECT_EQ(NotesStore::fileName("intercom", "A/B"), NotesStore::fileName("intercom", "A.B"));
    EXPECT_EQ(NotesStore::fileName("intercom", "Bühne-1_x"), "intercom-Bühne-1_x.json");
    EXPECT_EQ(NotesStore::fileName("intercom", ""), "intercom-.json");
    // The length is given because a plain literal would stop at the zero byte: five characters,
    // the zero and the byte 1 make seven underscores.
    EXPECT_EQ(NotesStore::fileName("intercom", std::string("../..\0\x01", 7)), "intercom-_______.json");
    std::string longA(1000, 'a'), longB = longA + "b";
    std::string nameA = NotesStore::fileName("intercom", longA);
    EXPECT_LE(nameA.size(), 200u);
    // Shortened names must still differ when only the end of a long name does, so cutting alone is
    // not enough.
    EXPECT_NE(nameA, NotesStore::fileName("intercom", longB));
    EXPECT_EQ(NotesStore::url("intercom", "X"), (root_ / "Rigmere/Notes/intercom-X.json").string());
}

// The save falls due 500 ms after the last edit, each edit restarting the wait. The edits come at
// 0, 200 and 400 ms; the clock then reaches 600, 899 and 900, and the file appears only at the
// last.
TEST_F(NotesStoreTest, BurstOfEditsGivesOneWriteAfterTheLast) {
    auto store = NotesStore::shared("intercom", "burst", "North");
    EXPECT_EQ(store, NotesStore::shared("intercom", "burst", "Other name"));
    std::string path = *store->path();
    FileNotes notes;
    for (const char* typed : {"S", "Su", "Sum"}) {
        notes.showName = typed;
        store->setNotes(notes);
        scheduler_->advance(200);
        EXPECT_FALSE(fs::exists(path));
    }
    scheduler_->advance(299);
    EXPECT_FALSE(fs::exists(path));
    scheduler_->advance(1);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(readWholeFile(path).bytes, store->exported());
    EXPECT_EQ(NotesStore::read(path).showName, "Sum");

    // An equal value schedules nothing; quitting then writes nothing.
    fs::remove(path);
    store->setNotes(notes);
    EXPECT_FALSE(store->savePending());
    NotesStore::quitting();
    EXPECT_FALSE(fs::exists(path));

    notes.text = "more";
    store->setNotes(notes);
    // Quitting writes a pending save at once; the clock has not moved since the edit.
    NotesStore::quitting();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(NotesStore::read(path).text, "more");
}

TEST_F(NotesStoreTest, EveryWindowOfASystemHearsItsChanges) {
    auto store = NotesStore::shared("intercom", "watched", "North");
    int first = 0, second = 0;
    const auto a = store->addObserver([&] { ++first; });
    // Declared first so the callback can capture it by reference; the real id is in place before
    // any change is sent.
    NotesStore::ObserverId b = 0;
    b = store->addObserver([&] {
        ++second;
        // A window that closes while it hears a change removes itself.
        store->removeObserver(b);
    });
    FileNotes notes;
    notes.showName = "Summer";
    store->setNotes(notes);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    notes.text = "more";
    store->setNotes(notes);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    store->removeObserver(a);
    notes.text = "again";
    store->setNotes(notes);
    EXPECT_EQ(first, 2);
}

TEST_F(NotesStoreTest, UnreadableFileIsSetAsideAndReplacedOnNextSave) {
    fs::path file = NotesStore::url("intercom", "bad");
    fs::path aside = file.parent_path() / "intercom-bad.unreadable.json";
    writeFile(aside, "older copy");
    writeFile(file, "{not json");
    NotesStore store(file.string(), "intercom", "bad", "Bad", std::nullopt, scheduler_);
    EXPECT_TRUE(store.notes().isEmpty());
    EXPECT_EQ(store.problem(),
              "The notes kept for this system could not be read, and were set aside as intercom-bad.unreadable.json.");
    EXPECT_EQ(readWholeFile(aside.string()).bytes, "{not json");
    EXPECT_FALSE(fs::exists(file));
    store.setNotes(sample());
    store.flush();
    EXPECT_EQ(store.problem(), "");
    EXPECT_EQ(NotesStore::read(file.string()), sample());
}

TEST_F(NotesStoreTest, OtherSystemsNotesAreTakenAndHugeFilesSetAside) {
    fs::path file = NotesStore::url("intercom", "mine");
    // The envelope names another system, yet notes found at this store's own path are taken as its
    // own.
    writeFile(file, NotesFile::encode({1, "other", "theirs", "Theirs", sample()}));
    NotesStore store(file.string(), "intercom", "mine", "Mine", std::nullopt, scheduler_);
    EXPECT_EQ(store.notes(), sample());
    EXPECT_EQ(store.problem(), "");

    fs::path huge = NotesStore::url("intercom", "huge");
    writeFile(huge, std::string(NotesFile::maxBytes + 1, ' '));
    NotesStore big(huge.string(), "intercom", "huge", "Huge", std::nullopt, scheduler_);
    EXPECT_NE(big.problem().find("set aside"), std::string::npos);
}

// A folder with something in it cannot be replaced by a file, whoever runs
// the tests, so it stands in for a place that refuses writes.
TEST_F(NotesStoreTest, UnreadableFileThatCannotBeMovedIsNeverOverwritten) {
    fs::path file = NotesStore::url("intercom", "stuck");
    writeFile(file, "garbage");
    writeFile(file.parent_path() / "intercom-stuck.unreadable.json" / "blocker", "x");
    NotesStore store(file.string(), "intercom", "stuck", "Stuck", std::nullopt, scheduler_);
    EXPECT_EQ(store.problem(),
              "The notes kept for this system could not be read or set aside, so changes made here will not be saved.");
    // Edits still change the notes in memory; the timer, flush and quitting must each leave the
    // file alone.
    store.setNotes(sample());
    scheduler_->advance(1000);
    store.flush();
    NotesStore::quitting();
    EXPECT_EQ(readWholeFile(file.string()).bytes, "garbage");
    EXPECT_EQ(store.notes(), sample());
}

TEST_F(NotesStoreTest, FailedSaveStaysDueForTheNextFlush) {
    fs::path file = NotesStore::url("intercom", "retry");
    // Here the folder sits at the notes file's own path, so the save itself fails.
    writeFile(file / "blocker", "x");
    NotesStore store(file.string(), "intercom", "retry", "Retry", sample(), scheduler_);
    FileNotes changed = sample();
    changed.text = "changed";
    store.setNotes(changed);
    scheduler_->advance(500);
    EXPECT_EQ(store.problem().rfind("These notes could not be saved: ", 0), 0u) << store.problem();
    EXPECT_TRUE(store.savePending());
    scheduler_->advance(10000);  // no retry loop: nothing more is tried
    fs::remove_all(file);
    EXPECT_FALSE(fs::exists(file));
    // Reaches stores built directly as well as shared ones, and tries the save that is still due.
    NotesStore::quitting();
    EXPECT_EQ(store.problem(), "");
    EXPECT_FALSE(store.savePending());
    EXPECT_EQ(NotesStore::read(file.string()), changed);
}

TEST_F(NotesStoreTest, ReplaceKeepsEveryCopyAside) {
    fs::path file = NotesStore::url("intercom", "imp");
    NotesStore store(file.string(), "intercom", "imp", "Imp", std::nullopt, scheduler_);
    FileNotes other;
    other.showName = "Other";
    EXPECT_EQ(store.replace(other), std::nullopt);  // nothing to copy yet
    EXPECT_EQ(NotesStore::read(file.string()), other);

    // Each copy holds what the file held just before that replace: first has the other notes,
    // second the sample.
    auto first = store.replace(sample());
    auto second = store.replace(other);
    ASSERT_TRUE(first && second);
    // The clock has not moved, so both copies get the same stamp and the second takes -2 instead
    // of overwriting the first.
    std::string stamp = time::format(scheduler_->now(), "yyyyMMdd-HHmmss");
    EXPECT_EQ(fs::path(*first).filename(), "intercom-imp.before-import-" + stamp + ".json");
    EXPECT_EQ(fs::path(*second).filename(), "intercom-imp.before-import-" + stamp + "-2.json");
    EXPECT_EQ(NotesStore::read(*first), other);
    EXPECT_EQ(NotesStore::read(*second), sample());
    EXPECT_EQ(NotesStore::read(file.string()), other);

    // Without a path there is no file to copy, but the notes are still replaced.
    NotesStore memory(std::nullopt, "intercom", "", "Mem", sample(), scheduler_);
    EXPECT_EQ(memory.replace(other), std::nullopt);
    EXPECT_EQ(memory.notes(), other);
}

TEST_F(NotesStoreTest, HandedFiles) {
    fs::path exported = root_ / "exported.json";
    NotesStore store(std::nullopt, "intercom", "A", "A", sample(), scheduler_);
    writeFile(exported, store.exported());
    auto handed = NotesStore::readHanded(exported.string());
    EXPECT_EQ(handed.notes, sample());
    EXPECT_TRUE(store.isAbout(handed));
    NotesStore b(std::nullopt, "intercom", "B", "B", std::nullopt, scheduler_);
    EXPECT_FALSE(b.isAbout(handed));
    NotesStore none(std::nullopt, "intercom", "", "", std::nullopt, scheduler_);
    EXPECT_TRUE(none.isAbout(handed));

    fs::path bare = root_ / "bare.json";
    writeFile(bare, R"({"showName":"S","text":"","items":{}})");
    // read accepts bare notes without an envelope; readHanded refuses the same bytes below.
    EXPECT_EQ(NotesStore::read(bare.string()).showName, "S");
    for (const auto& bytes : {std::string(R"({"showName":"S","text":"","items":{}})"), std::string(), std::string("x")}) {
        writeFile(bare, bytes);
        try {
            NotesStore::readHanded(bare.string());
            // Reached only if nothing was thrown; an exception of another type escapes the catch
            // and fails the test as well.
            ADD_FAILURE();
        } catch (const NotesHandingError& error) {
            EXPECT_STREQ(error.what(), "This is not a Rigmere notes file (the .json that Export Notes writes).");
        }
    }
    EXPECT_THROW(NotesStore::read((root_ / "missing.json").string()), UserError);
}

}  // namespace
}  // namespace rigmere
