#pragma once
#include <QObject>

class QSocketNotifier;

namespace rigmere::shell {

// While one lives, SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in
// the terminal, the terminal closing) quit as the Quit command does
// (Quitting::request), instead of ending the process where it stands: an
// export under way then leaves no part of itself, and a feedback send is
// queued whole. The handler only notes the signal and writes a byte to a
// pipe; everything else happens on the main thread, as soon as the event
// loop handles its next event (before the paints and window building
// queued ahead of it), or when it reads the pipe, whichever comes first.
// One at a time; the handlers that were there come back when it goes.
class QuitSignals : public QObject {
public:
    QuitSignals();
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void received();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace rigmere::shell
