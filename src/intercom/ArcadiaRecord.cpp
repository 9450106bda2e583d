/*
 * Looks up single fields of a JSON object by key and type. Every accessor goes through raw, which
 * gives null both for a missing key and for an empty record, so nested lookups can be chained
 * without checks in between.
 */
#include "intercom/ArcadiaRecord.h"

namespace rigmere {

const ArcadiaJson::Value* ArcadiaRecord::raw(std::string_view key) const {
    return object_ ? object_->find(key) : nullptr;
}

std::string ArcadiaRecord::words(std::string_view key) const {
    const auto* v = raw(key);
    // The type is not tested here: the "" promised for other types comes from string() itself,
    // unlike the accessors below, which test first.
    return v ? std::string(v->string()) : std::string();
}

std::optional<int64_t> ArcadiaRecord::number(std::string_view key) const {
    const auto* v = raw(key);
    if (!v || !v->isNumber()) return std::nullopt;
    return ArcadiaJson::integer(*v);
}

std::optional<double> ArcadiaRecord::amount(std::string_view key) const {
    const auto* v = raw(key);
    if (!v || !v->isNumber()) return std::nullopt;
    return v->asDouble();
}

std::optional<bool> ArcadiaRecord::flag(std::string_view key) const {
    const auto* v = raw(key);
    if (!v || !v->isBoolean()) return std::nullopt;
    return v->boolean();
}

bool ArcadiaRecord::truth(std::string_view key) const { return flag(key).value_or(false); }

ArcadiaRecord ArcadiaRecord::record(std::string_view key) const { return ArcadiaRecord(raw(key)); }

std::vector<ArcadiaRecord> ArcadiaRecord::records(std::string_view key) const {
    const auto* v = raw(key);
    if (!v || !v->isArray()) return {};
    std::vector<ArcadiaRecord> out;
    out.reserve(v->size());
    for (const auto& item : v->items()) {
        if (!item.isObject()) return {};
        out.emplace_back(&item);
    }
    return out;
}

}  // namespace rigmere
