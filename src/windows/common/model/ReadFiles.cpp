#include "windows/common/model/ReadFiles.h"

#include <algorithm>
#include <vector>

#include "util/SameFile.h"

namespace rigmere::ReadFiles {

namespace {

std::vector<std::weak_ptr<const Entry>>& claims() {
    static std::vector<std::weak_ptr<const Entry>> all;
    return all;
}

}  // namespace

Claim claim(std::string role, std::string path) {
    if (path.empty()) return nullptr;
    auto& all = claims();
    std::erase_if(all, [](const std::weak_ptr<const Entry>& entry) { return entry.expired(); });
    auto entry = std::make_shared<const Entry>(Entry{std::move(role), std::move(path)});
    all.push_back(entry);
    return entry;
}

std::optional<std::string> refusal(const std::string& output) {
    for (const auto& weak : claims()) {
        const Claim entry = weak.lock();
        if (!entry) continue;
        if (auto read = SameFile::readFileAt(output, entry->path))
            return "it is " + (read->member ? entry->role + "\u2019s file" : entry->role) + " \u201C" + read->path +
                   "\u201D, and Rigmere never writes over a file it reads.";
    }
    return std::nullopt;
}

}  // namespace rigmere::ReadFiles
