#pragma once
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace rigmere {

// The service turned a request down, or could not be reached.
struct FeedbackFailure {
    enum class Kind { refused, offline };

    Kind kind = Kind::offline;
    // The HTTP status of a refusal: 200 when a successful answer could not be
    // read, 0 when the answer was not an HTTP answer.
    int status = 0;
    // One sentence for the user; empty when offline.
    std::string message;

    static FeedbackFailure refused(int status, std::string message) {
        return {Kind::refused, status, std::move(message)};
    }
    static FeedbackFailure offline() { return {}; }

    bool isOffline() const { return kind == Kind::offline; }
    bool isRefused(int withStatus) const { return kind == Kind::refused && status == withStatus; }

    bool operator==(const FeedbackFailure&) const = default;
};

// Any other error, passed on as it was met: the caller cancelled, the body
// could not be encoded, the address is not one the client may use, or the
// transfer failed in a way that does not mean the machine is offline.
struct FeedbackTransportError {
    enum class Cause { cancelled, unencodable, unusableAddress, transport };

    Cause cause = Cause::transport;
    // The network layer's own error code (a QNetworkReply::NetworkError);
    // 0 when the error did not come from the network layer.
    int networkError = 0;
    // The error's description for the user.
    std::string description;

    bool operator==(const FeedbackTransportError&) const = default;
};

// The outcome of one exchange with the feedback service: a value, a
// FeedbackFailure, or a FeedbackTransportError.
template <typename T>
class FeedbackResult {
public:
    FeedbackResult(T value) : outcome_(std::move(value)) {}
    FeedbackResult(FeedbackFailure failure) : outcome_(std::move(failure)) {}
    FeedbackResult(FeedbackTransportError error) : outcome_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(outcome_); }
    const T& value() const {
        assert(ok());
        return std::get<T>(outcome_);
    }
    // Null unless the outcome is of that kind.
    const FeedbackFailure* failure() const { return std::get_if<FeedbackFailure>(&outcome_); }
    const FeedbackTransportError* transportError() const { return std::get_if<FeedbackTransportError>(&outcome_); }

    bool isOffline() const { return failure() && failure()->isOffline(); }

    // The same outcome carrying another value type; only for outcomes that
    // are not `ok()`.
    template <typename U>
    FeedbackResult<U> error() const {
        if (const auto* f = failure()) return *f;
        return *transportError();
    }

private:
    std::variant<T, FeedbackFailure, FeedbackTransportError> outcome_;
};

}  // namespace rigmere
