#pragma once

namespace rigmere::FeedbackConnections {

// Every TCP connection of this process to `port` whose system still holds
// bytes to send for it is reset when it is closed, and those bytes are
// dropped: a plain close would have the system deliver them first, up to
// megabytes of an upload that was given up. The network layer keeps its
// connections to itself, so they are found among the process's open
// descriptors; only the feedback client connects anywhere. Does nothing
// where the system offers no such means.
void dropUnsentOnClose(int port);

}  // namespace rigmere::FeedbackConnections
