/*
 * Checks the file names proposed for intercom exports and the question asked before notes are
 * imported. An import goes in steps: importQuestion compares the handed notes with the store,
 * answer turns a button's index into an ImportAnswer, and apply changes the store by that answer.
 * The store may change between the question and apply, and the last test covers that gap. Most
 * tests use a store without a file; the last one works in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "IntercomModelData.h"
#include "windows/intercom/model/IntercomExportModel.h"

using namespace rigmere;
using namespace rigmere::IntercomExportModel;

namespace {

FileNotes notesWith(std::string show, std::string text = {}) {
    FileNotes notes;
    notes.showName = std::move(show);
    notes.text = std::move(text);
    return notes;
}

// Passes no path where the folder test below passes one, so these stores have no file behind them.
// Leaving out the notes gives a store with none, which decides which buttons importQuestion
// offers.
NotesStore memoryStore(std::string system, std::optional<FileNotes> notes = std::nullopt) {
    return NotesStore(std::nullopt, "intercom", std::move(system), "North", std::move(notes), nullptr);
}

}  // namespace

TEST(IntercomExportModel, BaseNameAndProposedNames) {
    auto index = test::exampleIndex();
    // The show name comes first, with blanks and tabs trimmed from its ends. If nothing is left,
    // the name from the index is used, and without an index the fixed word Intercom.
    EXPECT_EQ(baseName(notesWith("  Summer Tour\t"), index.get()), "Summer Tour");
    EXPECT_EQ(baseName(notesWith(" \t "), index.get()), "Festival Stage");
    EXPECT_EQ(baseName(FileNotes{}, nullptr), "Intercom");
    EXPECT_EQ(csvName("Festival Stage", IntercomCSVKind::settings), "Festival Stage - Intercom Role Settings.csv");
    EXPECT_EQ(csvName("Festival Stage", IntercomCSVKind::logic), "Festival Stage - Intercom GPIO and Logic.csv");
    EXPECT_EQ(pdfName("A"), "A - Intercom Roles by Department.pdf");
    EXPECT_EQ(changesPDFName("A"), "A - Intercom Changes.pdf");
    EXPECT_EQ(changesCSVName("A"), "A - Intercom Changes.csv");
    EXPECT_EQ(notesName("A"), "A - Intercom Notes.json");
    // A name from the file never leads the panel elsewhere.
    // Qt's file dialog reads a quoted text as a list of files: no proposal holds a quote.
    EXPECT_EQ(csvName("The \"Big\" Show / Day 2: Load-in", IntercomCSVKind::channels),
              "The 'Big' Show - Day 2: Load-in - Intercom Channels.csv");
    // Double quotes become single ones at the very start of a name too.
    EXPECT_EQ(pdfName("\"Big\""), "'Big' - Intercom Roles by Department.pdf");
    // Checks only that no slash or line break survives, leaving the exact replacement open.
    EXPECT_EQ(pdfName("../Show/1\n").find('/'), std::string::npos);
    EXPECT_EQ(pdfName("../Show/1\n").find('\n'), std::string::npos);
    EXPECT_EQ(notesMessage,
              std::string("The show name, the lines about the system and each channel's note, to open with Import "
                          "Notes on another computer."));
}

namespace {

// A question as the alert shows it.
struct AskedImport {
    // Holds plain strings in place of the sentence types, so that one comparison covers the flags,
    // both texts and the order of the buttons.
    bool sameSystem, notesHere, warning;
    std::string message, informative;
    std::vector<std::string> buttons;
    bool operator==(const AskedImport&) const = default;
};

// An absent question stays absent, so a case that must be silent compares equal to nullopt.
std::optional<AskedImport> asked(const std::optional<ImportQuestion>& q) {
    if (!q) return std::nullopt;
    AskedImport out{q->sameSystem, q->notesHere, q->warning, q->message.text(), q->informative.text(), {}};
    for (const Sentence& button : q->buttons) out.buttons.push_back(button.text());
    return out;
}

}  // namespace

TEST(IntercomExportModel, ImportQuestions) {
    auto index = test::exampleIndex();
    // Each Handed holds the notes, the system's id and the system's name. The stores below use the
    // id FEST/01, so only this one matches by id.
    const NotesStore::Handed mine{notesWith("Show"), "FEST/01", "Festival Stage"};
    const NotesStore::Handed theirs{notesWith("Show"), "OTHER", "Harbour Hall"};
    const NotesStore::Handed nameless{notesWith("Show"), "OTHER", ""};
    const NotesStore::Handed unlabelled{notesWith("Show"), "", "Anywhere"};
    const std::string addOrReplace =
        "Add What Is Missing keeps everything typed here and takes only what this system has no note for. Replace "
        "puts the file's notes in their place, and keeps a copy of the ones here in Rigmere's notes folder first.";

    struct Case {
        const char* what;
        bool notesHere;
        const NotesStore::Handed* handed;
        std::optional<AskedImport> question;
    };
    const std::string otherParagraph =
        "h.json was exported from Harbour Hall, not Festival Stage. Channel notes are filed by channel number, so "
        "they may land on the wrong channels.";
    // Crosses same or other system with notes here or none. Only the same system with nothing here
    // needs no question. When the system differs and notes exist, the informative text is the
    // warning paragraph, a blank line and then the explanation of adding or replacing.
    const Case cases[] = {
        {"same system, nothing here: silent", false, &mine, std::nullopt},
        {"no system id on the file counts as the same", false, &unlabelled, std::nullopt},
        {"same system, notes here", true, &mine,
         AskedImport{true, true, false, "There are notes here already", addOrReplace,
                     {"Add What Is Missing", "Replace", "Cancel"}}},
        {"another system, nothing here", false, &theirs,
         AskedImport{false, false, true, "These notes are for Harbour Hall", otherParagraph, {"Import Anyway", "Cancel"}}},
        {"another system, notes here", true, &theirs,
         AskedImport{false, true, true, "These notes are for Harbour Hall", otherParagraph + "\n\n" + addOrReplace,
                     {"Add What Is Missing", "Replace", "Cancel"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so none inherits notes from the one before.
        NotesStore store = memoryStore("FEST/01", c.notesHere ? std::optional(notesWith("Here")) : std::nullopt);
        EXPECT_EQ(asked(importQuestion(store, *c.handed, "h.json", index.get())), c.question);
    }
    NotesStore store = memoryStore("FEST/01");
    // With neither a name in the file nor an index for this side, both systems are described in
    // general words.
    auto q = importQuestion(store, nameless, "h.json", nullptr);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->message.text(), "These notes are for another system");
    EXPECT_TRUE(q->informative.text().starts_with("h.json was exported from another system, not this system."));
}

// Another system's name holds an override and a bell: it turns and boxes
// nothing beyond itself, so the words after it and this system's name read
// as written; the file's name loses its override altogether.
TEST(IntercomExportModel, ImportQuestionsShowEachNameAsItself) {
    const NotesStore::Handed hostile{notesWith("Show"), "OTHER", "Other \u202Eworht\a Show"};
    NotesStore store = memoryStore("FEST/01");
    const auto q = importQuestion(store, hostile, "n-\u202Eacc.json", test::exampleIndex().get());
    ASSERT_TRUE(q);
    // The name is wrapped in U+2068 and U+2069, the Unicode isolate marks, which confine the
    // override to the name. The bell becomes U+FFFD.
    const std::string name = "\u2068Other \u202Eworht\uFFFD Show\u2069";
    EXPECT_EQ(q->message.text(), "These notes are for " + name);
    EXPECT_TRUE(q->informative.text().starts_with("n-acc.json was exported from " + name + ", not Festival Stage. "))
        << q->informative.text();
    EXPECT_EQ(importFailed("n-\u202Eacc.json", NotesFileError("This is not a Rigmere notes file.")).text(),
              "n-acc.json: This is not a Rigmere notes file.");
    EXPECT_EQ(nothingToImport("n-\u202Eacc.json").text(), "n-acc.json holds no notes.");
}

TEST(IntercomExportModel, AnswersAreCarriedOutOnTheNotesAsTheyStandThen) {
    // Carries a show name, a text and a note for channel 3, so that adding can be seen to keep one
    // field and fill the others.
    FileNotes handed = notesWith("Their show", "their text");
    handed.set("channel", 3, "their channel");

    {   // Add What Is Missing keeps what is here.
        NotesStore store = memoryStore("A", notesWith("Ours"));
        // The question can be dereferenced because the ids match and the store already has notes,
        // the case in which one is asked.
        auto q = *importQuestion(store, {handed, "A", ""}, "f.json", nullptr);
        // Index 0 is Add What Is Missing. The show name stays Ours, while the empty text and
        // channel 3 are filled from the file.
        apply(store, handed, answer(q, 0));
        EXPECT_EQ(store.notes().showName, "Ours");
        EXPECT_EQ(store.notes().text, "their text");
        EXPECT_EQ(store.notes().channel(3), "their channel");
    }
    {   // Replace and Cancel.
        NotesStore store = memoryStore("A", notesWith("Ours"));
        auto q = *importQuestion(store, {handed, "A", ""}, "f.json", nullptr);
        // The buttons are Add What Is Missing, Replace and Cancel, so index 2 is Cancel and index
        // 1 below is Replace.
        EXPECT_EQ(answer(q, 2), ImportAnswer::nothing);
        apply(store, handed, answer(q, 1));
        EXPECT_EQ(store.notes(), handed);
    }
    {   // Import Anyway, asked with nothing here.
        NotesStore store = memoryStore("A");
        auto q = *importQuestion(store, {handed, "B", "Other"}, "f.json", nullptr);
        // This question has only Import Anyway and Cancel, so index 1 means Cancel here although
        // it meant Replace above. An index has a meaning only together with its own question.
        EXPECT_EQ(answer(q, 1), ImportAnswer::nothing);
        EXPECT_EQ(answer(q, 0), ImportAnswer::take);
        apply(store, handed, ImportAnswer::take);
        EXPECT_EQ(store.notes(), handed);
    }
}

TEST(IntercomExportModel, NotesTypedWhileTheQuestionWasOpenAreCopiedAside) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder, and remove_all
    // clears what an earlier run with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / ("rigmere-import-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // This store has a real path, because the copy is looked for in the folder beside its file.
    // Empty FileNotes count as no notes here, as the Import Anyway button confirms.
    NotesStore store((folder / "intercom-A.json").string(), "intercom", "A", "North", FileNotes{}, nullptr);
    const FileNotes handed = notesWith("Theirs");
    auto q = *importQuestion(store, {handed, "B", "Other"}, "f.json", nullptr);
    ASSERT_EQ(q.buttons.front(), "Import Anyway");

    // Another window of the system types a note before the user answers.
    store.setNotes(notesWith("Typed meanwhile"));
    // The answer belongs to a question asked while the store was empty, yet apply meets the typed
    // note. It must take the file's notes and still put a copy of the typed ones aside.
    apply(store, handed, answer(q, 0));
    EXPECT_EQ(store.notes(), handed);
    bool copied = false;
    // Directory order is unspecified, so the copy is found by a part of its name and read back.
    // Without a match, copied stays false and the test fails.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("before-import") != std::string::npos)
            copied = NotesStore::read(entry.path().string()).showName == "Typed meanwhile";
    EXPECT_TRUE(copied);
    fs::remove_all(folder);
}
