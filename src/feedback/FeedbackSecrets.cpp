#include "feedback/FeedbackSecrets.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <qt6keychain/keychain.h>

namespace rigmere::FeedbackSecrets {

namespace {

const QString keyringService = QStringLiteral("Kelvane Feedback");
// Long enough to unlock a keyring when it asks; a keyring that takes longer
// is given up for the rest of the process rather than hang the window.
constexpr std::chrono::milliseconds keyringPatience{15'000};

struct Secrets {
    std::map<std::string, std::string> known;
    // Without a session bus there is no keyring to ask, and asking would
    // make the bus library try to start one.
    bool keyringUsable = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
};

Secrets& secrets() {
    static Secrets all;
    return all;
}

struct KeyringAnswer {
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

struct PendingJob {
    QSemaphore done;
    KeyringAnswer answer;
};

// The keyring's jobs run on a thread of their own with its own event loop,
// so that the window's thread waits for an answer without running its event
// loop again in the middle of whatever asked.
class KeyringThread {
public:
    static KeyringThread& instance() {
        static KeyringThread* keyring = new KeyringThread;
        return *keyring;
    }

    // Runs one job; nothing when the keyring did not answer in time.
    std::optional<KeyringAnswer> run(std::function<QKeychain::Job*()> makeJob, bool reading) {
        auto pending = std::make_shared<PendingJob>();
        QMetaObject::invokeMethod(
            anchor_,
            [pending, makeJob = std::move(makeJob), reading] {
                QKeychain::Job* job = makeJob();
                job->setAutoDelete(true);
                QObject::connect(job, &QKeychain::Job::finished, [pending, reading](QKeychain::Job* finished) {
                    pending->answer.error = finished->error();
                    if (reading && finished->error() == QKeychain::NoError) {
                        pending->answer.text = static_cast<QKeychain::ReadPasswordJob*>(finished)->textData();
                    }
                    pending->done.release();
                });
                job->start();
            },
            Qt::QueuedConnection);
        if (!pending->done.tryAcquire(1, static_cast<int>(keyringPatience.count()))) return std::nullopt;
        return pending->answer;
    }

private:
    KeyringThread() {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("Feedback keyring"));
        anchor_ = new QObject;
        anchor_->moveToThread(thread_);
        thread_->start();
        qAddPostRoutine([] {
            QThread* thread = instance().thread_;
            thread->quit();
            thread->wait(1000);
        });
    }

    QThread* thread_;
    QObject* anchor_;
};

// Asks the keyring; a failure other than a missing entry, or no answer in
// time, ends its use for this process.
std::optional<KeyringAnswer> askKeyring(std::function<QKeychain::Job*()> makeJob, bool reading) {
    if (!secrets().keyringUsable) return std::nullopt;
    std::optional<KeyringAnswer> answer = KeyringThread::instance().run(std::move(makeJob), reading);
    if (!answer || (answer->error != QKeychain::NoError && answer->error != QKeychain::EntryNotFound)) {
        secrets().keyringUsable = false;
        return std::nullopt;
    }
    return answer;
}

}  // namespace

std::optional<std::string> read(const std::string& key) {
    auto known = secrets().known.find(key);
    if (known != secrets().known.end()) return known->second;
    QString name = QString::fromStdString(key);
    std::optional<KeyringAnswer> answer = askKeyring(
        [name] {
            auto* job = new QKeychain::ReadPasswordJob(keyringService);
            job->setKey(name);
            return job;
        },
        true);
    if (!answer || answer->error != QKeychain::NoError) return std::nullopt;
    std::string secret = answer->text.toStdString();
    secrets().known[key] = secret;
    return secret;
}

void write(const std::string& key, const std::string& secret) {
    secrets().known[key] = secret;
    QString name = QString::fromStdString(key);
    QString text = QString::fromStdString(secret);
    askKeyring(
        [name, text] {
            auto* job = new QKeychain::WritePasswordJob(keyringService);
            job->setKey(name);
            job->setTextData(text);
            return job;
        },
        false);
}

void erase(const std::string& key) {
    secrets().known.erase(key);
    QString name = QString::fromStdString(key);
    askKeyring(
        [name] {
            auto* job = new QKeychain::DeletePasswordJob(keyringService);
            job->setKey(name);
            return job;
        },
        false);
}

bool keyringInUse() {
    return secrets().keyringUsable;
}

}  // namespace rigmere::FeedbackSecrets
