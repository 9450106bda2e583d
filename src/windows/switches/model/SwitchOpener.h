#pragma once
#include <functional>
#include <memory>
#include <string>

#include "switches/SwitchRig.h"
#include "util/Sentence.h"
#include "windows/shell/model/Dispatch.h"

namespace rigmere {

// Reads the second file a switch window asks for (another date of the same
// switches, Engage's drawing, the configurations a drawing is checked
// against): a folder as the configurations directly inside it, a file
// through the file-kind dispatch. Returns null when the file is something
// else (a preset, an intercom or console file); throws the reader's error,
// a sentence, when it cannot be read.
using SwitchOpener = std::function<std::shared_ptr<const SwitchRig>(const std::string& path)>;

namespace SwitchOpeners {

SwitchOpener throughDispatch(shell::Dispatch dispatch);

// The name a model's messages give a file: its last path component,
// through the file-name step.
Sentence nameOf(const std::string& path);

// Opens `path`; when its reader refuses it, leaves "<name>: <sentence>" in
// `error` and gives null. Null with `error` untouched: another kind of file.
std::shared_ptr<const SwitchRig> openOrSay(const std::string& path, const SwitchOpener& open,
                                           std::optional<Sentence>& error);

}  // namespace SwitchOpeners
}  // namespace rigmere
