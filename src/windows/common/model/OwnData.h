#pragma once
#include <optional>
#include <string>
#include <vector>

// The places where Rigmere keeps its own data (the notes, the feedback
// store, the settings file), which no export may write into: a list saved
// there would replace what Rigmere reads back later.
namespace rigmere::OwnData {

struct Place {
    std::string role;  // "Rigmere’s notes folder", …
    std::string path;
    bool folder = false;  // everything inside it, at any depth
};

// Why nothing may be written at `output`: "it is inside Rigmere’s notes
// folder “…”, and no export goes into Rigmere’s own data." Places are
// compared by their resolved paths and, for folders, by the identity of
// each folder above the output, so a link or another mount of the folder
// leads to it too. None when `output` is in none of them.
std::optional<std::string> refusal(const std::string& output, const std::vector<Place>& places);

}  // namespace rigmere::OwnData
