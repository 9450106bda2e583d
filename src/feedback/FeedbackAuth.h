#pragma once
#include <string>

namespace rigmere {

// How a request proves who sends it. The token is a secret: it goes into the
// request's "Authorization" header and nowhere else.
struct FeedbackAuth {
    enum class Kind { reporter, bearer };

    Kind kind = Kind::reporter;
    std::string token;

    // The token a confirmed e-mail address earned.
    static FeedbackAuth reporter(std::string token) { return {Kind::reporter, std::move(token)}; }
    // The host application's own sign-in token.
    static FeedbackAuth bearer(std::string token) { return {Kind::bearer, std::move(token)}; }

    std::string header() const { return (kind == Kind::reporter ? "Reporter " : "Bearer ") + token; }

    bool operator==(const FeedbackAuth&) const = default;
};

}  // namespace rigmere
