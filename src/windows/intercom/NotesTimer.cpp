/*
 * Runs the delayed jobs of the notes stores on single-shot timers owned by the application. The
 * token from `after` can cancel a job until it fires, and quitting the application is passed on to
 * the stores.
 */
#include "windows/intercom/NotesTimer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <map>

namespace rigmere {
namespace {

class QtNotesScheduler final : public NotesScheduler {
public:
    Token after(std::chrono::milliseconds delay, std::function<void()> job) override {
        const Token token = ++next_;
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [this, token, timer, job = std::move(job)] {
            // The token is dropped before the job runs, so the job can schedule anew. The timer is
            // still emitting, hence the deferred delete.
            timers_.erase(token);
            timer->deleteLater();
            job();
        });
        timers_[token] = timer;
        timer->start(int(delay.count()));
        return token;
    }

    void cancel(Token token) override {
        auto found = timers_.find(token);
        if (found == timers_.end()) return;
        // Null once the application has deleted the timer as its child.
        if (found->second) {
            found->second->stop();
            found->second->deleteLater();
        }
        timers_.erase(found);
    }

    Instant now() const override { return Instant::fromMillis(QDateTime::currentMSecsSinceEpoch()); }

private:
    Token next_ = 0;
    std::map<Token, QPointer<QTimer>> timers_;
};

bool& started() {
    static bool value = false;
    return value;
}

}  // namespace

void startNotesTimer() {
    // Without an application nothing is marked as started, so a later call can still succeed.
    if (started() || !QCoreApplication::instance()) return;
    started() = true;
    NotesStore::setScheduler(std::make_shared<QtNotesScheduler>());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { NotesStore::quitting(); });
}

}  // namespace rigmere
