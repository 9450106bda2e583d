#pragma once
#include <QByteArray>
#include <functional>
#include <optional>
#include <string>

#include "feedback/FeedbackClient.h"

namespace rigmere::FeedbackDelivery {

// Uploads the screenshot ("screenshot.png", image/png), then the log
// ("log.txt", text/plain), then submits a copy of the report that carries
// their URLs. The first failure ends it and is what `done` gets; the report
// itself is never changed.
void deliver(const FeedbackClient& client, const FeedbackAuth& auth, const FeedbackReport& report,
             const std::optional<QByteArray>& screenshot, const std::optional<std::string>& log,
             std::function<void(const FeedbackResult<int64_t>&)> done);

}  // namespace rigmere::FeedbackDelivery
