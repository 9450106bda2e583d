#include "intercom/SavedRecords.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "intercom/IntercomFileError.h"
#include "intercom/LevelLog.h"
#include "util/ByteSize.h"
#include "util/Numbers.h"
#include "util/Utf8.h"

namespace rigmere {
namespace {

constexpr std::string_view sequencePrefix = "\xC3\xBF" "by-sequence" "\xC3\xBF";
constexpr std::string_view documentPrefix = "\xC3\xBF" "document-store" "\xC3\xBF";

bool isTrue(const ArcadiaJson::Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// What a document's metadata say of it: deleted, or which stored revision
// (by sequence number) is its current body.
struct Winner {
    bool deleted = false;
    std::optional<int64_t> sequence;
};

Winner winnerOf(const ArcadiaJson::Json& meta) {
    Winner winner;
    winner.deleted = isTrue(meta, "deleted");
    auto winning = meta.find("winningRev");
    auto revMap = meta.find("rev_map");
    if (winning != meta.end() && winning->is_string() && revMap != meta.end() && revMap->is_object()) {
        auto seqValue = revMap->find(winning->get_ref<const std::string&>());
        if (seqValue != revMap->end() && !seqValue->is_boolean()) winner.sequence = ArcadiaJson::integer(*seqValue);
    }
    return winner;
}

}  // namespace

SavedRecords::SavedRecords(const std::vector<std::string_view>& logs) {
    // The latest value of every key; memory follows the final state. Keys and
    // values are views into the logs, or into `owned` for a record split over
    // blocks or a key that is not UTF-8: a save's database is most of its
    // bytes, and copying it would double what reading holds.
    std::deque<std::string> owned;
    std::unordered_map<std::string_view, std::string_view> state;
    for (std::string_view log : logs) {
        LevelLog::forEachWrite(log, owned, [&](std::string_view key, const std::string_view* value) {
            if (!utf8::isValid(key)) key = owned.emplace_back(utf8::repair(key));
            if (value) state.insert_or_assign(key, *value);
            else state.erase(key);
        });
    }

    // Revision bodies stay undecoded until a document's winning revision
    // asks for one; metadata are met in ascending id order, so the document
    // an error names does not depend on hashing. Each metadata tree is
    // dropped once its winner is known, so only the bodies kept stand in
    // memory as trees.
    std::unordered_map<int64_t, std::string_view> revisions;
    std::map<std::string_view, Winner> winners;
    for (const auto& [key, value] : state) {
        std::string_view k = key;
        if (k.starts_with(sequencePrefix)) {
            if (auto seq = numbers::parseInt(k.substr(sequencePrefix.size()))) revisions[*seq] = value;
        } else if (k.starts_with(documentPrefix)) {
            if (auto meta = ArcadiaJson::parseObject(value)) winners.emplace(k.substr(documentPrefix.size()), winnerOf(*meta));
        }
    }

    // A tree costs many times its text: the bodies to be decoded are weighed
    // as text, all together, before any is decoded.
    size_t bodyBytes = 0;
    for (const auto& [id, winner] : winners) {
        if (winner.deleted || !winner.sequence) continue;
        auto stored = revisions.find(*winner.sequence);
        if (stored != revisions.end()) bodyBytes += stored->second.size();
    }
    if (bodyBytes > maxDocumentBytes)
        throw IntercomFileError::damaged("its database documents are larger than " +
                                         byteSizeText(static_cast<int64_t>(maxDocumentBytes)) + " in all");

    for (const auto& [id, winner] : winners) {
        if (winner.deleted) {
            ++deleted_;
            continue;
        }
        std::optional<ArcadiaJson::Json> body;
        if (winner.sequence) {
            auto stored = revisions.find(*winner.sequence);
            if (stored != revisions.end()) body = ArcadiaJson::parseObject(stored->second);
        }
        if (!body)
            throw IntercomFileError::damaged("its database names a record (" + std::string(id) + ") it does not hold");
        if (isTrue(*body, "_deleted")) {
            ++deleted_;
            continue;
        }
        docs_.emplace_hint(docs_.end(), std::string(id), std::move(*body));
    }
}

std::vector<SavedRecords::Doc> SavedRecords::kind(std::string_view prefix) const {
    std::vector<Doc> out;
    for (auto it = docs_.lower_bound(prefix); it != docs_.end() && std::string_view(it->first).starts_with(prefix); ++it)
        if (!it->first.ends_with('!')) out.push_back({&it->first, &it->second});
    return out;
}

}  // namespace rigmere
