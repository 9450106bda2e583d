/*
 * Turns a report into JSON and back. One table of optional fields drives both directions, so a
 * field added there is written and read under the same key.
 */
#include "feedback/FeedbackReport.h"

namespace rigmere {

namespace {

struct OptionalField {
    const char* key;
    // A pointer to member, so one loop can reach the field in whichever report it is applied to.
    std::optional<std::string> FeedbackReport::*member;
};

constexpr OptionalField optionalFields[] = {
    {"where_text", &FeedbackReport::whereText},   {"expected", &FeedbackReport::expected},
    {"actual", &FeedbackReport::actual},          {"use_case", &FeedbackReport::useCase},
    {"diagnostics", &FeedbackReport::diagnostics}, {"screenshot_url", &FeedbackReport::screenshotUrl},
    {"log_url", &FeedbackReport::logUrl},
};

bool readText(const nlohmann::json& json, const char* key, std::string& out) {
    auto it = json.find(key);
    // On a missing key or a non-string value `out` keeps what it had.
    if (it == json.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

nlohmann::ordered_json FeedbackReport::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["app"] = app;
    json["type"] = type;
    json["title"] = title;
    for (const OptionalField& field : optionalFields) {
        // Tests presence, not content: an optional holding "" is still written, as an empty
        // string.
        if (const auto& value = this->*field.member) json[field.key] = *value;
    }
    return json;
}

std::optional<FeedbackReport> FeedbackReport::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    FeedbackReport report;
    if (!readText(json, "app", report.app) || !readText(json, "type", report.type) ||
        !readText(json, "title", report.title)) {
        return std::nullopt;
    }
    for (const OptionalField& field : optionalFields) {
        auto it = json.find(field.key);
        if (it == json.end() || it->is_null()) continue;
        // A present value of another type rejects the whole report: "log_url": 5 gives nothing,
        // while "log_url": null is skipped above.
        if (!it->is_string()) return std::nullopt;
        report.*field.member = it->get<std::string>();
    }
    return report;
}

}  // namespace rigmere
