/*
 * Files a report in up to three requests, each started from the callback of the one before:
 * screenshot, log, report. The uploads come first because the report has to carry the URLs they
 * answer. One shared Delivery holds everything the steps need, and the callbacks keep it alive
 * until the last is released.
 */
#include "feedback/FeedbackDelivery.h"

#include <memory>

namespace rigmere::FeedbackDelivery {

namespace {

// Holds copies, because the arguments of deliver() may be gone before the first answer arrives.
// Only `copy` changes, as URLs come in.
struct Delivery {
    FeedbackClient client;
    FeedbackAuth auth;
    FeedbackReport copy;
    std::optional<QByteArray> screenshot;
    std::optional<std::string> log;
    std::function<void(const FeedbackResult<int64_t>&)> done;
};

void submit(const std::shared_ptr<Delivery>& delivery) {
    delivery->client.submit(delivery->copy, delivery->auth,
                            [delivery](const FeedbackResult<int64_t>& filed) { delivery->done(filed); });
}

void uploadLog(const std::shared_ptr<Delivery>& delivery) {
    if (!delivery->log) return submit(delivery);
    QByteArray text = QByteArray::fromStdString(*delivery->log);
    delivery->client.upload(text, "log.txt", "text/plain", delivery->auth,
                            [delivery](const FeedbackResult<std::string>& uploaded) {
                                // Carries the upload's failure over into the result type of a
                                // submission. Returning here ends the chain; a screenshot already
                                // uploaded is not taken back.
                                if (!uploaded.ok()) return delivery->done(uploaded.error<int64_t>());
                                delivery->copy.logUrl = uploaded.value();
                                submit(delivery);
                            });
}

// Only an absent screenshot skips its upload; one that is present but empty is still sent. With
// neither screenshot nor log, the report goes out at once.
void uploadScreenshot(const std::shared_ptr<Delivery>& delivery) {
    if (!delivery->screenshot) return uploadLog(delivery);
    delivery->client.upload(*delivery->screenshot, "screenshot.png", "image/png", delivery->auth,
                            [delivery](const FeedbackResult<std::string>& uploaded) {
                                if (!uploaded.ok()) return delivery->done(uploaded.error<int64_t>());
                                delivery->copy.screenshotUrl = uploaded.value();
                                uploadLog(delivery);
                            });
}

}  // namespace

void deliver(const FeedbackClient& client, const FeedbackAuth& auth, const FeedbackReport& report,
             const std::optional<QByteArray>& screenshot, const std::optional<std::string>& log,
             std::function<void(const FeedbackResult<int64_t>&)> done) {
    uploadScreenshot(std::make_shared<Delivery>(Delivery{client, auth, report, screenshot, log, std::move(done)}));
}

}  // namespace rigmere::FeedbackDelivery
