#include "feedback/FeedbackSecrets.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <qt6keychain/keychain.h>

namespace rigmere::FeedbackSecrets {

namespace {

const QString keyringService = QStringLiteral("Kelvane Feedback");
// Long enough to unlock a keyring when it asks; a keyring that takes longer
// is given up for the rest of the process, and what waited for it goes on
// without it.
constexpr std::chrono::milliseconds keyringPatience{15'000};

bool sessionHasKeyring() {
    // Without a session bus there is no keyring to ask, and asking would
    // make the bus library try to start one.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

struct Secrets {
    // Every key asked for, written or erased: its secret, or none.
    std::map<std::string, std::optional<std::string>> known;
    bool keyringUsable = sessionHasKeyring();
    // Keys whose answer is awaited, with who waits for it.
    std::map<std::string, std::vector<std::function<void()>>> fetching;
    KeyringRead standIn;
    // Counts the stand-ins, so that an answer given to an earlier one
    // (or to the keyring before it) is not taken for a later question.
    int generation = 0;
};

Secrets& secrets() {
    static Secrets all;
    return all;
}

struct KeyringAnswer {
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// The keyring's jobs run on a thread of their own with its own event loop:
// a locked or slow keyring never holds up the window's thread, which only
// ever hears the answers.
class KeyringThread {
public:
    static KeyringThread& instance() {
        static KeyringThread* keyring = new KeyringThread;
        return *keyring;
    }

    // Starts one job; `answered` gets its answer on the thread of `context`.
    void start(std::function<QKeychain::Job*()> makeJob, bool reading, QObject* context,
               std::function<void(const KeyringAnswer&)> answered) {
        ++unanswered_;
        QMetaObject::invokeMethod(
            anchor_,
            [this, makeJob = std::move(makeJob), reading, context = QPointer<QObject>(context),
             answered = std::move(answered)] {
                QKeychain::Job* job = makeJob();
                job->setAutoDelete(true);
                QObject::connect(job, &QKeychain::Job::finished, [this, reading, context,
                                                                  answered](QKeychain::Job* finished) {
                    --unanswered_;
                    KeyringAnswer answer;
                    answer.error = finished->error();
                    if (reading && finished->error() == QKeychain::NoError)
                        answer.text = static_cast<QKeychain::ReadPasswordJob*>(finished)->textData();
                    if (context) QMetaObject::invokeMethod(context, [answered, answer] { answered(answer); });
                });
                job->start();
            },
            Qt::QueuedConnection);
    }

private:
    KeyringThread() {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("Feedback keyring"));
        anchor_ = new QObject;
        anchor_->moveToThread(thread_);
        thread_->start();
        // A token confirmed just before the application ends still reaches
        // the keyring, unless the keyring keeps it waiting.
        qAddPostRoutine([] {
            KeyringThread& keyring = instance();
            for (int waited = 0; keyring.unanswered_ > 0 && waited < 2000; waited += 10) QThread::msleep(10);
            keyring.thread_->quit();
            keyring.thread_->wait(1000);
        });
    }

    QThread* thread_;
    QObject* anchor_;
    std::atomic<int> unanswered_{0};
};

// Whether the keyring still answers this process's questions; a stand-in's
// reads never reach it.
bool keyringAsked() {
    return secrets().keyringUsable && !secrets().standIn;
}

// Tells the keyring of a secret written or erased here, without waiting for
// it; the process's memory already holds the change. A failure other than a
// missing entry ends the keyring's use for this process.
void tellKeyring(std::function<QKeychain::Job*()> makeJob) {
    if (!keyringAsked()) return;
    KeyringThread::instance().start(std::move(makeJob), false, QCoreApplication::instance(),
                                    [generation = secrets().generation](const KeyringAnswer& answer) {
        if (generation != secrets().generation) return;
        if (answer.error != QKeychain::NoError && answer.error != QKeychain::EntryNotFound)
            secrets().keyringUsable = false;
    });
}

QKeychain::Job* readJob(const QString& name) {
    auto* job = new QKeychain::ReadPasswordJob(keyringService);
    job->setKey(name);
    return job;
}

// The answer to a fetch, or its end without one: every waiter is told.
void settle(const std::string& key, std::optional<std::string> secret) {
    auto waiting = secrets().fetching.find(key);
    if (waiting == secrets().fetching.end()) return;
    std::vector<std::function<void()>> waiters = std::move(waiting->second);
    secrets().fetching.erase(waiting);
    // A secret written or erased meanwhile is newer than the keyring's answer.
    secrets().known.try_emplace(key, std::move(secret));
    for (const std::function<void()>& done : waiters) done();
}

}  // namespace

std::optional<std::string> read(const std::string& key) {
    auto known = secrets().known.find(key);
    if (known == secrets().known.end()) return std::nullopt;
    return known->second;
}

bool fetch(const std::string& key, std::function<void()> done) {
    QObject* app = QCoreApplication::instance();
    Secrets& all = secrets();
    if (all.known.count(key) || !all.keyringUsable) return true;
    auto [waiting, first] = all.fetching.try_emplace(key);
    waiting->second.push_back(std::move(done));
    if (!first) return false;
    if (all.standIn) {
        all.standIn(key, [key, generation = all.generation](std::optional<std::string> secret) {
            QTimer::singleShot(0, QCoreApplication::instance(), [key, secret, generation] {
                if (generation == secrets().generation) settle(key, secret);
            });
        });
        return false;
    }
    // A keyring that keeps us waiting is given up; an answer after that
    // changes nothing.
    QTimer::singleShot(keyringPatience, app, [key, generation = all.generation] {
        if (generation != secrets().generation || !secrets().fetching.count(key)) return;
        secrets().keyringUsable = false;
        settle(key, std::nullopt);
    });
    const QString name = QString::fromStdString(key);
    KeyringThread::instance().start([name] { return readJob(name); }, true, app,
                                    [key, generation = all.generation](const KeyringAnswer& answer) {
        if (generation != secrets().generation || !secrets().fetching.count(key)) return;
        if (answer.error == QKeychain::NoError) return settle(key, answer.text.toStdString());
        if (answer.error != QKeychain::EntryNotFound) secrets().keyringUsable = false;
        settle(key, std::nullopt);
    });
    return false;
}

void write(const std::string& key, const std::string& secret) {
    secrets().known[key] = secret;
    QString name = QString::fromStdString(key);
    QString text = QString::fromStdString(secret);
    tellKeyring([name, text] {
        auto* job = new QKeychain::WritePasswordJob(keyringService);
        job->setKey(name);
        job->setTextData(text);
        return job;
    });
}

void erase(const std::string& key) {
    secrets().known[key] = std::nullopt;
    QString name = QString::fromStdString(key);
    tellKeyring([name] {
        auto* job = new QKeychain::DeletePasswordJob(keyringService);
        job->setKey(name);
        return job;
    });
}

bool keyringInUse() {
    return secrets().keyringUsable;
}

void useKeyringRead(KeyringRead read) {
    Secrets& all = secrets();
    all.known.clear();
    all.fetching.clear();
    all.standIn = std::move(read);
    ++all.generation;
    all.keyringUsable = all.standIn ? true : sessionHasKeyring();
}

}  // namespace rigmere::FeedbackSecrets
