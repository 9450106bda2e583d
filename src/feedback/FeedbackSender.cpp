/*
 * Carries a report to the service or, when that can't be reached or the application is ending,
 * into the outbox. `send` wraps the caller's callback in a counter and hands a copy of the sender
 * to a job, which finds a token, delivers the report and turns the result into an outcome. Pending
 * callbacks keep the job alive, while a process-wide list of weak pointers lets the quitting path
 * find jobs still waiting for a token. The count of unanswered sends is process-wide too, and ends
 * a waiting event loop when it reaches zero.
 */
#include "feedback/FeedbackSender.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "feedback/FeedbackDelivery.h"
#include "feedback/FeedbackExchange.h"
#include "feedback/FeedbackFlush.h"

namespace rigmere {

FeedbackSender::FeedbackSender(KelvaneFeedback::Config config, FeedbackStore store, bool useAppSignIn)
    : config_(std::move(config)), store_(std::move(store)), useAppSignIn_(useAppSignIn) {}

FeedbackSender FeedbackSender::withoutAppSignIn() const {
    return FeedbackSender(config_, store_, false);
}

FeedbackClient FeedbackSender::client() const {
    return FeedbackClient(config_.server);
}

namespace {

std::optional<FeedbackAuth> appAuth(const KelvaneFeedback::Config& config, bool useAppSignIn) {
    if (!useAppSignIn || !config.accessToken) return std::nullopt;
    std::optional<std::string> token = config.accessToken();
    // An empty token counts as none, so that the caller falls back to the reporter's.
    if (token && !token->empty()) return FeedbackAuth::bearer(*token);
    return std::nullopt;
}

std::optional<FeedbackAuth> reporterAuth(const std::optional<StoredReporter>& reporter) {
    if (reporter) return FeedbackAuth::reporter(reporter->token);
    return std::nullopt;
}

}  // namespace

std::optional<FeedbackAuth> FeedbackSender::auth() const {
    if (std::optional<FeedbackAuth> app = appAuth(config_, useAppSignIn_)) return app;
    return reporterAuth(store_.reporter());
}

void FeedbackSender::findAuth(std::function<void(const std::optional<FeedbackAuth>&)> done) const {
    if (std::optional<FeedbackAuth> app = appAuth(config_, useAppSignIn_)) return done(app);
    store_.withReporter([done](const std::optional<StoredReporter>& reporter) { done(reporterAuth(reporter)); });
}

std::string FeedbackSender::notKeptMessage() {
    return QCoreApplication::translate(
               "FeedbackSender",
               "No internet connection, and the report couldn't be kept to send later. What you typed is kept.")
        .toStdString();
}

namespace {

class SendJob;

// Sends that have begun in this process; those gone are passed over.
std::vector<std::weak_ptr<SendJob>>& begun() {
    static std::vector<std::weak_ptr<SendJob>> jobs;
    return jobs;
}

// One report on its way: a fresh copy of the sender for each attempt, so
// that a retry without the application's token leaves the caller's alone.
class SendJob : public std::enable_shared_from_this<SendJob> {
public:
    SendJob(FeedbackSender sender, FeedbackReport report, std::optional<QByteArray> screenshot,
            std::optional<std::string> log, std::function<void(const FeedbackSender::Outcome&)> done)
        : sender_(std::move(sender)),
          report_(std::move(report)),
          screenshot_(std::move(screenshot)),
          log_(std::move(log)),
          done_(std::move(done)) {}

    void start() {
        if (FeedbackExchange::closing()) return keepForLater();
        auto self = shared_from_this();
        // Dropped before each addition, so that the list doesn't grow with every report ever sent.
        std::erase_if(begun(), [](const std::weak_ptr<SendJob>& job) { return job.expired(); });
        begun().push_back(self);
        // Set before asking, because `findAuth` may call back at once. Set afterwards, it would
        // stay true during delivery, and `finishAtQuit` would queue a report already on its way.
        awaitingAuth_ = true;
        sender_.findAuth([self](const std::optional<FeedbackAuth>& auth) {
            self->awaitingAuth_ = false;
            // The token came after the report was set aside for the outbox; delivering it as well
            // could file it twice.
            if (self->kept_) return;
            // `findAuth` may still be on the caller's stack here, and the caller is promised its
            // answer from the event loop.
            if (!auth) return self->answerLater(FeedbackSender::Outcome::needsVerifying());
            FeedbackDelivery::deliver(self->sender_.client(), *auth, self->report_, self->screenshot_, self->log_,
                                      [self, auth = *auth](const FeedbackResult<int64_t>& result) {
                                          self->finished(auth, result);
                                      });
        });
    }

    bool awaitingAuth() const { return awaitingAuth_ && !kept_; }

