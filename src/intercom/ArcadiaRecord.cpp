#include "intercom/ArcadiaRecord.h"

namespace rigmere {

const ArcadiaJson::Json* ArcadiaRecord::raw(std::string_view key) const {
    if (!object_) return nullptr;
    auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

std::string ArcadiaRecord::words(std::string_view key) const {
    const auto* v = raw(key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

std::optional<int64_t> ArcadiaRecord::number(std::string_view key) const {
    const auto* v = raw(key);
    if (!v || !v->is_number()) return std::nullopt;
    return ArcadiaJson::integer(*v);
}

std::optional<double> ArcadiaRecord::amount(std::string_view key) const {
    const auto* v = raw(key);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<bool> ArcadiaRecord::flag(std::string_view key) const {
    const auto* v = raw(key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

bool ArcadiaRecord::truth(std::string_view key) const { return flag(key).value_or(false); }

ArcadiaRecord ArcadiaRecord::record(std::string_view key) const { return ArcadiaRecord(raw(key)); }

std::vector<ArcadiaRecord> ArcadiaRecord::records(std::string_view key) const {
    const auto* v = raw(key);
    if (!v || !v->is_array()) return {};
    std::vector<ArcadiaRecord> out;
    out.reserve(v->size());
    for (const auto& item : *v) {
        if (!item.is_object()) return {};
        out.emplace_back(&item);
    }
    return out;
}

}  // namespace rigmere
