#pragma once
#include <cstdint>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "intercom/ArcadiaJson.h"

namespace rigmere {

// The configuration database of a save, replayed from its write-ahead logs:
// the last write of every key, resolved into the current body of each live
// document. Documents are kept sorted by id, so one record kind (an id
// prefix) is a range of them. A body is a view (see ArcadiaJson) into the
// logs' bytes, which must outlive the store.
class SavedRecords {
public:
    // Largest total of current document bodies decoded. A real save holds
    // at most a few thousand documents of a few kilobytes each; beyond
    // this the save is refused as damaged before any body is decoded.
    static constexpr size_t maxDocumentBytes = size_t{32} << 20;

    // A live document: its body's text, and the body decoded unless its
    // kind is kept as text.
    struct Entry {
        std::string id;
        std::string_view text;
        const ArcadiaJson::Value* body;
    };
    using Docs = std::vector<Entry>;
    struct Doc {
        const std::string* id;
        const ArcadiaJson::Value* body;
        std::string_view text;
    };

    SavedRecords() = default;
    // Replays the logs in the given order; throws IntercomFileError::damaged.
    // Every body is checked; those whose id begins with one of `textOnly`
    // are kept as text only, for a reader that decodes them one at a time
    // rather than holding them all decoded at once.
    explicit SavedRecords(const std::vector<std::string_view>& logs, const std::vector<std::string_view>& textOnly = {});

    const Docs& docs() const { return docs_; }
    int64_t deleted() const { return deleted_; }

    // The documents whose id begins with `prefix` and does not end with "!",
    // in ascending id order (by code point).
    std::vector<Doc> kind(std::string_view prefix) const;

    // A document's body: the one kept, or for a kind kept as text, decoded
    // into `arena` (it was checked when the logs were replayed).
    static const ArcadiaJson::Value* body(const Doc& doc, ArcadiaJson::Reader& reader, ArcadiaJson::Arena& arena);

private:
    // Records joined from fragments and keys repaired to UTF-8, which the
    // bodies may view.
    std::deque<std::string> owned_;
    ArcadiaJson::Arena arena_;
    Docs docs_;
    int64_t deleted_ = 0;
};

}  // namespace rigmere