    // The application is ending before the keyring has answered: the report
    // goes into the outbox now.
    void keepForLater() {
        // Set now although queuing waits for the event loop: a token arriving in between is
        // ignored, and `awaitingAuth` turns false, so a second pass doesn't queue the report
        // again.
        kept_ = true;
        auto self = shared_from_this();
        QTimer::singleShot(0, QCoreApplication::instance(), [self] { self->queue(); });
    }

private:
    void finished(const FeedbackAuth& auth, const FeedbackResult<int64_t>& result) {
        using Outcome = FeedbackSender::Outcome;
        if (result.ok()) return done_(Outcome::filed(result.value()));
        if (const FeedbackTransportError* error = result.transportError()) {
            return done_(Outcome::refused(error->description));
        }
        // Dereferenced only once success and a transport error have been ruled out above.
        const FeedbackFailure& failure = *result.failure();
        if (failure.isOffline()) return queue();
        if (failure.status == 401 && auth.kind == FeedbackAuth::Kind::bearer) {
            // The retry can't use the application's token, so a second 401 ends in the branch
            // below rather than looping. `done_` moves along with its count, so both attempts
            // remain one send and this job must not answer any more.
            auto retry = std::make_shared<SendJob>(sender_.withoutAppSignIn(), report_, screenshot_, log_,
                                                   std::move(done_));
            return retry->start();
        }
        if (failure.status == 401) {
            // Forgotten first, so that the next send doesn't offer the refused token again.
            sender_.store().forgetReporter();
            return done_(Outcome::needsVerifying());
        }
        done_(Outcome::refused(failure.message));
    }

    // The report as it was given, with its screenshot and log, into the
    // outbox; when even that fails the caller hears so and keeps the draft.
    void queue() {
        using Outcome = FeedbackSender::Outcome;
        if (sender_.store().enqueue(report_, screenshot_, log_)) return done_(Outcome::queued());
        std::optional<std::string> fault = sender_.store().fault();
        done_(Outcome::refused(fault ? *fault : FeedbackSender::notKeptMessage()));
    }

    void answerLater(const FeedbackSender::Outcome& outcome) {
        // The timer takes the callback over, so it no longer depends on the job being alive.
        QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done_), outcome] { done(outcome); });
    }

    FeedbackSender sender_;
    FeedbackReport report_;
    std::optional<QByteArray> screenshot_;
    std::optional<std::string> log_;
    std::function<void(const FeedbackSender::Outcome&)> done_;
    bool awaitingAuth_ = false;
    bool kept_ = false;
};

}  // namespace

namespace {

// A plain int without a lock: sends have to begin and end on the same thread.
int& underWay() {
    static int count = 0;
    return count;
}

QPointer<QEventLoop>& waitingLoop() {
    static QPointer<QEventLoop> loop;
    return loop;
}

// Counts one send until it has answered, or was dropped with the
// application's exchanges.
class SendUnderWay {
public:
    SendUnderWay() { ++underWay(); }
    // Covers a callback destroyed without being called: releasing its last copy still takes the
    // send off the count.
    ~SendUnderWay() { end(); }
    SendUnderWay(const SendUnderWay&) = delete;
    SendUnderWay& operator=(const SendUnderWay&) = delete;

    void end() {
        // `end` runs after the answer and again from the destructor; without this check one send
        // would be subtracted twice.
        if (ended_) return;
        ended_ = true;
        if (--underWay() == 0 && waitingLoop()) waitingLoop()->quit();
    }

private:
    bool ended_ = false;
};

}  // namespace

void FeedbackSender::send(const FeedbackReport& report, const std::optional<QByteArray>& screenshot,
                          const std::optional<std::string>& log, std::function<void(const Outcome&)> done) const {
    // Shared because a std::function may be copied; the send ends with its answer or with the last
    // copy, not with the first copy destroyed.
    auto counted = std::make_shared<SendUnderWay>();
    auto answer = [counted, done = std::move(done)](const Outcome& outcome) {
        // The caller hears before the count drops. If it starts another send from here, the count
        // goes 1, 2, 1 and a waiting loop keeps running instead of stopping at 0.
        done(outcome);
        counted->end();
    };
    std::make_shared<SendJob>(*this, report, screenshot, log, std::move(answer))->start();
}

int FeedbackSender::sendsUnderWay() { return underWay(); }

bool FeedbackSender::waitForSends(std::chrono::milliseconds limit) {
    if (underWay() == 0) return true;
    QEventLoop loop;
    waitingLoop() = &loop;
    // The loop is the timer's context, so a timer still pending when this returns dies with the
    // loop.
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    waitingLoop() = nullptr;
    // Asked again because the loop also ends at the limit, with sends possibly left.
    return underWay() == 0;
}

// With the default grace of 2000 ms the wait is limited to 7000 ms in all.
bool FeedbackSender::finishAtQuit(std::chrono::milliseconds grace) {
    FeedbackExchange::closeAll(grace);
    for (const std::weak_ptr<SendJob>& job : begun()) {
        auto held = job.lock();
        // Only jobs without a token yet need this push. `keepForLater` merely posts a timer, so no
        // callback runs, and the list doesn't change, while it is being walked.
        if (held && held->awaitingAuth()) held->keepForLater();
    }
    // Everything left answers from the event loop, a submit within its
    // grace; the rest of the limit is for writing the reports to the outbox.
    return waitForSends(grace + std::chrono::seconds(5));
}

void FeedbackSender::flush(std::function<void(const std::vector<int64_t>&)> done) const {
    FeedbackFlush::run(*this, std::move(done));
}

}  // namespace rigmere
