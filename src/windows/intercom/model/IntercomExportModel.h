#pragma once
#include <string>
#include <vector>

#include "intercom/IntercomCsv.h"
#include "intercom/IntercomIndex.h"
#include "intercom/NotesStore.h"
#include "util/Sentence.h"

// What the intercom window's exporter decides apart from its panels: the
// names it proposes, its messages, and the question and answers of a notes
// import.
namespace rigmere::IntercomExportModel {

// The notes' show name trimmed of spaces and tabs, else the system's name,
// else "Intercom".
std::string baseName(const FileNotes& notes, const IntercomIndex* index);

// Each proposed name: the base name made safe for a file name, then its ending.
std::string pdfName(const std::string& base);
std::string csvName(const std::string& base, IntercomCSVKind kind);
std::string changesPDFName(const std::string& base);
std::string changesCSVName(const std::string& base);
std::string notesName(const std::string& base);

inline constexpr char pdfMessage[] = "What to include in the report";
inline constexpr char notesMessage[] =
    "The show name, the lines about the system and each channel's note, to open with Import Notes on another "
    "computer.";
inline constexpr char compareMessage[] =
    "Choose another save of this Arcadia (.cca), or a Support Info snapshot (.zip), to compare with.";
inline constexpr char importMessage[] = "Choose a notes file that Export Notes wrote.";

inline constexpr char nothingToExportTitle[] = "Nothing to export";
inline constexpr char nothingToExportMessage[] =
    "There are no notes for this system yet. Type a show name or a channel's use first.";
inline constexpr char importFailedTitle[] = "Could not import those notes";
inline constexpr char nothingToImportTitle[] = "Nothing to import";

// The messages of an import that failed; `fileName` is the chosen file's
// name as it is.
Sentence importFailed(const std::string& fileName, const std::exception& error);
Sentence nothingToImport(const std::string& fileName);

// The question an import asks, made from what holds when it is asked.
struct ImportQuestion {
    bool sameSystem = true;
    bool notesHere = false;  // the window had notes when the question was made
    bool warning = false;    // otherwise informational
    Sentence message;
    Sentence informative;
    std::vector<Sentence> buttons;
    bool operator==(const ImportQuestion&) const = default;
};

// None: take the handed notes at once, without a question (no notes here,
// and the same system). `fileName` is the chosen file's name as it is; it
// and both systems' names show each through its step.
std::optional<ImportQuestion> importQuestion(const NotesStore& store, const NotesStore::Handed& handed,
                                             const std::string& fileName, const IntercomIndex* index);

// What an answer does.
enum class ImportAnswer { nothing, take, fill, replace };
ImportAnswer answer(const ImportQuestion& question, int button);

// Carries out an answer on the store as it stands when the user answered.
// Notes typed since the question was asked (in this window or another of the
// same system) are never overwritten without a copy: taking the file's notes
// over notes that have appeared meanwhile goes through the replacing path,
// which keeps a copy of them first.
void apply(NotesStore& store, const FileNotes& handed, ImportAnswer answer);

}  // namespace rigmere::IntercomExportModel
