#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rigmere {

// One report as the feedback service takes it. Texts are UTF-8; an absent
// optional field is left out of the JSON, never written as null.
struct FeedbackReport {
    std::string app;
    std::string type;
    std::string title;
    std::optional<std::string> whereText;
    std::optional<std::string> expected;
    std::optional<std::string> actual;
    std::optional<std::string> useCase;
    std::optional<std::string> diagnostics;
    std::optional<std::string> screenshotUrl;
    std::optional<std::string> logUrl;

    bool operator==(const FeedbackReport&) const = default;

    nlohmann::ordered_json toJson() const;
    // The three texts must be strings; each optional field may be missing or
    // null. Anything else gives nothing.
    static std::optional<FeedbackReport> fromJson(const nlohmann::json& json);
};

}  // namespace rigmere
