#include "feedback/FeedbackFlush.h"

#include <QCoreApplication>
#include <QTimer>
#include <deque>
#include <memory>

#include "feedback/FeedbackDelivery.h"
#include "feedback/FeedbackFiles.h"
#include "feedback/FeedbackSender.h"

namespace rigmere::FeedbackFlush {

namespace {

// The service turned this report down for good: sending it again would be
// refused again, and it would hold back every report queued after it. A 401
// is about the sender's credentials and a 429 asks to come back later; both
// leave the report for the next flush, as does every status outside 4xx.
bool refusesTheReport(int status) {
    return status >= 400 && status <= 499 && status != 401 && status != 429;
}

class FlushJob;

// Flushes wait their turn, so that two never send the same folder.
std::deque<std::shared_ptr<FlushJob>>& line() {
    static std::deque<std::shared_ptr<FlushJob>> flushes;
    return flushes;
}

class FlushJob : public std::enable_shared_from_this<FlushJob> {
public:
    FlushJob(FeedbackSender sender, std::function<void(const std::vector<int64_t>&)> done)
        : sender_(std::move(sender)), done_(std::move(done)) {}

    void start() {
        folders_ = sender_.store().queued(sender_.config().app);
        next();
    }

private:
    // Takes the folders in order until one is on its way or none is left.
    void next() {
        while (index_ < folders_.size()) {
            const std::string& folder = folders_[index_];
            claim_ = FeedbackFiles::FolderClaim::take(folder);
            using Outcome = FeedbackFiles::FolderClaim::Outcome;
            if (claim_.outcome() == Outcome::busy || claim_.outcome() == Outcome::gone) {
                ++index_;
                continue;
            }
            std::optional<FeedbackStore::Loaded> loaded;
            if (claim_.held()) loaded = sender_.store().load(folder);
            if (!loaded) {
                dropCurrent();
                continue;
            }
            auto self = shared_from_this();
            sender_.findAuth([self, loaded = std::move(*loaded)](const std::optional<FeedbackAuth>& auth) {
                if (!auth) return self->finish();
                FeedbackDelivery::deliver(self->sender_.client(), *auth, loaded.queued.report, loaded.screenshot,
                                          loaded.log, [self, auth = *auth](const FeedbackResult<int64_t>& result) {
                                              self->delivered(auth, result);
                                          });
            });
            return;
        }
        finish();
    }

    void delivered(const FeedbackAuth& auth, const FeedbackResult<int64_t>& result) {
        if (result.ok()) {
            ids_.push_back(result.value());
            dropCurrent();
            return next();
        }
        const FeedbackFailure* failure = result.failure();
        if (!failure || failure->isOffline()) return finish();
        if (failure->status == 401 && auth.kind == FeedbackAuth::Kind::bearer) {
            auto self = shared_from_this();
            return sender_.store().withReporter([self](const std::optional<StoredReporter>& reporter) {
                if (!reporter) return self->finish();
                self->sender_ = self->sender_.withoutAppSignIn();
                self->claim_.release();
                self->next();
            });
        }
        if (refusesTheReport(failure->status)) {
            dropCurrent();
            return next();
        }
        finish();
    }

    void dropCurrent() {
        sender_.store().dequeue(folders_[index_]);
        claim_.release();
        ++index_;
    }

    void finish() {
        auto self = shared_from_this();
        claim_.release();
        done_(ids_);
        // The next flush starts from the event loop, after this one is gone.
        line().pop_front();
        if (!line().empty()) {
            QTimer::singleShot(0, QCoreApplication::instance(), [next = line().front()] { next->start(); });
        }
    }

    FeedbackSender sender_;
    std::function<void(const std::vector<int64_t>&)> done_;
    std::vector<std::string> folders_;
    size_t index_ = 0;
    FeedbackFiles::FolderClaim claim_;
    std::vector<int64_t> ids_;
};

}  // namespace

void run(const FeedbackSender& sender, std::function<void(const std::vector<int64_t>&)> done) {
    auto job = std::make_shared<FlushJob>(sender, std::move(done));
    line().push_back(job);
    if (line().size() == 1) QTimer::singleShot(0, QCoreApplication::instance(), [job] { job->start(); });
}

}  // namespace rigmere::FeedbackFlush
