/*
 * Names the files the intercom window exports and decides how imported notes enter the store. For
 * an import, importQuestion says whether the user must be asked and with which buttons, answer
 * turns the pressed button into an ImportAnswer, and apply carries that out on the store. The
 * button positions are the link between the first two, so their order must be changed in both
 * together.
 */
#include "windows/intercom/model/IntercomExportModel.h"

#include "windows/common/model/FileNames.h"

namespace rigmere::IntercomExportModel {
namespace {

// Strips blanks and tabs at both ends only. Text made of nothing else gives an empty string, which
// lets baseName pass over a blank show name.
std::string trimmedBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Only the base goes through safeBaseName; the ending is added afterwards, so it arrives whole.
std::string named(const std::string& base, const std::string& ending) {
    return FileNames::safeBaseName(base, "Intercom") + ending;
}

}  // namespace

// The show name typed in the notes comes first, then the system's name, then a fixed word, so the
// result is never empty.
std::string baseName(const FileNotes& notes, const IntercomIndex* index) {
    std::string show = trimmedBlanks(notes.showName);
    if (!show.empty()) return show;
    if (index && !index->system().name.empty()) return index->system().name;
    return "Intercom";
}

std::string pdfName(const std::string& base) { return named(base, " - Intercom Roles by Department.pdf"); }
std::string csvName(const std::string& base, IntercomCSVKind kind) {
    return named(base, " - Intercom " + std::string(title(kind)) + ".csv");
}
std::string changesPDFName(const std::string& base) { return named(base, " - Intercom Changes.pdf"); }
std::string changesCSVName(const std::string& base) { return named(base, " - Intercom Changes.csv"); }
std::string notesName(const std::string& base) { return named(base, " - Intercom Notes.json"); }

Sentence importFailed(const std::string& fileName, const std::exception& error) {
    return Sentence::fileName(fileName) + Sentence(": ") + Sentence::of(error);
}

Sentence nothingToImport(const std::string& fileName) {
    return Sentence::fileName(fileName) + Sentence(" holds no notes.");
}

std::optional<ImportQuestion> importQuestion(const NotesStore& store, const NotesStore::Handed& handed,
                                             const std::string& fileName, const IntercomIndex* index) {
    ImportQuestion q;
    q.sameSystem = store.isAbout(handed);
    q.notesHere = !store.notes().isEmpty();
    // Notes for the same system with none here to lose need no question. The other three
    // combinations do: another system, notes already here, or both.
    if (q.sameSystem && !q.notesHere) return std::nullopt;
    q.warning = !q.sameSystem;
    const Sentence theirs = handed.systemName.empty() ? Sentence("another system") : Sentence::name(handed.systemName);
    const Sentence ours = index ? Sentence::name(index->system().name) : Sentence("this system");
    std::vector<Sentence> paragraphs;
    if (q.sameSystem) {
        q.message = "There are notes here already";
    } else {
        q.message = Sentence("These notes are for ") + theirs;
        // Stands before the paragraph on existing notes, so when both apply the user reads about
        // the wrong system first.
        paragraphs.push_back(Sentence::fileName(fileName) + Sentence(" was exported from ") + theirs + Sentence(", not ") +
                             ours +
                             Sentence(". Channel notes are filed by channel number, so they may land on the wrong "
                                      "channels."));
    }
    if (q.notesHere) {
        paragraphs.push_back(
            "Add What Is Missing keeps everything typed here and takes only what this system has no note for. Replace "
            "puts the file's notes in their place, and keeps a copy of the ones here in Rigmere's notes folder first.");
        q.buttons = {"Add What Is Missing", "Replace", "Cancel"};
    } else {
        q.buttons = {"Import Anyway", "Cancel"};
    }
    q.informative = Sentence::joined(paragraphs, "\n\n");
    return q;
}

// Reads the button by its position in the list importQuestion built: button 1 is Replace when
// there are notes here, but Cancel when there are none. Any other position, such as -1, changes
// nothing.
ImportAnswer answer(const ImportQuestion& question, int button) {
    if (question.notesHere) {
        if (button == 0) return ImportAnswer::fill;
        if (button == 1) return ImportAnswer::replace;
        return ImportAnswer::nothing;
    }
    return button == 0 ? ImportAnswer::take : ImportAnswer::nothing;
}

void apply(NotesStore& store, const FileNotes& handed, ImportAnswer answer) {
    switch (answer) {
    case ImportAnswer::nothing: return;
    case ImportAnswer::take:
        // Looks at the store again instead of relying on the question, so notes that have appeared
        // since go through replace and are not simply overwritten by setNotes.
        if (store.notes().isEmpty())
            store.setNotes(handed);
        else
            store.replace(handed);
        return;
    case ImportAnswer::fill: {
        // Fills a copy of the present notes and hands it back whole, so the store takes the merged
        // result in a single change.
        FileNotes filled = store.notes();
        filled.fill(handed);
        store.setNotes(std::move(filled));
        return;
    }
    case ImportAnswer::replace: store.replace(handed); return;
    }
}

}  // namespace rigmere::IntercomExportModel
