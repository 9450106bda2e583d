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

bool isTrue(const ArcadiaJson::Value& object, std::string_view key) {
    const ArcadiaJson::Value* value = object.find(key);
    return value && value->boolean();
}

// What a document's metadata say of it: deleted, or which stored revision
// (by sequence number) is its current body.
struct Winner {
    bool deleted = false;
    std::optional<int64_t> sequence;
};

Winner winnerOf(const ArcadiaJson::Value& meta) {
    Winner winner;
    winner.deleted = isTrue(meta, "deleted");
    const ArcadiaJson::Value* winning = meta.find("winningRev");
    const ArcadiaJson::Value* revMap = meta.find("rev_map");
    if (winning && winning->isString() && revMap && revMap->isObject()) {
        const ArcadiaJson::Value* seqValue = revMap->find(winning->string());
        if (seqValue && !seqValue->isBoolean()) winner.sequence = ArcadiaJson::integer(*seqValue);
    }
    return winner;
}

}  // namespace

SavedRecords::SavedRecords(const std::vector<std::string_view>& logs, const std::vector<std::string_view>& textOnly) {
    // The latest value of every key; memory follows the final state. Keys and
    // values are views into the logs, or into `owned_` for a record split
    // over blocks or a key that is not UTF-8: a save's database is most of
    // its bytes, and copying it would double what reading holds.
    std::unordered_map<std::string_view, std::string_view> state;
    for (std::string_view log : logs) {
        LevelLog::forEachWrite(log, owned_, [&](std::string_view key, const std::string_view* value) {
            if (!utf8::isValid(key)) key = owned_.emplace_back(utf8::repair(key));
            if (value) state.insert_or_assign(key, *value);
            else state.erase(key);
        });
    }

    // Revision bodies stay undecoded until a document's winning revision
    // asks for one; metadata are met in ascending id order, so the document
    // an error names does not depend on hashing. Each document's metadata
    // are dropped once its winner is known, so only the bodies kept stand
    // in memory decoded.
    ArcadiaJson::Reader reader;
    ArcadiaJson::Arena scratch;
    std::unordered_map<int64_t, std::string_view> revisions;
    revisions.reserve(state.size());
    std::vector<std::pair<std::string_view, Winner>> winners;
    for (const auto& [key, value] : state) {
        std::string_view k = key;
        if (k.starts_with(sequencePrefix)) {
            if (auto seq = numbers::parseInt(k.substr(sequencePrefix.size()))) revisions[*seq] = value;
        } else if (k.starts_with(documentPrefix)) {
            const ArcadiaJson::Value* meta = reader.read(value, scratch);
            if (meta && meta->isObject()) winners.emplace_back(k.substr(documentPrefix.size()), winnerOf(*meta));
            scratch.clear();
        }
    }
    // Ids are distinct: they are distinct keys with one prefix.
    std::sort(winners.begin(), winners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Decoded values cost a few times their text: the bodies to be decoded
    // are weighed as text, all together, before any is decoded.
    size_t bodyBytes = 0;
    for (const auto& [id, winner] : winners) {
        if (winner.deleted || !winner.sequence) continue;
        auto stored = revisions.find(*winner.sequence);
        if (stored != revisions.end()) bodyBytes += stored->second.size();
    }
    if (bodyBytes > maxDocumentBytes)
        throw IntercomFileError::damaged("its database documents are larger than " +
                                         byteSizeText(static_cast<int64_t>(maxDocumentBytes)) + " in all");

    docs_.reserve(winners.size());
    for (const auto& [id, winner] : winners) {
        if (winner.deleted) {
            ++deleted_;
            continue;
        }
        // A body kept as text is only checked, in a scratch arena.
        const bool keptAsText = std::any_of(textOnly.begin(), textOnly.end(),
                                            [docId = id](std::string_view prefix) { return docId.starts_with(prefix); });
        ArcadiaJson::Arena& into = keptAsText ? scratch : arena_;
        const ArcadiaJson::Arena::Mark mark = into.mark();
        const ArcadiaJson::Value* body = nullptr;
        std::string_view text;
        if (winner.sequence) {
            auto stored = revisions.find(*winner.sequence);
            if (stored != revisions.end()) {
                text = stored->second;
                body = reader.read(text, into);
            }
        }
        if (!body || !body->isObject())
            throw IntercomFileError::damaged("its database names a record (" + std::string(id) + ") it does not hold");
        const bool deleted = isTrue(*body, "_deleted");
        if (deleted || keptAsText) {
            into.rewind(mark);
            body = nullptr;
        }
        if (deleted) {
            ++deleted_;
            continue;
        }
        docs_.push_back({std::string(id), text, body});
    }
}

std::vector<SavedRecords::Doc> SavedRecords::kind(std::string_view prefix) const {
    std::vector<Doc> out;
    auto it = std::lower_bound(docs_.begin(), docs_.end(), prefix,
                               [](const Entry& entry, std::string_view p) { return entry.id < p; });
    for (; it != docs_.end() && std::string_view(it->id).starts_with(prefix); ++it)
        if (!it->id.ends_with('!')) out.push_back({&it->id, it->body, it->text});
    return out;
}

const ArcadiaJson::Value* SavedRecords::body(const Doc& doc, ArcadiaJson::Reader& reader, ArcadiaJson::Arena& arena) {
    return doc.body ? doc.body : reader.read(doc.text, arena);
}

}  // namespace rigmere
