/*
 * Turns each feedback operation into one HTTPS request and the answer into a typed result. An
 * operation fills an Outgoing and, where it expects data back, a decode function; exchange() turns
 * away what cannot be sent and otherwise starts the request, and interpret() later makes a value
 * or a failure of the answer. Problems found before sending reach the same callback through
 * answerLater(), so callers have one place to handle every outcome.
 */
#include "feedback/FeedbackClient.h"

#include <QCoreApplication>
#include <QNetworkRequest>
#include <QTimer>
#include <QUuid>

#include "feedback/FeedbackExchange.h"

namespace rigmere {

using json = nlohmann::json;

namespace {

std::string translated(const char* text) {
    return QCoreApplication::translate("FeedbackClient", text).toStdString();
}

// Parses an answer body; a body that is not JSON gives a discarded value.
json parsed(const QByteArray& body) {
    // The last argument switches exceptions off; callers then test is_object(), which is false for
    // a discarded value.
    return json::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

// A required text key: missing, null or of another type fails, and `out` is then left as it was.
bool readText(const json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// An optional text key: missing or null is absent; another type fails.
bool readOptionalText(const json& object, const char* key, std::optional<std::string>& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Encodes a request body; text that is not UTF-8 cannot be sent as JSON.
template <typename Json>
std::variant<QByteArray, FeedbackTransportError> encoded(const Json& value) {
    // dump() throws when a string holds bytes that are not valid UTF-8, which user text may; the
    // exception becomes an ordinary error here so that it does not escape from the operation.
    try {
        return QByteArray::fromStdString(value.dump());
    } catch (const json::exception&) {
        return FeedbackTransportError{FeedbackTransportError::Cause::unencodable, 0,
                                      translated("The text could not be encoded for sending.")};
    }
}

bool isHttps(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// Goes through a zero timer so that `done` does not run inside the call that started the request.
// Both values are captured by copy, since the caller's locals are gone by then.
template <typename T>
void answerLater(const FeedbackClient::Done<T>& done, FeedbackResult<T> result) {
    QTimer::singleShot(0, QCoreApplication::instance(), [done, result] { done(result); });
}

// Sorts an answer in a fixed order: no connection, then another error, then the status. Without a
// decode function any 2xx counts as success and the body is ignored.
template <typename T>
FeedbackResult<T> interpret(const FeedbackExchange::Answer& answer,
                            const std::function<std::optional<T>(const QByteArray&)>& decode) {
    using Kind = FeedbackExchange::Answer::Kind;
    if (answer.kind == Kind::offline) return FeedbackFailure::offline();
    if (answer.kind == Kind::error) return answer.error;
    if (answer.status >= 200 && answer.status <= 299) {
        if (!decode) return T{};
        // A body that was cut short is not decoded at all. It ends like one that decode rejects: a
        // refusal with status 200 and the unreadable-answer sentence, even if the service sent,
        // say, 201.
        std::optional<T> value = answer.bodyCut ? std::nullopt : decode(answer.body);
        if (!value) return FeedbackFailure::refused(200, FeedbackClient::unreadableAnswerMessage());
        return *value;
    }
    return FeedbackFailure::refused(answer.status, FeedbackClient::message(answer.body, answer.status));
}

}  // namespace

// Defined here because the header only declares FeedbackExchange, and the pointer needs the full
// type.
FeedbackCall::FeedbackCall(FeedbackExchange* exchange) : exchange_(exchange) {}

void FeedbackCall::cancel() {
    // The QPointer is null for a default-made call and becomes null once the exchange is deleted,
    // so a late cancel does nothing.
    if (exchange_) exchange_->cancel();
}

// What one operation wants sent. The operations fill it by position, so a new field belongs at the
// end. `path` is only a view and must outlive exchange(); string literals do. When `problem` is
// set, nothing is sent and the body does not matter.
struct FeedbackClient::Outgoing {
    QByteArray method;
    std::string_view path;
    std::optional<FeedbackAuth> auth;
    QByteArray contentType;
    std::optional<QByteArray> body;
    std::optional<FeedbackTransportError> problem;
    // The service files something as soon as the request arrives.
    bool actsOnArrival = false;
};

FeedbackClient::FeedbackClient(QUrl server, FeedbackSession session)
    : server_(std::move(server)), session_(std::move(session)) {}

// Checks for an encoding problem first and the address second. Either one returns an empty
// FeedbackCall, whose cancel() does nothing, while `done` still gets its error later.
template <typename T>
FeedbackCall FeedbackClient::exchange(Outgoing outgoing, std::function<std::optional<T>(const QByteArray&)> decode,
                                      Done<T> done) const {
    if (outgoing.problem) {
        answerLater<T>(done, *outgoing.problem);
        return {};
    }
    if (!isHttps(server_)) {
        answerLater<T>(done, FeedbackTransportError{FeedbackTransportError::Cause::unusableAddress, 0,
                                                    translated("The feedback service's address must be an https address.")});
        return {};
    }
    QNetworkRequest request(endpoint(server_, outgoing.path));
    if (outgoing.auth) request.setRawHeader("Authorization", QByteArray::fromStdString(outgoing.auth->header()));
    if (!outgoing.contentType.isEmpty()) request.setRawHeader("Content-Type", outgoing.contentType);
    // The handler owns decode and done and does not capture `this`, so it reads nothing from the
    // client when the answer arrives.
    FeedbackExchange* running = FeedbackExchange::start(
        session_, request, outgoing.method, outgoing.body,
        [decode = std::move(decode), done = std::move(done)](const FeedbackExchange::Answer& answer) {
            done(interpret<T>(answer, decode));
        },
        outgoing.actsOnArrival);
    return FeedbackCall(running);
}

namespace {

// A JSON body, or the error that kept it from being made.
template <typename Json>
void setJsonBody(const Json& value, std::optional<QByteArray>& body, std::optional<FeedbackTransportError>& problem) {
    // Sets either body or problem, never both, which is what exchange() relies on when it looks at
    // problem first.
    auto bytes = encoded(value);
    if (auto* error = std::get_if<FeedbackTransportError>(&bytes)) {
        problem = *error;
    } else {
        body = std::get<QByteArray>(bytes);
    }
}

}  // namespace

FeedbackCall FeedbackClient::requestCode(const std::string& email, const std::string& app,
                                         Done<Nothing> done) const {
    json payload = {{"email", email}, {"app", app}};
    Outgoing out{"POST", "/api/v1/feedback/reporter/code", std::nullopt, "application/json", {}, {}};
    setJsonBody(payload, out.body, out.problem);
    return exchange<Nothing>(std::move(out), nullptr, std::move(done));
}

FeedbackCall FeedbackClient::verify(const std::string& email, const std::string& code, const std::string& app,
                                    const std::optional<std::string>& name, Done<Verified> done) const {
    json payload = {{"email", email}, {"code", code}, {"app", app}};
    // Without a name the key is left out of the payload altogether, not sent as null or as an
    // empty string.
    if (name && !name->empty()) payload["name"] = *name;
    Outgoing out{"POST", "/api/v1/feedback/reporter/verify", std::nullopt, "application/json", {}, {}};
    setJsonBody(payload, out.body, out.problem);
    auto decode = [](const QByteArray& body) -> std::optional<Verified> {
        json answer = parsed(body);
        Verified verified;
        // Token and email must be strings. A name that is missing or null still decodes, with no
        // name set, but a number there rejects the whole answer.
        if (!answer.is_object() || !readText(answer, "token", verified.token) ||
            !readText(answer, "email", verified.email) || !readOptionalText(answer, "name", verified.name)) {
            return std::nullopt;
        }
        return verified;
    };
    return exchange<Verified>(std::move(out), decode, std::move(done));
}

FeedbackCall FeedbackClient::identity(const FeedbackAuth& auth, Done<Identity> done) const {
    Outgoing out{"GET", "/api/v1/feedback/reporter/me", auth, {}, std::nullopt, {}};
    auto decode = [](const QByteArray& body) -> std::optional<Identity> {
        json answer = parsed(body);
        Identity identity;
        if (!answer.is_object() || !readText(answer, "kind", identity.kind) ||
            !readText(answer, "email", identity.email) || !readOptionalText(answer, "name", identity.name)) {
            return std::nullopt;
        }
        return identity;
    };
    return exchange<Identity>(std::move(out), decode, std::move(done));
}

void FeedbackClient::forget(const FeedbackAuth& auth, std::function<void()> done) const {
    Outgoing out{"DELETE", "/api/v1/feedback/reporter/token", auth, {}, std::nullopt, {}};
    // The result is dropped, so a failure calls `done` just as a success does. The FeedbackCall is
    // dropped too, which leaves no way to cancel.
    exchange<Nothing>(std::move(out), nullptr, [done = std::move(done)](const FeedbackResult<Nothing>&) {
        if (done) done();
    });
}

FeedbackCall FeedbackClient::upload(const QByteArray& data, const std::string& filename, const std::string& mime,
                                    const FeedbackAuth& auth, Done<std::string> done) const {
    // Made once and used twice: the Content-Type header must announce the same boundary that
    // separates the body, or the form cannot be taken apart.
    QByteArray boundary = newBoundary();
    Outgoing out{"POST", "/api/v1/feedback/native/attachment", auth, "multipart/form-data; boundary=" + boundary,
                 multipartBody(boundary, data, filename, mime), {}};
    auto decode = [](const QByteArray& body) -> std::optional<std::string> {
        json answer = parsed(body);
        std::string url;
        if (!answer.is_object() || !readText(answer, "url", url)) return std::nullopt;
        return url;
    };
    return exchange<std::string>(std::move(out), decode, std::move(done));
}

FeedbackCall FeedbackClient::submit(const FeedbackReport& report, const FeedbackAuth& auth, Done<int64_t> done) const {
    // The final true marks this as the one operation here that acts on arrival; exchange() hands
    // the flag on to FeedbackExchange::start().
    Outgoing out{"POST", "/api/v1/feedback/native", auth, "application/json", {}, {}, true};
    setJsonBody(report.toJson(), out.body, out.problem);
    auto decode = [](const QByteArray& body) -> std::optional<int64_t> {
        json answer = parsed(body);
        if (!answer.is_object()) return std::nullopt;
        auto id = answer.find("id");
        if (id == answer.end() || !id->is_number_integer()) return std::nullopt;
        // The parser keeps large positive numbers as unsigned. 9223372036854775807 still fits, but
        // 9223372036854775808 would turn negative in the conversion, so it counts as unreadable.
        if (id->is_number_unsigned() && id->get<uint64_t>() > uint64_t(INT64_MAX)) return std::nullopt;
        return id->get<int64_t>();
    };
    return exchange<int64_t>(std::move(out), decode, std::move(done));
}

// A body that is not JSON, or whose detail is a list or empty, falls through to the status: 422
// asks to check the fields, 503 to try again, and 404 gives the general sentence with its number.
std::string FeedbackClient::message(const QByteArray& body, int status) {
    json answer = parsed(body);
    if (answer.is_object()) {
        auto detail = answer.find("detail");
        if (detail != answer.end() && detail->is_string() && !detail->get_ref<const std::string&>().empty()) {
            return detail->get<std::string>();
        }
    }
    if (status == 422) return translated("Check the fields and try again.");
    if (status >= 500 && status <= 599) return translated("Kelvane couldn't take it just now. Try again in a moment.");
    return QCoreApplication::translate("FeedbackClient", "Something went wrong (%1). Try again in a moment.")
        .arg(status)
        .toStdString();
}

std::string FeedbackClient::unreadableAnswerMessage() {
    return translated("Kelvane answered in a way this version doesn't understand.");
}

QUrl FeedbackClient::endpoint(const QUrl& server, std::string_view path) {
    QUrl url = server;
    QString joined = url.path();
    // Exactly one slash must join the two: "/base" becomes "/base/", the operation's leading slash
    // is removed, and the result is "/base/api/v1/feedback/native".
    if (!joined.endsWith(QLatin1Char('/'))) joined += QLatin1Char('/');
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    joined += QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    url.setPath(joined);
    return url;
}

QByteArray FeedbackClient::multipartBody(const QByteArray& boundary, const QByteArray& data,
                                         const std::string& filename, const std::string& mime) {
    QByteArray body;
    // Only a size estimate to avoid copying large files again as the body grows; a low one costs
    // time, not correctness.
    body.reserve(data.size() + boundary.size() * 2 + filename.size() + mime.size() + 128);
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"" + QByteArray::fromStdString(filename) + "\"\r\n";
    body += "Content-Type: " + QByteArray::fromStdString(mime) + "\r\n\r\n";
    body += data;
    // The line break before the closing boundary belongs to the boundary, so the file's bytes
    // arrive without an extra line end.
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

QByteArray FeedbackClient::newBoundary() {
    // Braces are not allowed in a boundary, so they are left out. That makes 16 + 36 = 52
    // characters, within the 70 the format permits.
    return "KelvaneFeedback-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
}

}  // namespace rigmere
