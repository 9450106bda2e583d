#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "util/UserError.h"

namespace rigmere {

// The user's own notes about one system: a show name, a free text and one
// note per item (channel 12's under "channel:12"). Kept exactly as typed.
struct FileNotes {
    std::string showName;
    std::string text;
    std::map<std::string, std::string> items;

    std::string item(std::string_view kind, int64_t number) const;
    std::string channel(int64_t number) const { return item("channel", number); }
    // A blank text removes the item; any other is stored unchanged.
    void set(std::string_view kind, int64_t number, const std::string& note);
    bool isEmpty() const;
    // Takes only what this side lacks; returns the number of notes taken.
    int64_t fill(const FileNotes& other);

    bool operator==(const FileNotes&) const = default;
};

// Why a notes file could not be read, as one sentence.
class NotesFileError : public UserError {
public:
    using UserError::UserError;
};

// The notes file: one JSON object, the envelope, holding the notes.
namespace NotesFile {

struct Envelope {
    int64_t format = 1;
    std::string kind;
    std::string system;
    std::string systemName;
    FileNotes notes;
};

// Pretty-printed, keys sorted, every member written.
std::string encode(const Envelope& envelope);
nlohmann::json notesObject(const FileNotes& notes);

// Both throw NotesFileError; there is no partial result.
Envelope decodeEnvelope(std::string_view bytes);
// The notes object alone, without an envelope.
FileNotes decodeBareNotes(std::string_view bytes);

// Files larger than this are refused unread: no notes file the system
// writes comes near it.
inline constexpr size_t maxBytes = 8 * 1024 * 1024;

}  // namespace NotesFile

}  // namespace rigmere
