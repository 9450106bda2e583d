#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace rigmere {

class FeedbackSender;

namespace FeedbackFlush {

// Runs one flush of the sender's outbox once every flush started before it
// in this process has ended (see FeedbackSender::flush).
void run(const FeedbackSender& sender, std::function<void(const std::vector<int64_t>&)> done);

}  // namespace FeedbackFlush
}  // namespace rigmere
