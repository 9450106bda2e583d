#pragma once
#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "feedback/FeedbackAuth.h"
#include "feedback/FeedbackClient.h"
#include "feedback/FeedbackReport.h"
#include "feedback/FeedbackStore.h"
#include "feedback/KelvaneFeedback.h"

namespace rigmere {

// Turns one report into requests to the feedback service (screenshot, then
// log, then the report), and sends the outbox. Requests go through clients
// on the shared session (FeedbackSession::shared()).
class FeedbackSender {
public:
    struct Outcome {
        enum class Kind { filed, refused, queued, needsVerifying };

        Kind kind = Kind::needsVerifying;
        // filed: the number the service gave the report.
        int64_t id = 0;
        // refused: one sentence for the user.
        std::string message;

        static Outcome filed(int64_t id) { return {Kind::filed, id, {}}; }
        static Outcome refused(std::string message) { return {Kind::refused, 0, std::move(message)}; }
        static Outcome queued() { return {Kind::queued, 0, {}}; }
        static Outcome needsVerifying() { return {Kind::needsVerifying, 0, {}}; }

        bool operator==(const Outcome&) const = default;
    };

    explicit FeedbackSender(KelvaneFeedback::Config config, FeedbackStore store = FeedbackStore::standard(),
                            bool useAppSignIn = true);

    const KelvaneFeedback::Config& config() const { return config_; }
    const FeedbackStore& store() const { return store_; }
    bool useAppSignIn() const { return useAppSignIn_; }
    FeedbackSender withoutAppSignIn() const;

    // A new client on the configuration's server.
    FeedbackClient client() const;
    // The application's token (when `useAppSignIn` and it answers one), else
    // the stored reporter's, else none; asked anew on each use. Never waits
    // for the keyring: the reporter's token counts only once known (see
    // FeedbackStore::reporter).
    std::optional<FeedbackAuth> auth() const;
    // `auth()` once the keyring has given the reporter's token, when it is
    // needed: at once when nothing needs asking, else from the event loop.
    void findAuth(std::function<void(const std::optional<FeedbackAuth>&)> done) const;

    // Sends one report with its optional screenshot (PNG) and log. When the
    // service cannot be reached the report goes into the outbox as it was
    // given, with both; when even that fails the outcome is a refusal, so
    // that the caller keeps what the user wrote. Never fails otherwise;
    // `done` is called once, from the event loop.
    void send(const FeedbackReport& report, const std::optional<QByteArray>& screenshot,
              const std::optional<std::string>& log, std::function<void(const Outcome&)> done) const;

    // Reports that `send` has begun and not yet filed, queued or given up
    // in this process.
    static int sendsUnderWay();
    // Runs the event loop until no send is under way, or `limit` has passed;
    // whether none is.
    static bool waitForSends(std::chrono::milliseconds limit);

    // How long the application's end waits for the answer to a report's
    // submit already on its way: the service may have filed it, and
    // queuing it then would have it filed twice.
    static constexpr std::chrono::milliseconds submitGraceAtQuit{2000};
    // The application is ending. Every send under way goes into the outbox
    // whole at once (report, screenshot and log, as given), and every
    // connection is closed so that nothing more of it reaches the service;
    // the next flush files the report. Only a submit already on its way is
    // first given `grace` for its answer. A flush under way stops and keeps
    // its reports, and nothing is sent from then on. Runs the event loop
    // until every send has been filed or queued; whether each has.
    static bool finishAtQuit(std::chrono::milliseconds grace = submitGraceAtQuit);

    // Sends the application's outbox, oldest first, and answers the numbers
    // of the reports filed, in order. One flush runs at a time in the process
    // (a second waits for the first, then lists the outbox anew), and each
    // folder is claimed while it is sent, so that no other process sends it
    // too. A report is given up when the service refuses it with a 4xx
    // status other than 401 and 429; anything else leaves it for the next
    // flush. `done` is called once, from the event loop.
    void flush(std::function<void(const std::vector<int64_t>&)> done) const;

    // The refusal when a report could be neither sent nor kept.
    static std::string notKeptMessage();

private:
    KelvaneFeedback::Config config_;
    FeedbackStore store_;
    bool useAppSignIn_;
};

}  // namespace rigmere
