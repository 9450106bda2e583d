#pragma once
#include <string>
#include <string_view>

namespace rigmere {

// Replaces the file at `path` with `bytes` so that a reader sees either the
// old file or the whole new one: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is renamed over
// the target. Throws UserError with a sentence naming the path and the
// system's reason when any step fails; the temporary file is removed then.
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace rigmere
