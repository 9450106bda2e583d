#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace rigmere::shell {

// While one lives, SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in
// the terminal, the terminal closing) run `quit` from the event loop, as
// the Quit command does, instead of ending the process where it stands: an
// export under way then leaves no part of itself, and a feedback send is
// queued whole. The handler only writes a byte to a pipe; everything else
// happens when the loop reads it. One at a time; the handlers that were
// there come back when it goes.
class QuitSignals : public QObject {
public:
    explicit QuitSignals(std::function<void()> quit);
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void received();

    std::function<void()> quit_;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace rigmere::shell
